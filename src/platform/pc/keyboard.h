// BIOS keyboard (interrupt 16h): a buffer of 15 keys, each a character code and a scan code,
// kept in the BIOS data area as on a real PC.
//
// Interrupt 16h functions answered (AH):
//   00h read a key, waiting for one: AH scan code, AL character. Keys of the cursor block push
//       character E0h; this function gives them as 00h. Keys that exist only on the enhanced
//       keyboard (F11, F12 and the other scan codes above 84h) are dropped by it.
//   01h key status without waiting: zero flag set when no key is waiting; otherwise clear, and AX
//       is the next key as 00h would give it (the key stays in the buffer). Enhanced-only keys
//       ahead of it are dropped. A status that finds nothing is an idle point (IdleForInput).
//   02h shift flags in AL (always 0 here: the front ends deliver finished keys)
//   05h store CH scan code, CL character in the buffer: AL 0, or 1 when the buffer is full
//   10h, 11h as 00h and 01h, keeping every key as pushed (E0h forms and enhanced-only keys)
// Other functions leave the registers unchanged.
#pragma once

#include <cstdint>

#include "platform/pc/registers.h"

namespace talmor::pc {

inline constexpr int kKeyBufferCapacity = 15;

// Front ends: a key arrives. False when the buffer is full (the 16th key is refused).
bool PushKey(std::uint8_t scan_code, std::uint8_t character);
// Keys waiting in the buffer.
int BufferedKeyCount();

void KeyboardInterrupt(Registers& registers);

// A key as the keyboard delivers it to the buffer.
struct BiosKey {
  std::uint8_t scan_code = 0;
  std::uint8_t character = 0;
  friend constexpr bool operator==(BiosKey, BiosKey) = default;
};

// The key that types a code page 437 character on a US keyboard: letters, digits and
// punctuation with their keys' scan codes, control characters 1..26 as Ctrl+letter, 8 Backspace,
// 9 Tab, 13 Enter, 27 Esc; other characters (typed with Alt and the keypad) have scan code 0.
BiosKey KeyForCharacter(std::uint8_t character);

// Keys without a character. The cursor block's keys are pushed in their E0h form.
namespace keys {
inline constexpr BiosKey kUp{0x48, 0xE0}, kDown{0x50, 0xE0}, kLeft{0x4B, 0xE0}, kRight{0x4D, 0xE0};
inline constexpr BiosKey kHome{0x47, 0xE0}, kEnd{0x4F, 0xE0};
inline constexpr BiosKey kPageUp{0x49, 0xE0}, kPageDown{0x51, 0xE0};
inline constexpr BiosKey kInsert{0x52, 0xE0}, kDelete{0x53, 0xE0};
inline constexpr BiosKey kCtrlLeft{0x73, 0xE0}, kCtrlRight{0x74, 0xE0};
inline constexpr BiosKey kCtrlHome{0x77, 0xE0}, kCtrlEnd{0x75, 0xE0};
inline constexpr BiosKey kCtrlPageUp{0x84, 0xE0}, kCtrlPageDown{0x76, 0xE0};
inline constexpr BiosKey kEnter{0x1C, 0x0D}, kEscape{0x01, 0x1B}, kTab{0x0F, 0x09};
inline constexpr BiosKey kBackspace{0x0E, 0x08}, kShiftTab{0x0F, 0x00};
}  // namespace keys

// Function key n (1..12), alone or with Shift, Ctrl or Alt; {0, 0} for n outside 1..12.
BiosKey FunctionKey(int n);
BiosKey ShiftFunctionKey(int n);
BiosKey CtrlFunctionKey(int n);
BiosKey AltFunctionKey(int n);
// Alt with a letter or digit key (scan code, character 0); {0, 0} for other characters.
BiosKey AltKey(std::uint8_t letter_or_digit);

}  // namespace talmor::pc
