// The keys of a PC keyboard as the BIOS reports them: a scan code and a character code. Front
// ends turn what they receive (a script's key names and text, a terminal's key sequences) into
// these pairs and hand them to PushKey.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace talmor::pc {

struct PcKey {
  std::uint8_t scan_code = 0;
  std::uint8_t character = 0;  // 0 for an extended key (F1, arrows ...)

  // The BIOS word: scan code in the high byte, character in the low byte.
  constexpr std::uint16_t Word() const {
    return static_cast<std::uint16_t>(scan_code << 8 | character);
  }
  friend constexpr bool operator==(PcKey, PcKey) = default;
};

struct NamedKey {
  std::string_view name;  // "Enter", "S-Tab", "C-F1", "C-A" ...
  PcKey key;
};

// Every named key: Enter, Esc, Tab, S-Tab, Bksp, Space, the cursor block (Up, Down, Left, Right,
// Home, End, PgUp, PgDn, Ins, Del), F1..F10 with their Shift (S-), Ctrl (C-) and Alt (A-)
// forms, Ctrl with a cursor key (C-Left, C-Right, C-Home, C-End, C-PgUp, C-PgDn), Ctrl with a
// letter (C-A..C-Z, characters 1..26) and Alt with a letter (A-A..A-Z, extended). Keys without
// a character have character 00h (Up is 4800h): the form the BIOS read function gives for the
// keypad's keys and the grey cursor keys alike.
std::span<const NamedKey> NamedKeys();

// The key of a name, ignoring case ("pgdn" is PgDn); none for an unknown name.
std::optional<PcKey> KeyByName(std::string_view name);

// The key that types a CP437 character: the scan code of its key on a US keyboard with the
// character, as the BIOS reports it. Control characters give their key (13 Enter, 27 Esc, 8 Bksp,
// 9 Tab, 1..26 Ctrl with a letter); characters no key carries (accented letters, frames, glyphs
// above 127) have scan code 0, as when typed with Alt and the numeric keypad.
PcKey CharacterKey(std::uint8_t character);

}  // namespace talmor::pc
