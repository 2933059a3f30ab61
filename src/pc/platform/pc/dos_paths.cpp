/*
 * Turns a DOS path into its drive, its short and long component names and the host path behind
 * them, and writes such a result back as DOS text. ResolveDosPath works in two passes: it first
 * settles the drive, the current directory, "." and ".." on the text alone, then walks the
 * components from the drive's root, looking one up only while its parent is an existing directory.
 * What a step finds is kept in ResolvedPath and decides the next. ShortDosPath and LongDosPath
 * need a ResolvedPath filled that way.
 */
#include "platform/pc/dos_paths.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>

#include "platform/pc/dos_directory.h"
#include "platform/pc/dos_drives.h"
#include "platform/pc/dos_names.h"
#include "platform/pc/dos_system_drive.h"

namespace talmor::pc {

namespace {

bool IsSeparator(std::uint8_t c) {
  return c == '\\' || c == '/';
}

// True when the host path, links followed, lies inside the jail directory.
bool InsideJail(const std::string& jail, const std::string& host_path) {
  char* real = realpath(host_path.c_str(), nullptr);
  if (real == nullptr) return false;  // a dangling link: refused too
  const std::string resolved(real);
  std::free(real);
  if (jail == "/" || resolved == jail) return true;
  // The character after the prefix must be a separator: with the jail /srv/dos, /srv/dosbox shares
  // the prefix but lies outside. The jail is compared as text, so it has to come with its own
  // links resolved and no closing slash.
  return resolved.size() > jail.size() && resolved.compare(0, jail.size(), jail) == 0 &&
         resolved[jail.size()] == '/';
}

// Counts what JoinDos would write, without building it: C:\GAMES\A.EXE is 3 + 5 + 1 + 5 = 14. The
// count of names runs on across both lists, so one separator also falls between the prefix and the
// names.
int JoinedLength(const std::vector<ShortText>& prefix, const std::vector<ShortText>& names) {
  int length = 3;  // "C:\"
  int count = 0;
  for (const auto* list : {&prefix, &names})
    for (const ShortText& name : *list) length += name.Length() + (count++ > 0 ? 1 : 0);
  return length;
}

ShortText JoinDos(char drive, const std::vector<ShortText>& prefix,
                  const std::vector<ShortText>& names) {
  ShortText path;
  path.Append(static_cast<std::uint8_t>(drive)).Append(':').Append('\\');
  int count = 0;
  for (const auto* list : {&prefix, &names})
    for (const ShortText& name : *list) {
      if (count++ > 0) path.Append('\\');
      path.Append(name);
    }
  return path;
}

// The system drive's root as a directory listing; its files have no host names.
const std::vector<HostEntry>& SystemDriveEntries() {
  static const std::vector<HostEntry> entries = [] {
    std::vector<HostEntry> list;
    for (const SystemFile& file : SystemFiles())
      list.push_back(HostEntry{std::string(), file.name, file.name});
    return list;
  }();
  return entries;
}

}  // namespace

// lstat looks at the link itself, where stat would look at its target. An empty jail, a missing
// path or one that is no link gives false.
bool LinkLeavesJail(const std::string& jail, const std::string& host_path) {
  struct stat link {};
  return !jail.empty() && lstat(host_path.c_str(), &link) == 0 && S_ISLNK(link.st_mode) &&
         !InsideJail(jail, host_path);
}

std::string JoinHostPath(const std::string& directory, const std::string& name) {
  return directory == "/" ? "/" + name : directory + "/" + name;
}

DosError ResolveDosPath(const ShortText& path, NameForm form, bool allow_wildcards,
                        ResolvedPath& resolved) {
  resolved = ResolvedPath();
  if (path.Empty()) return kDosFileNotFound;
  int start = 1;
  char letter = CurrentDriveLetter();
  if (path.Length() >= 2 && path.AtPosition(2) == ':') {
    letter = static_cast<char>(DosUpper(path.AtPosition(1)));
    start = 3;
  }
  const DosDrive* drive = FindDrive(letter);
  if (drive == nullptr) return kDosPathNotFound;
  const ShortText rest = path.Sub(start, ShortText::kMaxLength);
  if (rest.Length() >= 2 && IsSeparator(rest.AtIndex(0)) && IsSeparator(rest.AtIndex(1)))
    return kDosPathNotFound;  // a network name: no network here

  // The components, "." and ".." resolved on the DOS path (the parent of the root is the root).
  std::vector<ShortText> pieces;
  // Without a leading separator the path starts in the drive's current directory: with GAMES\OLD
  // current, ..\NEW drops OLD and gives GAMES\NEW, and a bare "C:" names the current directory
  // itself.
  if (rest.Empty() || !IsSeparator(rest.AtIndex(0))) pieces = drive->current;
  ShortText piece;
  const auto flush = [&] {
    if (piece == ShortText::FromBytes("..")) {
      if (!pieces.empty()) pieces.pop_back();
    } else if (!piece.Empty() && piece != ShortText::FromBytes(".")) {
      pieces.push_back(piece);
    }
    piece = ShortText();
  };
  for (int i = 0; i < rest.Length(); ++i) {
    if (IsSeparator(rest.AtIndex(i)))
      flush();
    else
      piece.Append(rest.AtIndex(i));
  }
  flush();
  resolved.trailing_separator = !rest.Empty() && IsSeparator(rest.AtIndex(rest.Length() - 1));

  resolved.drive = drive->letter;
  resolved.true_drive = drive->subst_of != 0 ? drive->subst_of : drive->letter;
  resolved.true_short_prefix = drive->subst_short_path;
  resolved.true_long_prefix = drive->subst_long_path;
  resolved.host_path = drive->root;
  resolved.system_drive = drive->system;
  resolved.write_protected = drive->write_protected;
  resolved.exists = true;
  resolved.directory = true;
  resolved.parent_exists = true;

  HostEntry host_entry;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const bool last = i + 1 == pieces.size();
    // A failure in the last component is a missing file (2), one further up a missing directory
    // (3).
    const DosError bad_name = last ? kDosFileNotFound : kDosPathNotFound;
    const ShortText& given = pieces[i];
    const bool pattern = HasWildcards(given);
    if (pattern && !(last && allow_wildcards)) return bad_name;
    ShortText long_name, cut;
    if (!CleanLongName(given, pattern, long_name)) return bad_name;
    const bool cut_ok = CutToShortName(given, pattern, cut);

    // Look the component up when its parent is an existing directory.
    const HostEntry* entry = nullptr;
    const bool parent_is_directory = resolved.exists && resolved.directory && !resolved.forbidden;
    if (last) resolved.parent_exists = parent_is_directory;
    if (parent_is_directory && !pattern && drive->system) {
      entry = FindHostEntry(SystemDriveEntries(), long_name);
      if (entry == nullptr && form == NameForm::kShort && cut_ok)
        entry = FindHostEntry(SystemDriveEntries(), cut);
    } else if (parent_is_directory && !pattern && !PlainNameAbsent(resolved.host_path, long_name)) {
      if (const auto listing = ReadHostDirectory(resolved.host_path)) {
        // The whole name is tried first; the short form then falls back to the cut one, so
        // longfilename.text also finds longfile.tex.
        std::size_t index = listing->Find(long_name);
        if (index == HostDirectory::kNone && form == NameForm::kShort && cut_ok)
          index = listing->Find(cut);
        if (index != HostDirectory::kNone) {
          // Copied, because the listing's scope ends with this block while entry is read after it.
          host_entry = listing->Entry(index);
          entry = &host_entry;
        }
      }
    }
    if (entry != nullptr && drive->system) {  // a file of the system drive's root
      resolved.short_names.push_back(entry->short_name);
      resolved.long_names.push_back(entry->long_name);
      resolved.directory = false;
      continue;
    }
    if (entry != nullptr) {
      const std::string host_path = JoinHostPath(resolved.host_path, entry->host_name);
      resolved.short_names.push_back(entry->short_name);
      resolved.long_names.push_back(entry->long_name);
      resolved.host_path = host_path;
      // Nothing later in the walk clears forbidden, so components below such a link are not looked
      // up, and stat is not called on the link.
      if (LinkLeavesJail(drive->jail, host_path)) resolved.forbidden = true;
      struct stat target {};
      resolved.exists = !resolved.forbidden && stat(host_path.c_str(), &target) == 0;
      resolved.directory = resolved.exists && S_ISDIR(target.st_mode);
      continue;
    }
    if (form == NameForm::kShort && !cut_ok) return bad_name;
    // Missing names and patterns arrive here and are kept, so a path can resolve without existing.
    // Letter.backup gets the short name LETTER.BAC and keeps its long name; later components are
    // still added, but no longer looked up.
    resolved.short_names.push_back(DosUpper(cut_ok ? cut : long_name));
    resolved.long_names.push_back(long_name);
    if (!drive->system)
      resolved.host_path = JoinHostPath(resolved.host_path,
                                        DosNameToHost(form == NameForm::kShort ? cut : long_name));
    resolved.exists = false;
    resolved.directory = false;
    resolved.wildcards = pattern;
  }

  const int length = form == NameForm::kShort
                         ? JoinedLength(resolved.true_short_prefix, resolved.short_names)
                         : JoinedLength(resolved.true_long_prefix, resolved.long_names);
  if (length > (form == NameForm::kShort ? kMaxShortPath : kMaxLongPath)) return kDosPathNotFound;
  // PATH_MAX counts the closing zero byte, so a path of exactly that length is already too long.
  if (resolved.host_path.size() >= PATH_MAX) return kDosPathNotFound;
  return kDosOk;
}

// With D: substituted for C:\GAMES, D:\A.EXE stays as it is when the letter is kept; otherwise the
// prefix is put in front and the answer is C:\GAMES\A.EXE.
ShortText ShortDosPath(const ResolvedPath& resolved, bool keep_subst_letter) {
  if (keep_subst_letter) return JoinDos(resolved.drive, {}, resolved.short_names);
  return JoinDos(resolved.true_drive, resolved.true_short_prefix, resolved.short_names);
}

ShortText LongDosPath(const ResolvedPath& resolved, bool keep_subst_letter) {
  if (keep_subst_letter) return JoinDos(resolved.drive, {}, resolved.long_names);
  return JoinDos(resolved.true_drive, resolved.true_long_prefix, resolved.long_names);
}

DosError DosTrueName(const ShortText& path, ShortText& true_name) {
  ResolvedPath resolved;
  // Wildcards pass in the last component and the names need not exist; true_name is written only
  // on success.
  const DosError error = ResolveDosPath(path, NameForm::kShort, true, resolved);
  if (error != kDosOk) return error;
  true_name = ShortDosPath(resolved, false);
  return kDosOk;
}

}  // namespace talmor::pc
