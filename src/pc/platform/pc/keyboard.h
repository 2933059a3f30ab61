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

// The names of the keys and their codes are in pc_keys.h.

}  // namespace talmor::pc
