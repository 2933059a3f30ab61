// The PC keys by name, as a script or a user writes them: "Enter", "C-F1", "S-Tab"... Front ends
// turn what they receive into BIOS keys (scan code and character) and hand them to PushKey.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/pc/keyboard.h"

namespace talmor::pc {

// The BIOS word of a key: scan code in the high byte, character in the low byte.
constexpr std::uint16_t KeyWord(BiosKey key) {
  return static_cast<std::uint16_t>(key.scan_code << 8 | key.character);
}

struct NamedKey {
  std::string_view name;  // "Enter", "S-Tab", "C-F1", "C-A" ...
  BiosKey key;
};

// Every named key: Enter, Esc, Tab, S-Tab, Bksp, Space, the cursor block (Up, Down, Left, Right,
// Home, End, PgUp, PgDn, Ins, Del), F1..F10 with their Shift (S-), Ctrl (C-) and Alt (A-)
// forms, Ctrl with a cursor key (C-Left, C-Right, C-Home, C-End, C-PgUp, C-PgDn), Ctrl with a
// letter (C-A..C-Z, characters 1..26) and Alt with a letter (A-A..A-Z, extended).
std::span<const NamedKey> NamedKeys();

// The key of a name, ignoring case ("pgdn" is PgDn); none for an unknown name.
std::optional<BiosKey> KeyByName(std::string_view name);

// Characters are typed with KeyForCharacter (keyboard.h).

}  // namespace talmor::pc
