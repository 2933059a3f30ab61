// BIOS keyboard (interrupt 16h): a buffer of 15 keys, each a character code and a scan code.
#pragma once

#include <cstdint>

namespace talmor::pc {

// Front ends: a key arrives. False when the buffer is full (the 16th key is refused).
bool PushKey(std::uint8_t scan_code, std::uint8_t character);

}  // namespace talmor::pc
