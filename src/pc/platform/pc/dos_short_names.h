// The short (8.3) names given to host names during a run, directory by directory. A host name
// that already is a valid short name keeps it (upper case); any other gets an alias such as
// LONGFI~1.TXT. Once given, a short name stays with its host name until the next boot, and is
// never given to another host name, whatever comes and goes beside it, as a file system that
// stores its aliases keeps them.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace talmor::pc {

// A directory by its identity on the host, so that every path leading to it shares its names.
struct DirectoryIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const DirectoryIdentity&) const = default;
};

// One host name of a listing waiting for its short name.
struct NameRequest {
  const std::string* host_name = nullptr;
  std::string_view long_name;  // in code page 437
  bool exact_short = false;    // the long name came over unchanged and is a valid short name
  std::string short_name;      // filled: upper case 8.3 bytes
};

// Fills the short names of a directory's listing, in the listing's order: the names given
// before are kept; new real short names are claimed first (a second host name with the same
// upper case form, which the host tells apart and DOS does not, gets an alias), then the aliases
// of the other new names, LONGFI~1, ~2 ..., each taking the first free number of its form. The
// work is linear in the count of names: the next number of each form is remembered.
void GiveShortNames(const DirectoryIdentity& directory, std::vector<NameRequest>& names);

}  // namespace talmor::pc
