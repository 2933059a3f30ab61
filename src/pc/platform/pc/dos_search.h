// Directory searches: the DOS search (4Eh find first, 4Fh find next) over short names with the
// attribute mask, and the long-name search (714Eh, 714Fh, 71A1h) over long and short names.
//
// Both list a directory as ".", ".." (not in a root), then the host's entries in byte order of
// their host names. Hidden, system and directory entries come only when the mask allows them;
// the volume label only when it has 08h, first, in a root (a mask of exactly 08h finds the
// label alone). Links that lead out of a confined drive are not listed. A search goes over the
// directory's names as they were at its first call; each entry's attributes, size and time are
// read when the search comes to it, and an entry removed meanwhile is passed over.
#pragma once

#include <array>
#include <cstdint>

#include "base/short_text.h"
#include "platform/pc/dos_kernel.h"

namespace talmor::pc {

// The volume label every drive carries but the system drive (kSystemVolumeLabel; the DOS search
// gives it as "TALMOR_S.YS", the long-name search whole).
inline constexpr char kVolumeLabel[] = "TALMOR";

// What the DOS search fills: the layout of its 43-byte area. The state bytes carry the search
// from one call to the next; callers keep them unchanged.
struct DosSearchRecord {
  std::array<std::uint8_t, 21> state{};
  std::uint8_t attribute = 0;
  std::uint16_t time = 0;  // last write, packed DOS form
  std::uint16_t date = 0;
  std::uint32_t size = 0;
  ShortText name;  // 8.3
};

// Errors: 3 missing directory or drive; 12h when nothing (more) is found: a missing name, a
// path ending with a backslash, a root, a pattern that matches nothing, and after the last entry
// every further call.
DosError DosFindFirst(const ShortText& path, std::uint8_t attributes, DosSearchRecord& record);
DosError DosFindNext(DosSearchRecord& record);

// What the long-name search fills.
struct DosLongFindRecord {
  std::uint32_t attributes = 0;
  std::uint32_t write_time = 0;  // DOS form: date in the high word, time in the low word
  std::uint64_t size = 0;
  ShortText long_name;
  ShortText short_name;  // empty when the long name is exactly the short name
};

// The pattern is matched against the long and the short name. `allowed` is the attribute mask
// as above; every bit of `required` must be in an entry's attributes. Errors: 2 nothing found,
// 3 missing directory or drive, 4 too many searches open; 12h after the last entry; 6 for a
// handle that is not open.
DosError DosLongFindFirst(const ShortText& path, std::uint8_t allowed, std::uint8_t required,
                          DosLongFindRecord& record, std::uint16_t& handle);
DosError DosLongFindNext(std::uint16_t handle, DosLongFindRecord& record);
DosError DosLongFindClose(std::uint16_t handle);

}  // namespace talmor::pc
