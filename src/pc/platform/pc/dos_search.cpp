#include "platform/pc/dos_search.h"

#include <array>
#include <vector>

#include "platform/pc/dos_directory.h"
#include "platform/pc/dos_drives.h"
#include "platform/pc/dos_file_system.h"
#include "platform/pc/dos_names.h"
#include "platform/pc/dos_paths.h"
#include "platform/pc/dos_system_drive.h"

namespace talmor::pc {

namespace {

struct FoundEntry {
  std::uint8_t attribute = 0;
  std::uint16_t time = 0, date = 0;
  std::uint64_t size = 0;
  ShortText short_name, long_name;
};

// The entries of a searched directory, "." and ".." first except in a root. Entries that lead
// out of the drive's jail are left out.
std::vector<FoundEntry> ListSearchedDirectory(const ResolvedPath& directory) {
  std::vector<FoundEntry> found;
  if (directory.system_drive) {  // only its root is a directory
    for (const SystemFile& file : SystemFiles()) {
      FoundEntry entry;
      entry.attribute = kAttributeArchive;
      entry.time = kSystemFileTime;
      entry.date = kSystemFileDate;
      entry.size = file.content.size();
      entry.short_name = entry.long_name = file.name;
      found.push_back(entry);
    }
    return found;
  }
  const HostFileInfo self = StatHostPath(directory.host_path);
  if (!directory.IsRoot()) {
    for (const char* dots : {".", ".."}) {
      FoundEntry entry;
      entry.attribute = kAttributeDirectory;
      entry.time = self.dos_time;
      entry.date = self.dos_date;
      entry.short_name = entry.long_name = ShortText::FromBytes(dots);
      found.push_back(entry);
    }
  }
  std::vector<HostEntry> entries;
  if (!ListHostDirectory(directory.host_path, entries)) return found;
  const DosDrive* drive = FindDrive(directory.drive);
  for (const HostEntry& host : entries) {
    const std::string path = JoinHostPath(directory.host_path, host.host_name);
    if (LinkLeavesJail(drive->jail, path)) continue;
    const HostFileInfo info = StatHostPath(path);
    if (!info.exists) continue;  // a dangling link
    FoundEntry entry;
    entry.attribute = info.directory ? kAttributeDirectory : kAttributeArchive;
    if (!info.directory && HostPathReadOnly(path)) entry.attribute |= kAttributeReadOnly;
    if (host.host_name[0] == '.') entry.attribute |= kAttributeHidden;
    entry.time = info.dos_time;
    entry.date = info.dos_date;
    entry.size = info.size;
    entry.short_name = host.short_name;
    entry.long_name = host.long_name;
    found.push_back(entry);
  }
  return found;
}

bool AttributesAllowed(std::uint8_t attribute, std::uint8_t mask) {
  constexpr std::uint8_t kSpecial = kAttributeHidden | kAttributeSystem | kAttributeDirectory;
  return (attribute & kSpecial & ~mask) == 0;
}

FoundEntry VolumeEntry(const ResolvedPath& root) {
  FoundEntry label;
  label.attribute = kAttributeVolume;
  if (root.system_drive) {
    label.time = kSystemFileTime;
    label.date = kSystemFileDate;
    label.long_name = ShortText::FromBytes(kSystemVolumeLabel);
    // The DOS search gives a label of more than 8 characters as a name and an extension.
    label.short_name = label.long_name.Sub(1, 8);
    if (label.long_name.Length() > 8)
      label.short_name.Append('.').Append(label.long_name.Sub(9, 3));
    return label;
  }
  const HostFileInfo info = StatHostPath(root.host_path);
  label.time = info.dos_time;
  label.date = info.dos_date;
  label.short_name = label.long_name = ShortText::FromBytes(kVolumeLabel);
  return label;
}

// The entries a search finds, in order. The directory is the resolved path's parent.
std::vector<FoundEntry> Search(const ResolvedPath& resolved, const ShortText& pattern,
                               std::uint8_t allowed, std::uint8_t required, bool long_names) {
  ResolvedPath directory = resolved;
  directory.short_names.pop_back();
  directory.long_names.pop_back();
  const std::size_t slash = resolved.host_path.rfind('/');
  directory.host_path = slash == 0 ? "/" : resolved.host_path.substr(0, slash);
  const auto matches = [&](const FoundEntry& entry) {
    if (long_names)
      return MatchesLongPattern(pattern, entry.long_name) ||
             MatchesLongPattern(pattern, entry.short_name);
    return MatchesShortPattern(pattern, entry.short_name);
  };
  std::vector<FoundEntry> results;
  if ((allowed & kAttributeVolume) != 0 && directory.IsRoot()) {
    const FoundEntry label = VolumeEntry(directory);
    if (matches(label) && (required & ~kAttributeVolume) == 0) results.push_back(label);
  }
  if (allowed == kAttributeVolume) return results;
  for (const FoundEntry& entry : ListSearchedDirectory(directory))
    if (AttributesAllowed(entry.attribute, allowed) && (entry.attribute & required) == required &&
        matches(entry))
      results.push_back(entry);
  return results;
}

// Resolves a searched path; kDosOk with a last component to match, or the error to give.
DosError ResolveSearch(const ShortText& path, NameForm form, ResolvedPath& resolved,
                       DosError nothing_found) {
  const DosError error = ResolveDosPath(path, form, true, resolved);
  if (error == kDosFileNotFound) return nothing_found;
  if (error != kDosOk) return error;
  if (!resolved.parent_exists) return kDosPathNotFound;
  if (resolved.IsRoot() || resolved.trailing_separator) return nothing_found;
  return kDosOk;
}

// A path ending in "." or ".." ("C:\SUB\..") finds that entry of the directory before it, as
// DOS does; a root has none. False when the path ends otherwise.
bool SearchDotEntry(const ShortText& path, NameForm form, std::uint8_t allowed,
                    std::uint8_t required, DosError nothing_found, ResolvedPath& directory,
                    std::vector<FoundEntry>& results, DosError& error) {
  int start = path.Length() >= 2 && path.At(2) == ':' ? 3 : 1;
  for (int i = start; i <= path.Length(); ++i)
    if (path.At(i) == '\\' || path.At(i) == '/') start = i + 1;
  const ShortText dots = path.Sub(start, ShortText::kMaxLength);
  if (dots != ShortText::FromBytes(".") && dots != ShortText::FromBytes("..")) return false;
  error =
      ResolveDosPath(path.Sub(1, start - 1) + ShortText::FromBytes("."), form, false, directory);
  if (error == kDosFileNotFound) error = nothing_found;
  if (error != kDosOk) return true;
  if (!directory.exists || !directory.directory) {
    error = kDosPathNotFound;
    return true;
  }
  FoundEntry entry;
  entry.attribute = kAttributeDirectory;
  if (directory.IsRoot() || !AttributesAllowed(entry.attribute, allowed) ||
      (entry.attribute & required) != required) {
    error = nothing_found;
    return true;
  }
  const HostFileInfo self = StatHostPath(directory.host_path);
  entry.time = self.dos_time;
  entry.date = self.dos_date;
  entry.short_name = entry.long_name = dots;
  results.push_back(entry);
  return true;
}

// Searches in progress. DOS never closes a search, so a ring of slots holds them; a record whose
// slot was reused finds nothing more.
struct ShortSearch {
  std::uint32_t serial = 0;
  std::vector<FoundEntry> results;
};
constexpr std::size_t kShortSearchSlots = 64;
std::array<ShortSearch, kShortSearchSlots> g_short_searches;
std::uint32_t g_next_serial = 1;

struct LongSearch {
  bool open = false;
  std::size_t next = 0;
  std::vector<FoundEntry> results;
};
constexpr std::size_t kLongSearchSlots = 16;
std::array<LongSearch, kLongSearchSlots> g_long_searches;

void PutWord(std::array<std::uint8_t, 21>& state, std::size_t at, std::uint32_t value,
             std::size_t bytes) {
  for (std::size_t i = 0; i < bytes; ++i)
    state[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}
std::uint32_t GetWord(const std::array<std::uint8_t, 21>& state, std::size_t at,
                      std::size_t bytes) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < bytes; ++i) value |= state[at + i] << (8 * i);
  return value;
}

// State bytes: 0 drive number, 1 attribute mask, 2-3 slot, 4-5 next entry, 6-9 serial.
void FillShort(DosSearchRecord& record, const FoundEntry& entry, std::size_t next) {
  PutWord(record.state, 4, static_cast<std::uint32_t>(next), 2);
  record.attribute = entry.attribute;
  record.time = entry.time;
  record.date = entry.date;
  record.size = static_cast<std::uint32_t>(entry.size);
  record.name = entry.short_name;
}

void FillLong(DosLongFindRecord& record, const FoundEntry& entry) {
  record.attributes = entry.attribute;
  record.write_time = (static_cast<std::uint32_t>(entry.date) << 16) | entry.time;
  record.size = entry.size;
  record.long_name = entry.long_name;
  record.short_name = entry.long_name == entry.short_name ? ShortText() : entry.short_name;
}

}  // namespace

DosError DosFindFirst(const ShortText& path, std::uint8_t attributes, DosSearchRecord& record) {
  ResolvedPath resolved;
  std::vector<FoundEntry> results;
  DosError error = kDosOk;
  if (SearchDotEntry(path, NameForm::kShort, attributes, 0, kDosNoMoreFiles, resolved, results,
                     error)) {
    if (error != kDosOk) return error;
  } else {
    if ((error = ResolveSearch(path, NameForm::kShort, resolved, kDosNoMoreFiles))) return error;
    results = Search(resolved, resolved.short_names.back(), attributes, 0, false);
  }
  if (results.empty()) return kDosNoMoreFiles;
  const std::uint32_t serial = g_next_serial++;
  const std::size_t slot = serial % kShortSearchSlots;
  g_short_searches[slot] = ShortSearch{serial, std::move(results)};
  record = DosSearchRecord();
  record.state[0] = static_cast<std::uint8_t>(resolved.drive - 'A' + 1);
  record.state[1] = attributes;
  PutWord(record.state, 2, static_cast<std::uint32_t>(slot), 2);
  PutWord(record.state, 6, serial, 4);
  FillShort(record, g_short_searches[slot].results[0], 1);
  return kDosOk;
}

DosError DosFindNext(DosSearchRecord& record) {
  const std::size_t slot = GetWord(record.state, 2, 2);
  const std::size_t next = GetWord(record.state, 4, 2);
  const std::uint32_t serial = GetWord(record.state, 6, 4);
  if (slot >= kShortSearchSlots || serial == 0) return kDosNoMoreFiles;
  const ShortSearch& search = g_short_searches[slot];
  if (search.serial != serial || next >= search.results.size()) return kDosNoMoreFiles;
  FillShort(record, search.results[next], next + 1);
  return kDosOk;
}

DosError DosLongFindFirst(const ShortText& path, std::uint8_t allowed, std::uint8_t required,
                          DosLongFindRecord& record, std::uint16_t& handle) {
  ResolvedPath resolved;
  std::vector<FoundEntry> results;
  DosError error = kDosOk;
  if (SearchDotEntry(path, NameForm::kLong, allowed, required, kDosFileNotFound, resolved, results,
                     error)) {
    if (error != kDosOk) return error;
  } else {
    if ((error = ResolveSearch(path, NameForm::kLong, resolved, kDosFileNotFound))) return error;
    results = Search(resolved, resolved.long_names.back(), allowed, required, true);
  }
  if (results.empty()) return kDosFileNotFound;
  for (std::size_t slot = 0; slot < kLongSearchSlots; ++slot) {
    if (g_long_searches[slot].open) continue;
    g_long_searches[slot] = LongSearch{true, 1, std::move(results)};
    FillLong(record, g_long_searches[slot].results[0]);
    handle = static_cast<std::uint16_t>(slot + 1);
    return kDosOk;
  }
  return kDosTooManyOpenFiles;
}

DosError DosLongFindNext(std::uint16_t handle, DosLongFindRecord& record) {
  if (handle == 0 || handle > kLongSearchSlots || !g_long_searches[handle - 1u].open)
    return kDosInvalidHandle;
  LongSearch& search = g_long_searches[handle - 1u];
  if (search.next >= search.results.size()) return kDosNoMoreFiles;
  FillLong(record, search.results[search.next++]);
  return kDosOk;
}

DosError DosLongFindClose(std::uint16_t handle) {
  if (handle == 0 || handle > kLongSearchSlots || !g_long_searches[handle - 1u].open)
    return kDosInvalidHandle;
  g_long_searches[handle - 1u] = LongSearch();
  return kDosOk;
}

void ResetSearches() {
  g_short_searches.fill(ShortSearch());
  g_long_searches.fill(LongSearch());
  g_next_serial = 1;
}

}  // namespace talmor::pc
