// The directory search, in its DOS form (find first and next) and its long-name form (find
// first with a handle that is closed afterwards). Both fill the same record.
#pragma once

#include <array>
#include <cstdint>

#include "base/short_text.h"

namespace talmor {

inline constexpr std::uint8_t kAttrReadOnly = 0x01;
inline constexpr std::uint8_t kAttrHidden = 0x02;
inline constexpr std::uint8_t kAttrSystem = 0x04;
inline constexpr std::uint8_t kAttrVolumeLabel = 0x08;
inline constexpr std::uint8_t kAttrDirectory = 0x10;
inline constexpr std::uint8_t kAttrArchive = 0x20;
// Every kind of entry: the mask of every search in the toolkit.
inline constexpr std::uint8_t kAttrAnyEntry = 0x3F;

struct DirEntry {
  std::array<std::uint8_t, 21> search_state{};  // the system's, between find first and next
  std::uint8_t attributes = 0;
  std::uint32_t time = 0;  // last write, packed DOS form: date in the high word, time in the low
  std::int32_t size = 0;   // low 32 bits
  ShortText name;          // 8.3 form
};

struct SearchResult {
  std::uint16_t error = 0;   // 0 when an entry was found
  std::uint16_t handle = 0;  // the long-name search's handle; 0 for a DOS search
};

// DOS find first: the error also goes to DosErrorCode.
SearchResult FindFirstEntry(const ShortText& path, std::uint8_t mask, DirEntry& entry);
// DOS find next after FindFirstEntry with the same record.
std::uint16_t FindNextEntry(DirEntry& entry);

// Long-name find first (one final backslash ignored). The entry's name is its short name (".",
// ".." and volume labels keep their name). The handle must be given to CloseSearch.
SearchResult LfnFindFirst(const ShortText& path, std::uint8_t mask, DirEntry& entry);

// Ends a long-name search; 0 for a DOS search's handle 0, which needs no closing.
std::uint16_t CloseSearch(std::uint16_t handle);

}  // namespace talmor
