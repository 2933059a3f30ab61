// File handles (3Ch create, 3Dh open, 3Eh close, 3Fh read, 40h write, 42h move pointer). A
// process has 20 handles; 0 to 4 are the standard devices (input, output, error, auxiliary,
// printer: reading gives nothing; what is written to output and error shows on the console, the
// others take it and drop it), files get 5 and up.
#pragma once

#include <cstdint>

#include "base/short_text.h"
#include "platform/pc/dos_kernel.h"

namespace talmor::pc {

inline constexpr int kDosHandleCount = 20;

// Open-mode byte: bits 0-2 access, bits 4-6 sharing (accepted, not enforced: DOS enforces them
// only with a sharing module loaded).
inline constexpr std::uint8_t kOpenRead = 0x00;
inline constexpr std::uint8_t kOpenWrite = 0x01;
inline constexpr std::uint8_t kOpenReadWrite = 0x02;

// Errors: 2 missing file, empty name or pattern; 3 missing directory or drive; 4 no handle free;
// 5 a directory, the root, an access code other than 0..2, access 1 or 2 to a read-only file,
// access 1 to a file the host does not let this user write (see the permissions in
// dos_drives.h). Access 2 to such a file, or to a file of the system drive, gives a handle that
// reads; writing through it gives error 5. A device name (dos_devices.h) opens the device.
DosError DosOpenFile(const ShortText& path, std::uint8_t mode, std::uint16_t& handle);
// Creates the file, or empties an existing one, open for reading and writing. The attribute
// argument of DOS is taken and not applied. Errors: 3 missing directory (or a pattern), 5 an
// existing directory, read-only file or file the host does not let this user write, or any
// name on the system drive; 4 no handle free. A device name opens the device.
DosError DosCreateFile(const ShortText& path, std::uint16_t attributes, std::uint16_t& handle);
DosError DosCloseFile(std::uint16_t handle);
// Reads up to count bytes at the file position; done = 0 at the end of the file. A host file is
// read ahead 16 KB at a time (backwards too, when the reads walk back), so that small reads cost
// no host call: a write or truncation through any handle, and a seek outside the buffer, drop it;
// a read at the buffered end of the file asks the host again. What another process changes
// within the buffered bytes shows once the buffer is left.
DosError DosReadFile(std::uint16_t handle, void* buffer, std::uint16_t count, std::uint16_t& done);
// The size of a large read: what one buffer of a program's own can hold for a whole-file scan
// (60 KB here; a few kilobytes on a machine where all of a program's data shares 64 KB).
std::uint16_t LargeReadBytes();
// Writes at the file position (a gap past the end is filled with zero bytes); writing 0 bytes
// truncates (or extends) the file at the position. A full disk gives done < count, no error.
// Error 5 for a handle opened with access 0 or one that may only read (see DosOpenFile).
DosError DosWriteFile(std::uint16_t handle, const void* data, std::uint16_t count,
                      std::uint16_t& done);
// Origin 0 start, 1 current position, 2 end. Error 1 for another origin, 19h for a position
// before the start of the file.
DosError DosSeekFile(std::uint16_t handle, std::int32_t offset, std::uint8_t origin,
                     std::uint32_t& position);

// True when the handle is a character device's (a standard handle, NUL, CON: dos_devices.h).
bool DosHandleIsDevice(std::uint16_t handle);

// True when writing through the handle can succeed.
bool DosHandleWritable(std::uint16_t handle);

// The handles files and devices hold (the five standard handles not counted).
int DosOpenFileCount();

// The host read calls the file handles made since the boot (for tests and benchmarks).
std::uint64_t DosHostReadCount();

}  // namespace talmor::pc
