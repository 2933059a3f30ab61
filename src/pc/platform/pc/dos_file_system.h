// Changes to the file system by name: delete (41h), rename (56h), attributes (4300h, 4301h),
// make and remove a directory (39h, 3Ah). A device name (dos_devices.h) is refused by each of
// them with error 5: nothing done there reaches a host file of that name.
#pragma once

#include <cstdint>

#include "base/short_text.h"
#include "platform/pc/dos_kernel.h"

namespace talmor::pc {

// File attributes.
inline constexpr std::uint8_t kAttributeReadOnly = 0x01;
inline constexpr std::uint8_t kAttributeHidden = 0x02;
inline constexpr std::uint8_t kAttributeSystem = 0x04;
inline constexpr std::uint8_t kAttributeVolume = 0x08;
inline constexpr std::uint8_t kAttributeDirectory = 0x10;
inline constexpr std::uint8_t kAttributeArchive = 0x20;

// Errors: 2 missing file, pattern or empty name; 3 missing directory or drive; 5 a directory,
// a read-only file, a file the host does not let this user write, a file of the system drive.
DosError DosDeleteFile(const ShortText& path);

// Gives a file a new name, in the same directory or another of the same drive. Errors: 2 missing
// file, 3 missing directory or drive of either name, 5 the new name exists, a directory, a
// read-only file or directory, the system drive; 11h another drive.
DosError DosRenameFile(const ShortText& path, const ShortText& new_path);

// A file gives archive (20h) plus read-only (01h) when DOS shows it read-only (see the
// permissions in dos_drives.h), plus hidden (02h) for a host name starting with a point; a
// directory and the root give 10h. The system drive's files give 20h.
DosError DosGetAttributes(const ShortText& path, std::uint16_t& attributes);
// Only the read-only bit acts: it removes or gives back the host's write permission (a file the
// configuration keeps read-only stays so: error 5). Volume and directory bits, and the system
// drive's files, give error 5.
DosError DosSetAttributes(const ShortText& path, std::uint16_t attributes);

// Errors: 3 missing parent or drive, 5 the name exists, the host refuses or the system drive.
DosError DosMakeDirectory(const ShortText& path);
// Errors: 3 missing directory, 5 not empty, a file or the root, 10h a current directory.
DosError DosRemoveDirectory(const ShortText& path);

}  // namespace talmor::pc
