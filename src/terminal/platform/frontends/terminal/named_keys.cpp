#include "platform/frontends/terminal/named_keys.h"

#include <cctype>
#include <string>

namespace talmor::terminal {

namespace {

// The names of the shared key table ("Up", "F1" ...), with "C-", "A-" or "S-" for a modifier.
constexpr const char* kNames[] = {"Up",  "Down", "Right", "Left",  "Home", "End", "PgUp", "PgDn",
                                  "Ins", "Del",  "S-Tab", "Enter", "F1",   "F2",  "F3",   "F4",
                                  "F5",  "F6",   "F7",    "F8",    "F9",   "F10", "F11",  "F12"};

}  // namespace

std::optional<pc::PcKey> NamedKeyCode(NamedKey key, int modifiers) {
  const std::string name = kNames[static_cast<int>(key)];
  if (key == NamedKey::kEnter) {
    // Ctrl+Enter gives a line feed with the Enter key's scan code.
    return (modifiers & kCtrl) ? pc::PcKey{0x1C, 0x0A} : pc::KeyByName(name);
  }
  const char* prefix = (modifiers & kCtrl)    ? "C-"
                       : (modifiers & kAlt)   ? "A-"
                       : (modifiers & kShift) ? "S-"
                                              : "";
  if (*prefix && key != NamedKey::kBackTab) {
    if (auto combined = pc::KeyByName(prefix + name)) return combined;
  }
  return pc::KeyByName(name);
}

std::optional<pc::PcKey> AltKeyCode(std::uint8_t byte) {
  constexpr std::uint8_t kFillIn = 0xF0;
  switch (byte) {
    case '\r':
      return pc::PcKey{0x1C, kFillIn};
    case 0x7F:
    case 0x08:
      return pc::PcKey{0x0E, kFillIn};
    case '\t':
      return pc::PcKey{0xA5, 0};
    case ' ':
      return pc::CharacterKey(' ');
    default:
      break;
  }
  if (byte < 0x20 || byte >= 0x7F) return std::nullopt;
  const std::uint8_t scan = pc::CharacterKey(byte).scan_code;
  // The top row 1 .. 0, - and = (shifted or not) has codes of its own: 78h .. 83h.
  if (scan >= 0x02 && scan <= 0x0D) return pc::PcKey{static_cast<std::uint8_t>(scan + 0x76), 0};
  if (std::isalpha(byte)) return pc::PcKey{scan, 0};
  return pc::PcKey{scan, kFillIn};  // [ ] ; ' ` \ , . /
}

pc::PcKey ByteKeyCode(std::uint8_t byte) {
  // Terminals send Backspace as DEL or as BS; both are the PC's Backspace.
  if (byte == 0x7F) return pc::CharacterKey(8);
  return pc::CharacterKey(byte);
}

}  // namespace talmor::terminal
