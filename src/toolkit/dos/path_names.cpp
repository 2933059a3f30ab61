/*
 * Cuts path texts apart at their last separator and last point, and shortens them for display.
 * FileNameOf builds on SplitPath, so it inherits its rules about points; the shortening works on
 * the raw text alone.
 */
#include "dos/path_names.h"

#include <algorithm>

namespace talmor {

namespace {

// 1-based position of the last character that is a backslash or a colon, 0 when none.
int LastSeparator(const ShortText& path) {
  for (int i = path.Length(); i >= 1; --i)
    if (path.AtPosition(i) == '\\' || path.AtPosition(i) == ':') return i;
  return 0;
}

}  // namespace

PathParts SplitPath(const ShortText& path) {
  PathParts parts;
  const int separator = LastSeparator(path);
  parts.directory = path.Sub(1, separator);
  parts.name = path.Sub(separator + 1, ShortText::kMaxLength);

  const int first_point = parts.name.Find('.');
  // Position 1 is excluded so that ".PROFILE" keeps its whole name. "A.B.C" has its first point at
  // 2 and its last at 4, which gives "A.B" and ".C".
  if (first_point > 1) {
    int last_point = parts.name.Length();
    while (parts.name.AtPosition(last_point) != '.') --last_point;
    parts.extension = parts.name.Sub(last_point, ShortText::kMaxLength);
    parts.name.SetLength(last_point - 1);
  }
  if (parts.extension == "."_t) parts.extension = ShortText();
  // Runs after the extension is off, so "A..B" ends as "A" and ".B": joining the parts need not
  // restore the input.
  int end = parts.name.Length();
  while (end > 0 && parts.name.AtPosition(end) == '.') --end;
  parts.name.SetLength(end);
  return parts;
}

ShortText FileNameOf(const ShortText& path, ShortText& directory) {
  const PathParts parts = SplitPath(path);
  directory = parts.directory;
  // The cut comes after the join, so a long name loses its extension first: "LONGFILENAME.TXT"
  // gives "LONGFILENAME".
  return (parts.name + parts.extension).Sub(1, 12);
}

ShortText FileNameOf(const ShortText& path) {
  ShortText directory;
  return FileNameOf(path, directory);
}

ShortText ShortenPathForDisplay(const ShortText& path, int width) {
  width = std::clamp(width, 0, static_cast<int>(ShortText::kMaxLength));
  if (path.Length() <= width) return path;

  ShortText shortened;
  const int first_backslash = path.Find('\\');
  if (first_backslash > 0) {
    const ShortText head = path.Sub(1, first_backslash);
    if (width < head.Length()) return head.Sub(1, width);
    // For width 20 and the head "C:\" this is 20 - 3 - 3 = 14 characters. The path is longer than
    // width, so the tail cannot overlap the head.
    const int tail = width - head.Length() - 3;
    shortened = head + "..."_t;
    if (tail >= 1) shortened += path.Sub(path.Length() - tail + 1, tail);
  } else {
    const int tail = width - 5;
    shortened = path.Sub(1, 2) + "..."_t;
    if (tail >= 1) shortened += path.Sub(path.Length() - tail + 1, tail);
  }
  // The marks alone can be wider than a very narrow width: the result never is.
  return shortened.Sub(1, width);
}

}  // namespace talmor
