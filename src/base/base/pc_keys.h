// The keys of a PC keyboard as the BIOS reports them: a scan code and a character code. Front
// ends turn what they receive (a script's key names and text, a terminal's key sequences) into
// these pairs and hand them to PushKey.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace talmor::pc {

// Scan codes of a US keyboard, as the BIOS read gives them in the high byte. The grey cursor
// keys report the keypad's codes.
inline constexpr std::uint8_t kScanEsc = 0x01;
inline constexpr std::uint8_t kScanBackspace = 0x0E;
inline constexpr std::uint8_t kScanTab = 0x0F;  // also Shift+Tab, with character 0
inline constexpr std::uint8_t kScanEnter = 0x1C;
inline constexpr std::uint8_t kScanSpace = 0x39;
inline constexpr std::uint8_t kScanHome = 0x47;
inline constexpr std::uint8_t kScanUp = 0x48;
inline constexpr std::uint8_t kScanPgUp = 0x49;
inline constexpr std::uint8_t kScanLeft = 0x4B;
inline constexpr std::uint8_t kScanRight = 0x4D;
inline constexpr std::uint8_t kScanEnd = 0x4F;
inline constexpr std::uint8_t kScanDown = 0x50;
inline constexpr std::uint8_t kScanPgDn = 0x51;
inline constexpr std::uint8_t kScanIns = 0x52;
inline constexpr std::uint8_t kScanDel = 0x53;
inline constexpr std::uint8_t kScanCtrlLeft = 0x73;
inline constexpr std::uint8_t kScanCtrlRight = 0x74;
inline constexpr std::uint8_t kScanCtrlEnd = 0x75;
inline constexpr std::uint8_t kScanCtrlPgDn = 0x76;
inline constexpr std::uint8_t kScanCtrlHome = 0x77;
inline constexpr std::uint8_t kScanCtrlPgUp = 0x84;

// F1..F10 are consecutive in each group: F<n> is the group's first code + n - 1.
inline constexpr std::uint8_t kScanF1 = 0x3B;
inline constexpr std::uint8_t kScanShiftF1 = 0x54;
inline constexpr std::uint8_t kScanCtrlF1 = 0x5E;
inline constexpr std::uint8_t kScanAltF1 = 0x68;

// The letter keys A..Z; Alt with a letter reports this code with character 0.
inline constexpr std::array<std::uint8_t, 26> kLetterScanCodes = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
};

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
