// DOS path resolution: a DOS path (drive letter, '\' or '/', ".", "..", names in short or long
// form) becomes the host path it names, walking the drive's host directories component by
// component. "." and ".." are resolved on the DOS path itself, so nothing climbs above a drive's
// root; each component found on the host is checked against the drive's jail, so no link leads
// out of a confined drive. Also the truename service (60h), which gives the canonical form.
#pragma once

#include <string>
#include <vector>

#include "base/short_text.h"
#include "platform/pc/dos_kernel.h"

namespace talmor::pc {

// The short-name services cut missing names to 8.3; the long-name services keep them whole.
enum class NameForm { kShort, kLong };

// Longest fully qualified paths: 127 characters in short form, 255 in long form.
inline constexpr int kMaxShortPath = 127;
inline constexpr int kMaxLongPath = 255;

struct ResolvedPath {
  char drive = 'C';  // the drive as given (a substituted drive keeps its letter)
  // Each component: the short name (an existing entry's, or the cut form of a missing one, upper
  // case) and the long name (an existing entry's host name, or the name as given).
  std::vector<ShortText> short_names;
  std::vector<ShortText> long_names;
  // The same path on the drive that really holds it (differs only for a substituted drive).
  char true_drive = 'C';
  std::vector<ShortText> true_short_prefix;
  std::vector<ShortText> true_long_prefix;
  // For a missing component: its parent's path and the given name. Always empty on the system
  // drive, which has no host directory (a host call with it fails: nothing there reaches the host).
  std::string host_path;
  bool system_drive = false;        // the path lies on the system drive (dos_system_drive.h)
  bool write_protected = false;     // ... or on another drive nothing may be written on
  bool exists = false;              // the whole path names an existing file or directory
  bool directory = false;           // ... and it is a directory (or the root)
  bool parent_exists = false;       // every component but the last names an existing directory
  bool forbidden = false;           // a component is a link leading out of the drive's jail
  bool wildcards = false;           // the last component is a pattern
  bool trailing_separator = false;  // the path ended with '\' or '/'

  bool IsRoot() const { return short_names.empty(); }
};

// Resolves a DOS path. Errors concern the syntax only: 2 for the empty path or a bad last name
// (a pattern, unless allowed), 3 for a drive that does not exist, a bad directory name or a path
// that grows past its longest form. Whether the path exists is told in the result.
DosError ResolveDosPath(const ShortText& path, NameForm form, bool allow_wildcards,
                        ResolvedPath& resolved);

// True when the host path is a symbolic link that leads out of the jail directory (or nowhere);
// never for an empty jail.
bool LinkLeavesJail(const std::string& jail, const std::string& host_path);

// Joins a host directory and a name.
std::string JoinHostPath(const std::string& directory, const std::string& name);

// "C:\DIR\FILE.TXT" of a resolved path; on a substituted drive the true drive's path unless
// keep_subst_letter.
ShortText ShortDosPath(const ResolvedPath& resolved, bool keep_subst_letter);
ShortText LongDosPath(const ResolvedPath& resolved, bool keep_subst_letter);

// 60h: the canonical form of a path: fully qualified, upper case, "." and ".." resolved,
// existing names in their short form, missing ones cut to 8.3 (they need not exist), a
// substituted drive replaced by the path it stands for. Errors 2 (empty) and 3 (no drive).
DosError DosTrueName(const ShortText& path, ShortText& true_name);

}  // namespace talmor::pc
