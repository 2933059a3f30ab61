// The character devices DOS knows by name. A file name whose name part (before any extension,
// any case, a colon after it allowed) is CON, NUL, AUX, PRN, LPT1-3, COM1-4 or CLOCK$ names the
// device in every directory, never a file: NUL takes every write and reads as an empty file, CON
// reads a line typed at the keyboard and writes on the console. The other names open (and are
// created) as DOS opens them, but no serial port, printer or clock answers on this PC: reading or
// writing through them gives error 15h (not ready), what DOS gives once the critical-error
// handler fails the call to a device that is not ready.
#pragma once

#include <cstdint>

#include "base/short_text.h"

namespace talmor::pc {

enum class DosDevice : std::uint8_t { kNone, kNul, kConsole, kNotReady };

// The device that the last component of a path names (kNone for a file name).
DosDevice DeviceOfPath(const ShortText& path);
// The path without the colon that may follow a device name ("PRN:" is "PRN").
ShortText WithoutDeviceColon(const ShortText& path);

// CON: reads what the keyboard gives, a line at a time: the typed characters are echoed
// (Backspace takes one back) and Enter ends the line, which reads with CR LF after it. A read
// takes at most count bytes; the rest of the line waits for the next read.
std::uint16_t ReadConsoleDevice(std::uint8_t* buffer, std::uint16_t count);
void WriteConsoleDevice(const std::uint8_t* data, std::uint16_t count);

}  // namespace talmor::pc
