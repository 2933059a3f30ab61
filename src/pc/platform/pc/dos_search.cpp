#include "platform/pc/dos_search.h"

#include <sys/stat.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/pc/dos_directory.h"
#include "platform/pc/dos_drives.h"
#include "platform/pc/dos_file_system.h"
#include "platform/pc/dos_names.h"
#include "platform/pc/dos_paths.h"
#include "platform/pc/dos_system_drive.h"
#include "platform/pc/machine_state.h"

namespace talmor::pc {

namespace {

struct FoundEntry {
  std::uint8_t attribute = 0;
  std::uint16_t time = 0, date = 0;
  std::uint64_t size = 0;
  ShortText short_name, long_name;
};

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

// What a search shows of a host entry, read from the host as the search comes to it. False when
// the entry is not shown: a link that leads out of the drive's jail, or nowhere.
bool DescribeHostEntry(const std::string& directory, const std::string& jail, const HostEntry& host,
                       FoundEntry& entry) {
  const std::string path = JoinHostPath(directory, host.host_name);
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return false;
  if (S_ISLNK(st.st_mode) && (LinkLeavesJail(jail, path) || stat(path.c_str(), &st) != 0))
    return false;
  const bool is_directory = S_ISDIR(st.st_mode);
  entry.attribute = is_directory ? kAttributeDirectory : kAttributeArchive;
  if (!is_directory && HostPathReadOnly(path, st.st_mode)) entry.attribute |= kAttributeReadOnly;
  if (host.host_name[0] == '.') entry.attribute |= kAttributeHidden;
  PackDosDateTime(st.st_mtime, entry.date, entry.time);
  entry.size = is_directory ? 0 : static_cast<std::uint32_t>(st.st_size);
  entry.short_name = host.short_name;
  entry.long_name = host.long_name;
  return true;
}

// One search: what it looks for; the entries found when it began, each accepted already (the
// volume label, "." and "..", the dot entry a path ends with, the system drive's files, or every
// match of a name without wildcards); and for a pattern the directory's listing, whose entries
// are looked at as the search goes on, so that each call costs no more than the entries it
// passes.
struct SearchPlan {
  ShortText pattern;
  std::uint8_t allowed = 0, required = 0;
  bool long_names = false;
  std::vector<FoundEntry> ready;
  std::shared_ptr<const HostDirectory> listing;  // dropped once the search is over
  std::string host_directory, jail;

  bool NameMatches(const FoundEntry& entry) const {
    if (long_names)
      return MatchesLongPattern(pattern, entry.long_name) ||
             MatchesLongPattern(pattern, entry.short_name);
    return MatchesShortPattern(pattern, entry.short_name);
  }
  bool Accepts(const FoundEntry& entry) const {
    return AttributesAllowed(entry.attribute, allowed) &&
           (entry.attribute & required) == required && NameMatches(entry);
  }
  // The host entry at a listing position, when the search shows it.
  bool Take(std::size_t index, FoundEntry& found) const {
    const HostEntry host = listing->Entry(index);
    FoundEntry names;
    names.short_name = host.short_name;
    names.long_name = host.long_name;
    if (!NameMatches(names)) return false;  // the host is asked only about names that match
    return DescribeHostEntry(host_directory, jail, host, found) && Accepts(found);
  }
};

// The next entry from a position (the ready entries, then the listing's); the position moves
// past it. False when there is none; the listing is dropped then.
bool NextMatch(SearchPlan& plan, std::size_t& position, FoundEntry& found) {
  const std::size_t ready = plan.ready.size();
  if (position < ready) {
    found = plan.ready[position++];
    return true;
  }
  if (plan.listing != nullptr) {
    for (; position - ready < plan.listing->Size(); ++position)
      if (plan.Take(position - ready, found)) {
        ++position;
        return true;
      }
  }
  plan.listing.reset();
  return false;
}

// Plans a search. The directory is the resolved path's parent.
SearchPlan PlanSearch(const ResolvedPath& resolved, const ShortText& pattern, std::uint8_t allowed,
                      std::uint8_t required, bool long_names) {
  SearchPlan plan;
  plan.pattern = pattern;
  plan.allowed = allowed;
  plan.required = required;
  plan.long_names = long_names;
  ResolvedPath directory = resolved;
  directory.short_names.pop_back();
  directory.long_names.pop_back();
  const std::size_t slash = resolved.host_path.rfind('/');
  directory.host_path = slash == 0 ? "/" : resolved.host_path.substr(0, slash);

  if ((allowed & kAttributeVolume) != 0 && directory.IsRoot()) {
    const FoundEntry label = VolumeEntry(directory);
    if (plan.NameMatches(label) && (required & ~kAttributeVolume) == 0) plan.ready.push_back(label);
  }
  if (allowed == kAttributeVolume) return plan;
  const auto add = [&](const FoundEntry& entry) {
    if (plan.Accepts(entry)) plan.ready.push_back(entry);
  };
  if (directory.system_drive) {  // only its root is a directory
    for (const SystemFile& file : SystemFiles()) {
      FoundEntry entry;
      entry.attribute = kAttributeArchive;
      entry.time = kSystemFileTime;
      entry.date = kSystemFileDate;
      entry.size = file.content.size();
      entry.short_name = entry.long_name = file.name;
      add(entry);
    }
    return plan;
  }
  if (!directory.IsRoot()) {
    const HostFileInfo self = StatHostPath(directory.host_path);
    for (const char* dots : {".", ".."}) {
      FoundEntry entry;
      entry.attribute = kAttributeDirectory;
      entry.time = self.dos_time;
      entry.date = self.dos_date;
      entry.short_name = entry.long_name = ShortText::FromBytes(dots);
      add(entry);
    }
  }
  plan.listing = ReadHostDirectory(directory.host_path);
  if (plan.listing == nullptr) return plan;
  plan.host_directory = directory.host_path;
  plan.jail = FindDrive(directory.drive)->jail;
  if (!HasWildcards(pattern)) {
    // Without wildcards only the entries of that name can match: find them now.
    for (const std::size_t index : plan.listing->FindAll(pattern)) {
      FoundEntry found;
      if (plan.Take(index, found)) plan.ready.push_back(found);
    }
    plan.listing.reset();
  }
  return plan;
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
  int start = path.Length() >= 2 && path.AtPosition(2) == ':' ? 3 : 1;
  for (int i = start; i <= path.Length(); ++i)
    if (path.AtPosition(i) == '\\' || path.AtPosition(i) == '/') start = i + 1;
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
  SearchPlan plan;
};
constexpr std::size_t kShortSearchSlots = 64;

struct LongSearch {
  bool open = false;
  std::size_t next = 0;
  SearchPlan plan;
};
constexpr std::size_t kLongSearchSlots = 16;

}  // namespace

struct SearchTable {
  std::array<ShortSearch, kShortSearchSlots> short_searches;
  std::uint32_t next_serial = 1;
  std::array<LongSearch, kLongSearchSlots> long_searches;
};

void SearchTableDeleter::operator()(SearchTable* table) const noexcept {
  delete table;
}

namespace {

SearchTable& Searches() {
  std::unique_ptr<SearchTable, SearchTableDeleter>& table = Machine().searches.table;
  if (table == nullptr) table.reset(new SearchTable);
  return *table;
}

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

// State bytes: 0 drive number, 1 attribute mask, 2-3 slot, 4-7 next position, 8-11 serial.
void FillShort(DosSearchRecord& record, const FoundEntry& entry, std::size_t next) {
  PutWord(record.state, 4, static_cast<std::uint32_t>(next), 4);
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
  SearchPlan plan;
  DosError error = kDosOk;
  if (SearchDotEntry(path, NameForm::kShort, attributes, 0, kDosNoMoreFiles, resolved, plan.ready,
                     error)) {
    if (error != kDosOk) return error;
  } else {
    if ((error = ResolveSearch(path, NameForm::kShort, resolved, kDosNoMoreFiles))) return error;
    plan = PlanSearch(resolved, resolved.short_names.back(), attributes, 0, false);
  }
  std::size_t next = 0;
  FoundEntry first;
  if (!NextMatch(plan, next, first)) return kDosNoMoreFiles;
  const std::uint32_t serial = Searches().next_serial++;
  const std::size_t slot = serial % kShortSearchSlots;
  Searches().short_searches[slot] = ShortSearch{serial, std::move(plan)};
  record = DosSearchRecord();
  record.state[0] = static_cast<std::uint8_t>(resolved.drive - 'A' + 1);
  record.state[1] = attributes;
  PutWord(record.state, 2, static_cast<std::uint32_t>(slot), 2);
  PutWord(record.state, 8, serial, 4);
  FillShort(record, first, next);
  return kDosOk;
}

DosError DosFindNext(DosSearchRecord& record) {
  const std::size_t slot = GetWord(record.state, 2, 2);
  std::size_t next = GetWord(record.state, 4, 4);
  const std::uint32_t serial = GetWord(record.state, 8, 4);
  if (slot >= kShortSearchSlots || serial == 0) return kDosNoMoreFiles;
  ShortSearch& search = Searches().short_searches[slot];
  FoundEntry found;
  if (search.serial != serial || !NextMatch(search.plan, next, found)) return kDosNoMoreFiles;
  FillShort(record, found, next);
  return kDosOk;
}

DosError DosLongFindFirst(const ShortText& path, std::uint8_t allowed, std::uint8_t required,
                          DosLongFindRecord& record, std::uint16_t& handle) {
  ResolvedPath resolved;
  SearchPlan plan;
  DosError error = kDosOk;
  if (SearchDotEntry(path, NameForm::kLong, allowed, required, kDosFileNotFound, resolved,
                     plan.ready, error)) {
    if (error != kDosOk) return error;
  } else {
    if ((error = ResolveSearch(path, NameForm::kLong, resolved, kDosFileNotFound))) return error;
    plan = PlanSearch(resolved, resolved.long_names.back(), allowed, required, true);
  }
  std::size_t next = 0;
  FoundEntry first;
  if (!NextMatch(plan, next, first)) return kDosFileNotFound;
  for (std::size_t slot = 0; slot < kLongSearchSlots; ++slot) {
    if (Searches().long_searches[slot].open) continue;
    Searches().long_searches[slot] = LongSearch{true, next, std::move(plan)};
    FillLong(record, first);
    handle = static_cast<std::uint16_t>(slot + 1);
    return kDosOk;
  }
  return kDosTooManyOpenFiles;
}

DosError DosLongFindNext(std::uint16_t handle, DosLongFindRecord& record) {
  if (handle == 0 || handle > kLongSearchSlots || !Searches().long_searches[handle - 1u].open)
    return kDosInvalidHandle;
  LongSearch& search = Searches().long_searches[handle - 1u];
  FoundEntry found;
  if (!NextMatch(search.plan, search.next, found)) return kDosNoMoreFiles;
  FillLong(record, found);
  return kDosOk;
}

DosError DosLongFindClose(std::uint16_t handle) {
  if (handle == 0 || handle > kLongSearchSlots || !Searches().long_searches[handle - 1u].open)
    return kDosInvalidHandle;
  Searches().long_searches[handle - 1u] = LongSearch();
  return kDosOk;
}

}  // namespace talmor::pc
