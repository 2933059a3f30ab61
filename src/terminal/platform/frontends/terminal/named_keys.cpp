#include "platform/frontends/terminal/named_keys.h"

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

pc::PcKey ByteKeyCode(std::uint8_t byte) {
  // Terminals send Backspace as DEL or as BS; both are the PC's Backspace.
  if (byte == 0x7F) return pc::CharacterKey(8);
  return pc::CharacterKey(byte);
}

}  // namespace talmor::terminal
