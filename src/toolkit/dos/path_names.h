// The parts of a DOS path name and its shortened display form: pure text rules, no disk access.
#pragma once

#include "base/short_text.h"

namespace talmor {

struct PathParts {
  ShortText directory;  // up to and including the last backslash or colon ("C:\DIR\", "A:")
  ShortText name;       // without its extension ("A.B" of "A.B.C"); ".PROFILE" keeps its point
  ShortText extension;  // the last point and what follows (".C"); never a lone point
};

// Splits a path into directory, name and extension. A name that starts with a point has no
// extension, and points at the end of a name are dropped ("FILE." is "FILE"; "." and ".." give
// an empty name).
PathParts SplitPath(const ShortText& path);

// The name followed by the extension, cut to 12 characters; `directory` receives the rest.
ShortText FileNameOf(const ShortText& path, ShortText& directory);
ShortText FileNameOf(const ShortText& path);

// The path cut to at most `width` characters for display: its head up to the first backslash,
// "..." and as much of its end as fits ("C:\...\PATH\FILE.TXT" for width 20).
ShortText ShortenPathForDisplay(const ShortText& path, int width);

}  // namespace talmor
