#include "platform/pc/dos_directory.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>

#include "base/cp437.h"
#include "platform/pc/dos_names.h"
#include "platform/pc/dos_short_names.h"
#include "platform/pc/machine_state.h"

namespace talmor::pc {

namespace {

// A character of a long name that DOS cannot take.
bool IsUnusableInName(char32_t c) {
  return c < 32 || c == 0xFFFD ||
         std::u32string_view(U"\"*/:<>?\\|").find(c) != std::u32string_view::npos;
}

// Converts a host name; `exact` tells whether every character came over unchanged.
ShortText ConvertHostName(const std::string& host_name, bool& exact, bool& too_long) {
  ShortText dos;
  exact = true;
  too_long = false;
  std::size_t pos = 0;
  int count = 0;
  while (pos < host_name.size()) {
    const char32_t c = cp437::DecodeUtf8(host_name, pos);
    int code = IsUnusableInName(c) ? -1 : cp437::FromUnicode(c);
    if (code < 32) {
      code = '_';
      exact = false;
    }
    if (++count > ShortText::kMaxLength) too_long = true;
    dos.Append(static_cast<std::uint8_t>(code));
  }
  return dos;
}

// A host name of printable ASCII characters that every name may hold: it comes over unchanged.
bool IsPlainAscii(const std::string& host_name) {
  if (host_name.size() > static_cast<std::size_t>(ShortText::kMaxLength)) return false;
  return std::all_of(host_name.begin(), host_name.end(), [](char c) {
    return c >= 32 && c < 127 && std::string_view("\"*/:<>?\\|").find(c) == std::string_view::npos;
  });
}

bool IsAsciiOnly(const ShortText& text) {
  for (int i = 0; i < text.Length(); ++i)
    if (text.AtIndex(i) >= 128) return false;
  return true;
}

}  // namespace

ShortText HostNameToDos(const std::string& host_name) {
  bool exact = false, too_long = false;
  return ConvertHostName(host_name, exact, too_long);
}

std::string DosNameToHost(const ShortText& dos_name) {
  std::string host;
  for (int i = 0; i < dos_name.Length(); ++i) {
    const std::uint8_t c = dos_name.AtIndex(i);
    if (c < 128)
      host.push_back(static_cast<char>(c));
    else
      cp437::AppendUtf8(host, cp437::kGlyphs[c]);
  }
  return host;
}

namespace {

// Byte order with ASCII letters folded, as DOS compares names.
int CompareFolded(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const std::uint8_t x = DosUpper(static_cast<std::uint8_t>(a[i]));
    const std::uint8_t y = DosUpper(static_cast<std::uint8_t>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

// What tells that a directory changed: its identity, times and size.
struct DirectoryStamp {
  dev_t device = 0;
  ino_t inode = 0;
  timespec modified{}, changed{};
  off_t size = 0;
};

DirectoryStamp StampOf(const struct stat& st) {
  return DirectoryStamp{st.st_dev, st.st_ino, st.st_mtim, st.st_ctim, st.st_size};
}

bool SameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool SameStamp(const DirectoryStamp& a, const DirectoryStamp& b) {
  return a.device == b.device && a.inode == b.inode && SameTime(a.modified, b.modified) &&
         SameTime(a.changed, b.changed) && a.size == b.size;
}

// True when a change made after `read_at` is bound to show in the directory's times: they lie
// further back than the host's timestamp granularity. Times without nanoseconds come from a file
// system that keeps seconds or two-second steps; others from the kernel's clock tick.
bool Settled(const DirectoryStamp& stamp, const timespec& read_at) {
  const bool coarse = stamp.modified.tv_nsec == 0 && stamp.changed.tv_nsec == 0;
  const std::int64_t margin_ns = coarse ? 2'000'000'000 : 20'000'000;
  const auto ns = [](const timespec& t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
  };
  return std::max(ns(stamp.modified), ns(stamp.changed)) + margin_ns < ns(read_at);
}

// The names of a directory, in any order, told apart from others by their count and the sum of
// their hashes: a directory read again is compared with its listing without sorting anything.
struct NameSum {
  std::size_t count = 0;
  std::uint64_t sum = 0;
  void Add(std::string_view name) {
    ++count;
    sum += std::hash<std::string_view>{}(name);
  }
  void Remove(std::string_view name) {
    --count;
    sum -= std::hash<std::string_view>{}(name);
  }
  bool operator==(const NameSum&) const = default;
};

struct CachedListing {
  std::string host_directory;
  DirectoryStamp stamp;  // the directory when read, or just after the kernel changed it itself
  // False while a change made within the same tick of the host's clock as the stamp's times
  // might be missing from the listing, unseen in those times: the names are read again at the
  // next look then.
  bool settled = false;
  std::uint64_t last_use = 0;
  NameSum sum;
  std::shared_ptr<HostDirectory> listing;  // copied before a change while a search holds it
};
// The listings of the directories looked at last, up to a count of listings and of names; the
// least recently used goes first.
constexpr std::size_t kCachedListings = 64;
constexpr std::size_t kCachedNames = 250'000;

}  // namespace

struct ListingTable {
  std::vector<CachedListing> listings;
  std::uint64_t uses = 0;
};

void ListingTableDeleter::operator()(ListingTable* table) const noexcept {
  delete table;
}

namespace {

ListingTable& Listings() {
  std::unique_ptr<ListingTable, ListingTableDeleter>& table = Machine().listings.table;
  if (table == nullptr) table.reset(new ListingTable);
  return *table;
}

void ForgetLeastUsed() {
  Listings().listings.erase(std::min_element(
      Listings().listings.begin(), Listings().listings.end(),
      [](const CachedListing& a, const CachedListing& b) { return a.last_use < b.last_use; }));
}

std::size_t CachedNames() {
  std::size_t names = 0;
  for (const CachedListing& c : Listings().listings) names += c.sum.count;
  return names;
}

}  // namespace

// Makes listings, and changes them by one name when the kernel itself creates or removes one.
class HostDirectoryReader {
 public:
  static std::shared_ptr<HostDirectory> Build(const DirectoryIdentity& identity,
                                              std::vector<std::string> host_names) {
    std::sort(host_names.begin(), host_names.end());
    auto listing = std::make_shared<HostDirectory>();
    std::vector<HostDirectory::Name>& names = listing->names_;
    names.reserve(host_names.size());
    std::vector<bool> exact_short;
    exact_short.reserve(host_names.size());
    for (std::string& host_name : host_names) {
      HostDirectory::Name name;
      bool exact = false;
      if (!Convert(std::move(host_name), name, exact)) continue;
      names.push_back(std::move(name));
      exact_short.push_back(exact);
    }
    host_names = {};
    std::vector<NameRequest> requests;  // names no longer move: requests may point into them
    requests.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
      requests.push_back(
          NameRequest{&names[i].host_name, listing->LongName(i), exact_short[i], {}});
    GiveShortNames(identity, requests);
    for (std::size_t i = 0; i < names.size(); ++i)
      names[i].short_name = std::move(requests[i].short_name);
    requests = {};

    for (std::vector<std::uint32_t>* index : {&listing->by_long_name_, &listing->by_short_name_}) {
      index->resize(names.size());
      for (std::size_t i = 0; i < names.size(); ++i) (*index)[i] = static_cast<std::uint32_t>(i);
    }
    std::vector<std::string> folded;  // the long names in upper case, for the sort alone
    folded.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
      folded.push_back(DosUpper(ShortText::FromBytes(listing->LongName(i))).Bytes());
    std::sort(listing->by_long_name_.begin(), listing->by_long_name_.end(),
              [&](std::uint32_t a, std::uint32_t b) {
                return folded[a] != folded[b] ? folded[a] < folded[b] : a < b;
              });
    std::sort(listing->by_short_name_.begin(), listing->by_short_name_.end(),
              [&](std::uint32_t a, std::uint32_t b) {
                return names[a].short_name < names[b].short_name;
              });
    return listing;
  }

  // A name now on the host, put in its place with its short name.
  static void Insert(HostDirectory& listing, const DirectoryIdentity& identity,
                     std::string host_name) {
    if (listing.FindHostName(host_name) != HostDirectory::kNone) return;
    HostDirectory::Name name;
    bool exact = false;
    if (!Convert(std::move(host_name), name, exact)) return;
    std::vector<NameRequest> request = {NameRequest{
        &name.host_name, name.long_name.empty() ? name.host_name : name.long_name, exact, {}}};
    GiveShortNames(identity, request);
    name.short_name = std::move(request[0].short_name);

    std::vector<HostDirectory::Name>& names = listing.names_;
    const auto place = std::lower_bound(
        names.begin(), names.end(), name.host_name,
        [](const HostDirectory::Name& a, const std::string& b) { return a.host_name < b; });
    const auto at = static_cast<std::uint32_t>(place - names.begin());
    names.insert(place, std::move(name));
    for (std::vector<std::uint32_t>* index : {&listing.by_long_name_, &listing.by_short_name_})
      for (std::uint32_t& position : *index)
        if (position >= at) ++position;
    const std::string_view long_name = listing.LongName(at);
    const auto long_place =
        std::lower_bound(listing.by_long_name_.begin(), listing.by_long_name_.end(), at,
                         [&](std::uint32_t a, std::uint32_t b) {
                           const int order = CompareFolded(listing.LongName(a), long_name);
                           return order != 0 ? order < 0 : a < b;
                         });
    listing.by_long_name_.insert(long_place, at);
    const auto short_place =
        std::lower_bound(listing.by_short_name_.begin(), listing.by_short_name_.end(), at,
                         [&](std::uint32_t a, std::uint32_t b) {
                           return names[a].short_name < names[b].short_name;
                         });
    listing.by_short_name_.insert(short_place, at);
  }

  // A name gone from the host. Its short name stays its own for the run.
  static void Remove(HostDirectory& listing, const std::string& host_name) {
    const std::size_t found = listing.FindHostName(host_name);
    if (found == HostDirectory::kNone) return;
    const auto at = static_cast<std::uint32_t>(found);
    listing.names_.erase(listing.names_.begin() + at);
    for (std::vector<std::uint32_t>* index : {&listing.by_long_name_, &listing.by_short_name_}) {
      std::erase(*index, at);
      for (std::uint32_t& position : *index)
        if (position > at) --position;
    }
  }

 private:
  // The DOS form of a host name; false for a name too long for DOS.
  static bool Convert(std::string host_name, HostDirectory::Name& name, bool& exact_short) {
    bool exact = true, too_long = false;
    const ShortText long_name = IsPlainAscii(host_name)
                                    ? ShortText::FromBytes(host_name)
                                    : ConvertHostName(host_name, exact, too_long);
    if (too_long) return false;
    exact_short = exact && IsAsciiOnly(long_name) && IsShortName(long_name);
    name.long_name = long_name.Bytes();
    if (name.long_name == host_name) name.long_name.clear();
    name.host_name = std::move(host_name);
    return true;
  }
};

HostEntry HostDirectory::Entry(std::size_t index) const {
  const Name& name = names_[index];
  return HostEntry{name.host_name, ShortText::FromBytes(LongName(index)),
                   ShortText::FromBytes(name.short_name)};
}

std::pair<std::size_t, std::size_t> HostDirectory::LongNameRange(const ShortText& name) const {
  const std::string_view wanted = name.View();
  const auto first = std::lower_bound(
      by_long_name_.begin(), by_long_name_.end(), wanted,
      [&](std::uint32_t a, std::string_view b) { return CompareFolded(LongName(a), b) < 0; });
  const auto last = std::upper_bound(
      first, by_long_name_.end(), wanted,
      [&](std::string_view a, std::uint32_t b) { return CompareFolded(a, LongName(b)) < 0; });
  return {static_cast<std::size_t>(first - by_long_name_.begin()),
          static_cast<std::size_t>(last - by_long_name_.begin())};
}

std::size_t HostDirectory::FindShortName(const ShortText& name) const {
  const std::string upper = DosUpper(name).Bytes();
  const auto found = std::lower_bound(
      by_short_name_.begin(), by_short_name_.end(), upper,
      [&](std::uint32_t a, const std::string& b) { return names_[a].short_name < b; });
  return found != by_short_name_.end() && names_[*found].short_name == upper ? *found : kNone;
}

std::size_t HostDirectory::Find(const ShortText& name) const {
  const auto [first, last] = LongNameRange(name);
  return first != last ? by_long_name_[first] : FindShortName(name);
}

std::vector<std::size_t> HostDirectory::FindAll(const ShortText& name) const {
  const auto [first, last] = LongNameRange(name);
  std::vector<std::size_t> found(by_long_name_.begin() + static_cast<std::ptrdiff_t>(first),
                                 by_long_name_.begin() + static_cast<std::ptrdiff_t>(last));
  const std::size_t by_short = FindShortName(name);
  if (by_short != kNone && std::find(found.begin(), found.end(), by_short) == found.end())
    found.push_back(by_short);
  std::sort(found.begin(), found.end());
  return found;
}

std::size_t HostDirectory::FindHostName(const std::string& host_name) const {
  const auto found =
      std::lower_bound(names_.begin(), names_.end(), host_name,
                       [](const Name& a, const std::string& b) { return a.host_name < b; });
  if (found == names_.end() || found->host_name != host_name) return kNone;
  return static_cast<std::size_t>(found - names_.begin());
}

bool PlainNameAbsent(const std::string& host_directory, const ShortText& name) {
  if (!IsShortName(name) || name.Find('~') > 0) return false;
  const bool kept =
      std::any_of(Listings().listings.begin(), Listings().listings.end(),
                  [&](const CachedListing& c) { return c.host_directory == host_directory; });
  if (kept) return false;
  DIR* dir = opendir(host_directory.c_str());
  if (dir == nullptr) return false;
  bool absent = true;
  const std::string_view wanted = name.View();
  while (const dirent* entry = readdir(dir)) {
    const std::string_view host_name = entry->d_name;
    // A name converts to at most as many characters as it has bytes, and an ASCII one to
    // itself: most names are told apart without converting them.
    if (host_name.size() < wanted.size()) continue;
    const bool ascii = std::all_of(host_name.begin(), host_name.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 128; });
    if (ascii && host_name.size() != wanted.size()) continue;
    bool exact = true, too_long = false;
    const ShortText long_name = IsPlainAscii(std::string(host_name))
                                    ? ShortText::FromBytes(host_name)
                                    : ConvertHostName(std::string(host_name), exact, too_long);
    if (!too_long && CompareFolded(long_name.View(), wanted) == 0) {
      absent = false;
      break;
    }
  }
  closedir(dir);
  return absent;
}

std::shared_ptr<const HostDirectory> ReadHostDirectory(const std::string& host_directory) {
  auto cached =
      std::find_if(Listings().listings.begin(), Listings().listings.end(),
                   [&](const CachedListing& c) { return c.host_directory == host_directory; });
  struct stat now {};
  if (stat(host_directory.c_str(), &now) == 0 && S_ISDIR(now.st_mode) &&
      cached != Listings().listings.end() && cached->settled &&
      SameStamp(cached->stamp, StampOf(now))) {
    cached->last_use = ++Listings().uses;
    return cached->listing;
  }

  DIR* dir = opendir(host_directory.c_str());
  if (dir == nullptr) {
    if (cached != Listings().listings.end()) Listings().listings.erase(cached);
    return nullptr;
  }
  // The stamp is taken before the names are read: a change made meanwhile shows at the next look.
  timespec read_at{};
  clock_gettime(CLOCK_REALTIME, &read_at);
  struct stat at_read {};
  fstat(dirfd(dir), &at_read);
  std::vector<std::string> host_names;
  NameSum sum;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    host_names.emplace_back(name);
    sum.Add(name);
  }
  closedir(dir);

  if (cached == Listings().listings.end()) {
    if (Listings().listings.size() >= kCachedListings) ForgetLeastUsed();
    CachedListing fresh;
    fresh.host_directory = host_directory;
    cached = Listings().listings.insert(Listings().listings.end(), std::move(fresh));
  }
  // The same names in the same directory: the listing stands (only the times moved on).
  const bool same_names = cached->listing != nullptr && cached->sum == sum &&
                          cached->stamp.device == at_read.st_dev &&
                          cached->stamp.inode == at_read.st_ino;
  if (!same_names) {
    cached->listing =
        HostDirectoryReader::Build(DirectoryIdentity{at_read.st_dev, at_read.st_ino}, host_names);
    cached->sum = sum;
  }
  cached->stamp = StampOf(at_read);
  cached->settled = Settled(cached->stamp, read_at);
  cached->last_use = ++Listings().uses;
  std::shared_ptr<const HostDirectory> listing = cached->listing;
  while (Listings().listings.size() > 1 && CachedNames() > kCachedNames) ForgetLeastUsed();
  return listing;
}

void HostEntryChanged(const std::string& host_path) {
  const std::size_t slash = host_path.rfind('/');
  if (slash == std::string::npos) return;
  const std::string directory = slash == 0 ? "/" : host_path.substr(0, slash);
  const std::string name = host_path.substr(slash + 1);
  struct stat st {
  }, entry{};
  if (stat(directory.c_str(), &st) != 0) {
    std::erase_if(Listings().listings,
                  [&](const CachedListing& c) { return c.host_directory == directory; });
    return;
  }
  const bool present = lstat(host_path.c_str(), &entry) == 0;
  for (CachedListing& c : Listings().listings) {
    if (c.host_directory != directory &&
        !(c.stamp.device == st.st_dev && c.stamp.inode == st.st_ino))
      continue;
    // The names are read again at the next look all the same: the sum tells then whether the
    // host changed anything more meanwhile.
    c.stamp = StampOf(st);
    c.settled = false;
    if (c.listing.use_count() > 1) c.listing = std::make_shared<HostDirectory>(*c.listing);
    const DirectoryIdentity identity{c.stamp.device, c.stamp.inode};
    if (present && c.listing->FindHostName(name) == HostDirectory::kNone) {
      HostDirectoryReader::Insert(*c.listing, identity, name);
      c.sum.Add(name);
    } else if (!present && c.listing->FindHostName(name) != HostDirectory::kNone) {
      HostDirectoryReader::Remove(*c.listing, name);
      c.sum.Remove(name);
    }
  }
}

bool ListHostDirectory(const std::string& host_directory, std::vector<HostEntry>& entries) {
  entries.clear();
  const std::shared_ptr<const HostDirectory> listing = ReadHostDirectory(host_directory);
  if (listing == nullptr) return false;
  entries.reserve(listing->Size());
  for (std::size_t i = 0; i < listing->Size(); ++i) entries.push_back(listing->Entry(i));
  return true;
}

const HostEntry* FindHostEntry(const std::vector<HostEntry>& entries, const ShortText& name) {
  const ShortText upper = DosUpper(name);
  for (const HostEntry& entry : entries)
    if (DosUpper(entry.long_name) == upper) return &entry;
  for (const HostEntry& entry : entries)
    if (entry.short_name == upper) return &entry;
  return nullptr;
}

void PackDosDateTime(std::int64_t unix_seconds, std::uint16_t& dos_date, std::uint16_t& dos_time) {
  const auto t = static_cast<std::time_t>(unix_seconds);
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr || local.tm_year < 80) {
    dos_date = 0x21;
    dos_time = 0;
    return;
  }
  if (local.tm_year > 207) {
    dos_date = static_cast<std::uint16_t>((127 << 9) | (12 << 5) | 31);
    dos_time = static_cast<std::uint16_t>((23 << 11) | (59 << 5) | 29);
    return;
  }
  dos_date = static_cast<std::uint16_t>(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) |
                                        local.tm_mday);
  dos_time = static_cast<std::uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) |
                                        (std::min(local.tm_sec, 59) / 2));
}

HostFileInfo StatHostPath(const std::string& host_path) {
  HostFileInfo info;
  struct stat st {};
  if (stat(host_path.c_str(), &st) != 0) return info;
  info.exists = true;
  info.directory = S_ISDIR(st.st_mode);
  info.writable = access(host_path.c_str(), W_OK) == 0;
  info.size = info.directory ? 0 : static_cast<std::uint32_t>(st.st_size);
  PackDosDateTime(st.st_mtime, info.dos_date, info.dos_time);
  return info;
}

}  // namespace talmor::pc
