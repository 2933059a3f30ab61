// The long-name services besides the search: the forms of a path (7160h) and the volume
// information (71A0h). Every drive offers long names, as a DOS box with long names does.
#pragma once

#include <cstdint>

#include "base/short_text.h"
#include "platform/pc/dos_kernel.h"

namespace talmor::pc {

// The forms of 7160h (its CL register).
inline constexpr std::uint8_t kPathFormCanonical = 0;
inline constexpr std::uint8_t kPathFormShort = 1;
inline constexpr std::uint8_t kPathFormLong = 2;
// Flag bit in CH: leave a SUBSTed drive letter as it is. When clear, the answer names the
// directory behind the substitution.
inline constexpr std::uint8_t kPathKeepSubstLetter = 0x80;

// Canonical: fully qualified, upper case, "." and ".." resolved, names kept whole (they need
// not exist). Short: every component's 8.3 name; long: every component's long name (both need
// the path to exist: 2 for a missing file, 3 for a missing directory or drive). Error 1 for
// another form.
DosError DosGetPathForm(const ShortText& path, std::uint8_t form, std::uint8_t flags,
                        ShortText& result);

struct DosVolumeInformation {
  ShortText file_system;       // "FAT"
  std::uint16_t flags = 0;     // kVolume... bits
  std::uint16_t max_name = 0;  // longest name: 255
  std::uint16_t max_path = 0;  // longest path: 260
};
inline constexpr std::uint16_t kVolumeCasePreserved = 0x0002;
inline constexpr std::uint16_t kVolumeUnicode = 0x0004;
inline constexpr std::uint16_t kVolumeLongNames = 0x4000;

// The root is "C:\" (or "C:"); error 3 for another text, 15 for a drive that does not exist.
DosError DosGetVolumeInformation(const ShortText& root, DosVolumeInformation& information);

}  // namespace talmor::pc
