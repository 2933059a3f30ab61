// Host directories as DOS sees them: every entry gets its long name (the host name in code page
// 437) and a short 8.3 name (dos_short_names.h). Aliases are made in the byte order of the host
// names, after the real short names have been claimed, so the same directory always gives the
// same aliases and an alias never hides a real name.
//
// A directory is read once and its listing kept while it does not change, so that a search or a
// path costs no more than the entries it looks at. What the kernel itself creates or removes is
// put into the listing at once. A directory that shows another identity, modification time,
// change time or size is read again, so a file made on the host behind the program's back is
// found at the next look. Those times only tell apart changes a tick of the host's clock apart:
// while they are recent (20 ms, or 2 s on a file system that keeps whole seconds) the names are
// read again at every look, and the listing is rebuilt only when they differ from its own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/short_text.h"

namespace talmor::pc {

struct HostEntry {
  std::string host_name;  // the name on the host, as bytes
  ShortText long_name;    // in code page 437; characters it lacks or DOS forbids become '_'
  ShortText short_name;   // upper case 8.3 name
};

// The entries of one host directory other than "." and "..", in byte order of their host names.
// Names too long for a DOS name are left out. Held compactly: a directory may hold a great many.
class HostDirectory {
 public:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  std::size_t Size() const { return names_.size(); }
  HostEntry Entry(std::size_t index) const;
  const std::string& HostName(std::size_t index) const { return names_[index].host_name; }

  // The entry a DOS component names: the first with that long name, else the one with that
  // short name, case ignored. kNone when none does.
  std::size_t Find(const ShortText& name) const;
  // Every entry whose long name or short name is the name, case ignored, in listing order.
  std::vector<std::size_t> FindAll(const ShortText& name) const;
  // The entry of that host name, kNone when there is none.
  std::size_t FindHostName(const std::string& host_name) const;

 private:
  friend class HostDirectoryReader;
  struct Name {
    std::string host_name;
    std::string long_name;  // empty when it is the host name itself
    std::string short_name;
  };
  const std::string& LongName(std::size_t index) const {
    return names_[index].long_name.empty() ? names_[index].host_name : names_[index].long_name;
  }
  // Positions in by_long_name_ of the entries of that long name.
  std::pair<std::size_t, std::size_t> LongNameRange(const ShortText& name) const;
  std::size_t FindShortName(const ShortText& name) const;
  std::vector<Name> names_;
  std::vector<std::uint32_t> by_long_name_;   // positions ordered by long name, case ignored
  std::vector<std::uint32_t> by_short_name_;  // positions ordered by short name
};

// The listing of a host directory, read again only when it changed. Null when the directory
// cannot be read.
std::shared_ptr<const HostDirectory> ReadHostDirectory(const std::string& host_directory);

// Whether a plain short name (8.3, without '~') is certainly not in a host directory, told
// without building the directory's listing when none is kept. Such a name can only be an
// entry's own name, case ignored (the aliases the kernel gives hold a '~'), so one pass over the
// host names settles it: a look for one file along the search path then costs no listing of
// each directory on it. False when the name may be there, when the directory cannot be read,
// or when its listing is kept (a look in it is as cheap).
bool PlainNameAbsent(const std::string& host_directory, const ShortText& name);

// Kernel: an entry was created or removed at this host path; its directory is read again at the
// next look.
void HostEntryChanged(const std::string& host_path);

// The entries of a host directory as a list. False when the directory cannot be read.
bool ListHostDirectory(const std::string& host_directory, std::vector<HostEntry>& entries);

// The entry a DOS component names in a list: its long name or its short name, case ignored.
// Null when none does.
const HostEntry* FindHostEntry(const std::vector<HostEntry>& entries, const ShortText& name);

// What DOS shows of a host file or directory (links followed).
struct HostFileInfo {
  bool exists = false;
  bool directory = false;
  bool writable = true;           // the user may write it (access W_OK)
  std::uint32_t size = 0;         // low 32 bits
  std::uint16_t dos_time = 0;     // last write, packed DOS form
  std::uint16_t dos_date = 0x21;  // 1980-01-01
};
HostFileInfo StatHostPath(const std::string& host_path);

// The packed DOS date and time of a host time (local time; clamped to 1980..2107).
void PackDosDateTime(std::int64_t unix_seconds, std::uint16_t& dos_date, std::uint16_t& dos_time);

// Host name <-> code page 437.
ShortText HostNameToDos(const std::string& host_name);
std::string DosNameToHost(const ShortText& dos_name);

}  // namespace talmor::pc
