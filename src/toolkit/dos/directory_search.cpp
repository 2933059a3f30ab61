/*
 * Runs directory searches through two kernel interfaces and hands back what they find in a
 * DirEntry. A DOS search keeps its position inside the entry itself, so that same entry must go
 * back in to continue; a long-name search is held by a handle until CloseSearch ends it. Each
 * search's outcome goes to DosErrorCode as well as to the caller, while CloseSearch leaves
 * DosErrorCode alone.
 */
#include "dos/directory_search.h"

#include "dos/files.h"
#include "dos/path_forms.h"
#include "dos/path_names.h"
#include "platform/pc/dos_search.h"

namespace talmor {

namespace {

void FillEntry(const pc::DosSearchRecord& record, DirEntry& entry) {
  entry.search_state = record.state;
  entry.attributes = record.attribute;
  // Date 0x5A21 and time 0x6000 pack to 0x5A216000; with the date on top, comparing two values as
  // numbers orders them by time.
  entry.time = (static_cast<std::uint32_t>(record.date) << 16) | record.time;
  entry.size = static_cast<std::int32_t>(record.size);
  entry.name = record.name;
}

}  // namespace

SearchResult FindFirstEntry(const ShortText& path, std::uint8_t mask, DirEntry& entry) {
  pc::DosSearchRecord record;
  DosErrorCode = pc::DosFindFirst(path, mask, record);
  if (DosErrorCode == 0) FillEntry(record, entry);
  return {DosErrorCode, 0};
}

std::uint16_t FindNextEntry(DirEntry& entry) {
  pc::DosSearchRecord record;
  // The fresh record needs only the saved state to resume; FillEntry then stores the advanced
  // state for the next call.
  record.state = entry.search_state;
  DosErrorCode = pc::DosFindNext(record);
  if (DosErrorCode == 0) FillEntry(record, entry);
  return DosErrorCode;
}

SearchResult LfnFindFirst(const ShortText& path, std::uint8_t mask, DirEntry& entry) {
  ShortText asked = path;
  if (asked.AtPosition(asked.Length()) == '\\') asked.SetLength(asked.Length() - 1);

  pc::DosLongFindRecord record;
  std::uint16_t handle = 0;
  DosErrorCode = pc::DosLongFindFirst(asked, mask, 0, record, handle);
  if (DosErrorCode != 0) return {DosErrorCode, 0};

  // A long-name search has no DOS state, so bytes from an earlier search are wiped.
  entry.search_state.fill(0);
  entry.attributes = static_cast<std::uint8_t>(record.attributes);
  entry.time = record.write_time;
  entry.size = static_cast<std::int32_t>(record.size & 0xFFFFFFFFu);
  const ShortText& long_name = record.long_name;
  if (long_name == "."_t || long_name == ".."_t || (entry.attributes & kAttrVolumeLabel)) {
    entry.name = long_name;
  } else {
    const PathAnswer short_form =
        LfnPathForm(SplitPath(asked).directory + long_name, kShortForm, KeepSubstLetter);
    if (short_form.error != 0) {
      // The caller sees a failed search and will not close it: close it here.
      CloseSearch(handle);
      DosErrorCode = short_form.error;
      return {DosErrorCode, 0};
    }
    const PathParts parts = SplitPath(short_form.path);
    entry.name = parts.name + parts.extension;
  }
  return {DosErrorCode, handle};
}

std::uint16_t CloseSearch(std::uint16_t handle) {
  return handle == 0 ? 0 : pc::DosLongFindClose(handle);
}

}  // namespace talmor
