/*
 * Classifies, checks and normalises DOS paths. NormalisePath first tries the long-name service; if
 * that is absent or refuses, ExpandPath makes the path absolute and NormalisePath then resolves
 * the point components. Both ways end in ApplySeparatorRule, which asks ClassifyPath what the path
 * points to, so the result depends on the disk as well as on the text. The current drive and
 * directory are read from DOS on each call and not kept here.
 */
#include "dos/paths.h"

#include "dos/console_services.h"
#include "dos/directory_search.h"
#include "dos/disks.h"
#include "dos/path_forms.h"
#include "dos/path_names.h"
#include "dos/path_text.h"
#include "dos/system_inspection.h"
#include "platform/pc/dos_drives.h"
#include "text/letter_case.h"
#include "text/text_parts.h"

namespace talmor {

namespace {

// The text must not be empty, or the new length would be -1; the callers test for that first.
void DropLast(ShortText& text) {
  text.SetLength(text.Length() - 1);
}

int DriveNumberOf(std::uint8_t letter) {
  const std::uint8_t upper = UpperCase(ShortText::Of(letter)).AtIndex(0);
  // 'c' gives 3. A character that is no letter gives -1 and not 0, because 0 stands for the
  // current drive.
  return upper >= 'A' && upper <= 'Z' ? upper - 'A' + 1 : -1;
}

// "X:", or the empty text left of "\", after the final backslash was taken off.
bool IsRoot(const ShortText& trimmed, const ShortText& original) {
  if (trimmed.Length() == 2 && trimmed.AtPosition(2) == ':') return true;
  return trimmed.Empty() && original == "\\"_t;
}

}  // namespace

PathKind ClassifyPath(const ShortText& path) {
  if (HasWildcard(path)) return kPathFileOrPattern;
  ShortText asked = path;
  if (EndsWith(asked, '\\')) DropLast(asked);
  if (IsRoot(asked, path)) {
    // The search never finds a root itself, yet it is a directory whenever the drive exists.
    const int drive = asked.Empty() ? 0 : DriveNumberOf(asked.AtIndex(0));
    // "\" asks about drive 0, the current one; "1:" has the number -1 and is missing without
    // DriveExists being called.
    return drive >= 0 && DriveExists(drive) ? kPathDirectory : kPathMissing;
  }

  DirEntry entry;
  SearchResult found;
  if (LongNamesAvailable()) {
    found = LfnFindFirst(asked, kAttrAnyEntry, entry);
    // Only the first match matters, so the long-name search handle is given back at once.
    if (found.error == 0) CloseSearch(found.handle);
  } else {
    found = FindFirstEntry(asked, kAttrAnyEntry, entry);
  }
  if (found.error != 0) return kPathMissing;
  if (entry.attributes & kAttrVolumeLabel) return kPathMissing;
  return (entry.attributes & kAttrDirectory) ? kPathDirectory : kPathFileOrPattern;
}

int CheckPathName(const ShortText& path) {
  if (path.Empty()) return kPathMissing;
  const PathKind kind = ClassifyPath(path);
  if (kind != kPathMissing) return kind;
  if (LongNamesAvailable() || !IsNtFamily()) return 0;

  for (const ShortText& bad :
       {"\\\\"_t, "::"_t, "?"_t, "*"_t, "/"_t, ","_t, ";"_t, "\""_t, "<"_t, ">"_t, "|"_t})
    if (path.Find(bad) > 0) return 0;
  if (path.Find(":\\"_t, 3) > 0) return 0;

  ShortText rest = path;
  if (EndsWithSeparator(rest)) DropLast(rest);
  if (rest.Length() > 67) return 1;
  // The added backslash gives a bare name a separator too, so the loop checks it at least once.
  // Each turn then tests the last component and drops it with its separator: "\DIR\LONGNAME1.TXT"
  // fails at once, since "LONGNAME1" has 9 characters.
  rest.Insert("\\"_t, 1);
  while (rest.Find(':') > 0 || rest.Find('\\') > 0) {
    const PathParts parts = SplitPath(rest);
    // The extension includes its point, so 4 here means three characters.
    if (parts.name.Length() > 8 || parts.extension.Length() > 4) return 1;
    rest = parts.directory;
    if (!rest.Empty()) DropLast(rest);
  }
  return 0;
}

ShortText ExpandPath(const ShortText& path) {
  ShortText p = path;
  if (p.AtPosition(2) != ':') {
    ShortText prefix = ShortText::Of(static_cast<std::uint8_t>(CurrentDriveLetter())) + ":"_t;
    if (p.AtPosition(1) != '\\') {
      const ShortText current = CurrentDirectory("0"_t);
      // With WORK current on C:, "A.TXT" becomes "C:\WORK\A.TXT", while "\A.TXT" skips this block
      // and becomes "C:\A.TXT".
      if (!current.Empty()) prefix += "\\"_t + current;
      if (p != "."_t) prefix += "\\"_t;
    }
    p = prefix + p;
  }

  // "C:.\A.TXT" becomes "C:A.TXT", which the last step below completes from the drive's current
  // directory.
  if (p.Sub(2, 3) == ":.\\"_t) p = p.Sub(1, 1) + ":"_t + p.Sub(5, ShortText::kMaxLength);

  if (p.Sub(2, ShortText::kMaxLength) == ":.."_t || p.Sub(2, 4) == ":..\\"_t) {
    // The parent of the drive's current directory.
    const ShortText drive = p.Sub(1, 1);
    // With "WORK\SUB" current on C:, "C:..\A.TXT" shortens "C:\WORK\SUB" to "C:\WORK" and ends as
    // "C:\WORK\A.TXT". The length limits keep the root "C:\" whole.
    ShortText parent = drive + ":\\"_t + CurrentDirectory(drive);
    while (!EndsWithSeparator(parent) && parent.Length() >= 4) DropLast(parent);
    if (parent.Length() > 3 && EndsWith(parent, '\\')) DropLast(parent);
    if (p.Length() > 4 && p.AtPosition(5) != '\\' && !EndsWith(parent, '\\')) parent += "\\"_t;
    p = parent + p.Sub(5, ShortText::kMaxLength);
  }

  if (p.AtPosition(2) == ':' && p.AtPosition(3) != '\\') {
    // Relative to that drive's current directory.
    const ShortText drive = p.Sub(1, 1);
    ShortText absolute = drive + ":\\"_t + CurrentDirectory(drive);
    const ShortText rest = p.Sub(3, ShortText::kMaxLength);
    if (rest.AtPosition(1) != '\\' && !EndsWith(absolute, '\\')) absolute += "\\"_t;
    p = absolute + rest;
  }

  // Joining a root and a rest that starts with a backslash can double it, as in "C:\\A.TXT"; this
  // makes it single again.
  return UpperCase(ReplaceAll(p, "\\\\"_t, "\\"_t));
}

namespace {

// A directory ends with a backslash, a file or pattern does not; a missing path stays as it is.
ShortText ApplySeparatorRule(ShortText path) {
  switch (ClassifyPath(path)) {
    case kPathDirectory:
      if (!EndsWith(path, '\\')) path += "\\"_t;
      break;
    case kPathFileOrPattern:
      if (EndsWith(path, '\\')) DropLast(path);
      break;
    case kPathMissing:
      break;
  }
  return path;
}

// The long-name way: the system's short form, also for a path whose last part does not exist
// yet. False when the system refused it.
bool NormaliseThroughLongNames(const ShortText& path, ShortText& result) {
  const bool ended_with_separator = EndsWithSeparator(path);
  PathAnswer answer = LfnPathForm(path, kShortForm, KeepSubstLetter);
  // DOS codes 2 and 3 mean file or path not found. For a new "C:\WORK\NEW.TXT" only "C:\WORK\" is
  // asked again, and "NEW.TXT" is joined on without being shortened.
  if (answer.error == 2 || answer.error == 3) {
    const PathParts parts = SplitPath(path);
    answer = LfnPathForm(parts.directory, kShortForm, KeepSubstLetter);
    if (answer.error == 0) {
      const bool no_name = parts.name.Empty() && parts.extension.Empty();
      if (!EndsWithSeparator(answer.path) && !no_name) answer.path += "\\"_t;
      answer.path += parts.name + parts.extension;
    }
  }
  if (answer.error != 0) return false;
  result = answer.path;
  // ApplySeparatorRule leaves a missing path alone, so its closing separator has to be restored
  // here.
  if (ended_with_separator && !EndsWithSeparator(result)) result += "\\"_t;
  result = UpperCase(ApplySeparatorRule(result));
  return true;
}

}  // namespace

ShortText NormalisePath(const ShortText& path) {
  ShortText p = path;
  if (p.AtPosition(1) == '+') p.Delete(1, 1);

  ShortText result;
  if (LongNamesAvailable() && NormaliseThroughLongNames(p, result)) return result;

  p = ExpandPath(p);
  bool added_backslash = false;
  // The closing backslash lets a final ".." match "\..\" in the loop. It is taken off again below
  // unless the path ended in a point: "C:\A\.." names a directory and keeps it.
  if (!EndsWith(p, '\\')) {
    added_backslash = !EndsWith(p, '.');
    p += "\\"_t;
  }

  // Parent references, left to right; the parent of the root is the root.
  for (int at = p.Find("\\..\\"_t); at > 0; at = p.Find("\\..\\"_t)) {
    const ShortText after = p.Sub(at + 4, ShortText::kMaxLength);
    if (at == 3) {
      p = p.Sub(1, 2) + "\\"_t + after;
      continue;
    }
    // "C:\A\B\..\X.TXT\" has its match at 7: "C:\A\B" is cut back to "C:\A\" and the rest joined
    // on, giving "C:\A\X.TXT\".
    ShortText before = p.Sub(1, at - 1);
    // A "." just before the ".." is no directory level. Without this, "C:\A\.\..\" would lose only
    // the point and stay in A.
    if (before.Sub(before.Length() - 1, 2) == "\\."_t) before.SetLength(before.Length() - 2);
    while (!EndsWithSeparator(before) && before.Length() >= 4) DropLast(before);
    p = before + after;
  }

  // ".\" components after the drive's root.
  const ShortText head = p.Sub(1, 3);
  p = head + ReplaceAll(p.Sub(4, ShortText::kMaxLength), ".\\"_t, ""_t);

  if (added_backslash && EndsWith(p, '\\')) DropLast(p);
  return UpperCase(ApplySeparatorRule(p));
}

char CurrentDriveLetter() {
  // DOS counts from 0 = A here, so 2 gives 'C'; the drive numbers used elsewhere start at 1 = A.
  return static_cast<char>('A' + pc::DosGetCurrentDrive() % 26);
}

ShortText CurrentDirectory(const ShortText& drive) {
  int number = 0;
  if (drive != "0"_t) {
    number = DriveNumberOf(drive.AtPosition(1));
    if (number < 0) return ShortText();
  }
  ShortText directory;
  // A refusal looks the same as the root to the caller, so ExpandPath then builds the path from
  // the root.
  if (pc::DosGetCurrentDirectory(static_cast<std::uint8_t>(number), directory) != 0)
    return ShortText();
  return directory;
}

bool DriveExists(int drive) {
  return DiskSize(drive) != -1;
}

bool DriveLetterExists(char letter) {
  const int number = DriveNumberOf(static_cast<std::uint8_t>(letter));
  // Stops the -1 of a character that is no letter before it reaches DriveExists.
  return number > 0 && DriveExists(number);
}

}  // namespace talmor
