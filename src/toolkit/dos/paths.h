// Working with DOS paths (D:\DIR\NAME.EXT, the drive optional): classifying what a path points
// to, validating a name before it is created, making paths absolute or resolving "." and "..",
// and reading the current drive and directory.
#pragma once

#include <cstdint>

#include "base/short_text.h"

namespace talmor {

// What ClassifyPath finds (and, loosely, what CheckPathName answers).
enum PathKind : int {
  kPathMissing = 0,
  kPathDirectory = 1,
  kPathFileOrPattern = 2,
};

// A path holding ? or * is a pattern: kPathFileOrPattern without any disk access. Otherwise the
// directory search looks for it (one final backslash ignored); a volume label counts as missing.
// The root of an existing drive ("C:\", "C:", "\") is a directory.
PathKind ClassifyPath(const ShortText& path);

// For a path the user is about to create: the kind when it exists; otherwise 0, except in the
// DOS box of the NT family without long names, where a path breaking the 8.3 limits (a name
// over 8 characters, an extension over 3, the whole over 67) gives 1.
int CheckPathName(const ShortText& path);

// The path made absolute by the short-name rules, from the current drive and directories, and
// upper-cased; "." and ".." components other than a leading drive-relative one stay.
ShortText ExpandPath(const ShortText& path);

// The absolute, resolved, upper-case path: through the long-name services when they are
// available (the short form, substituted drives kept), else by ExpandPath with "." and ".."
// resolved. A directory ends with a backslash, a file or pattern does not.
ShortText NormalisePath(const ShortText& path);

// The current drive's letter, A..Z.
char CurrentDriveLetter();

// The current directory of a drive, without drive and leading backslash ("" for the root and
// for a drive the system refuses). "0" names the current drive, otherwise the first character.
ShortText CurrentDirectory(const ShortText& drive);

// Drive numbers: 0 the current drive, 1 = A .. 26 = Z.
bool DriveExists(int drive);
bool DriveLetterExists(char letter);

}  // namespace talmor
