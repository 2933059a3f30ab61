// The PC codes of the keys a terminal names by sequences (arrows, editing keys, function keys),
// with the Shift, Alt and Ctrl variants the BIOS gives, and of the keys that send one byte.
#pragma once

#include <cstdint>
#include <optional>

#include "base/pc_keys.h"

namespace talmor::terminal {

enum class NamedKey {
  kUp,
  kDown,
  kRight,
  kLeft,
  kHome,
  kEnd,
  kPageUp,
  kPageDown,
  kInsert,
  kDelete,
  kBackTab,
  kEnter,
  kF1,  // kF1 + n - 1 is Fn, up to F12
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
};

inline NamedKey FunctionKey(int n) {
  return static_cast<NamedKey>(static_cast<int>(NamedKey::kF1) + n - 1);
}

// Modifier bits, as xterm encodes them in its modifier parameter minus one.
inline constexpr int kShift = 1;
inline constexpr int kAlt = 2;
inline constexpr int kCtrl = 4;

// The PC key for a named key with modifiers; a combination the PC keyboard has no code for gives
// the key without the modifiers, and a key the BIOS does not report (F11, F12) none.
std::optional<pc::PcKey> NamedKeyCode(NamedKey key, int modifiers);

// The PC key for Alt with the key that types `byte` (terminals send Alt+key as Esc then the
// key's byte): character 0 and the key's Alt code (Alt+O 1800h, Alt+1 7800h); the combinations
// only the enhanced keyboard has (Alt+Enter, Alt+Backspace, Alt+[ ...) with the fill-in
// character F0h its BIOS stores them with, so that the original keyboard functions drop them;
// Alt+Space is Space. None for a byte no key gives an Alt code with (other control bytes).
std::optional<pc::PcKey> AltKeyCode(std::uint8_t byte);

// The PC key for a byte the terminal sends alone: controls (Ctrl+letters, Tab, Enter, both
// Backspaces) and printable ASCII with the scan code of its key on the US layout.
pc::PcKey ByteKeyCode(std::uint8_t byte);

}  // namespace talmor::terminal
