/*
 * Checks the path functions that work on text alone: splitting a path into directory, name and
 * extension, joining the last two again, and shortening a path to a given display width. No drive
 * is set up, so the paths need not exist anywhere. Each table row is a path with the exact result
 * expected.
 */
#include "dos/path_names.h"

#include <gtest/gtest.h>

namespace talmor {
namespace {

struct SplitCase {
  ShortText path, directory, name, extension;
};

TEST(SplitPath, SplitsIntoDirectoryNameAndExtension) {
  // The last point starts the extension, so A.B.C gives A.B and .C. A name that begins with a
  // point stays whole (.A.B has no extension), and points at the end are dropped, so the parts
  // joined do not always give the path back.
  const SplitCase cases[] = {
      {""_t, ""_t, ""_t, ""_t},
      {"C:"_t, "C:"_t, ""_t, ""_t},
      {"C:\\"_t, "C:\\"_t, ""_t, ""_t},
      {"FILE"_t, ""_t, "FILE"_t, ""_t},
      {"C:\\DIR\\FILE.TXT"_t, "C:\\DIR\\"_t, "FILE"_t, ".TXT"_t},
      {"A:FILE"_t, "A:"_t, "FILE"_t, ""_t},
      {"A.B.C"_t, ""_t, "A.B"_t, ".C"_t},
      {".PROFILE"_t, ""_t, ".PROFILE"_t, ""_t},
      {"\\X\\.A.B"_t, "\\X\\"_t, ".A.B"_t, ""_t},
      {"FILE."_t, ""_t, "FILE"_t, ""_t},
      {"A.."_t, ""_t, "A"_t, ""_t},
      {"C:\\DIR\\.."_t, "C:\\DIR\\"_t, ""_t, ""_t},
      {"."_t, ""_t, ""_t, ""_t},
      {"C:\\A.B\\NAME"_t, "C:\\A.B\\"_t, "NAME"_t, ""_t},
      {"C:\\WORK\\*.TXT"_t, "C:\\WORK\\"_t, "*"_t, ".TXT"_t},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.path.ToUtf8());
    const PathParts parts = SplitPath(c.path);
    EXPECT_EQ(parts.directory, c.directory);
    EXPECT_EQ(parts.name, c.name);
    EXPECT_EQ(parts.extension, c.extension);
  }
}

TEST(FileNameOf, JoinsNameAndExtensionCutAtTwelve) {
  ShortText directory;
  EXPECT_EQ(FileNameOf("C:\\DIR\\FILE.TXT"_t, directory), "FILE.TXT"_t);
  EXPECT_EQ(directory, "C:\\DIR\\"_t);
  // LONGERNAME and the point take 11 characters, which leaves room for one letter of the
  // extension.
  EXPECT_EQ(FileNameOf("C:\\LONGERNAME.TEXT"_t), "LONGERNAME.T"_t);
  EXPECT_EQ(FileNameOf("C:\\DIR\\"_t, directory), ""_t);
  EXPECT_EQ(directory, "C:\\DIR\\"_t);
}

struct ShortenCase {
  ShortText path;
  int width;
  ShortText expected;
};

TEST(ShortenPathForDisplay, KeepsHeadAndEnd) {
  const ShortenCase cases[] = {
      {"C:\\VERY\\LONG\\PATH\\FILE.TXT"_t, 20, "C:\\...\\PATH\\FILE.TXT"_t},
      {"C:\\VERY\\LONG\\PATH\\FILE.TXT"_t, 26, "C:\\VERY\\LONG\\PATH\\FILE.TXT"_t},
      {"C:\\VERY\\LONG\\PATH\\FILE.TXT"_t, 255, "C:\\VERY\\LONG\\PATH\\FILE.TXT"_t},
      {""_t, 0, ""_t},
      // Narrower than the head: the head, cut.
      {"SERVER\\SHARE\\FILE"_t, 4, "SERV"_t},
      // Room for the head and the marks only.
      {"C:\\VERY\\LONG"_t, 6, "C:\\..."_t},
      // Never wider than asked, even when the marks do not fit.
      {"C:\\VERY\\LONG"_t, 4, "C:\\."_t},
      {"C:\\VERY\\LONG"_t, 0, ""_t},
      // Without a backslash: two characters, the marks and the end.
      {"ABCDEFGHIJKLMNOP"_t, 10, "AB...LMNOP"_t},
      {"ABCDEFGHIJKLMNOP"_t, 5, "AB..."_t},
      {"ABCDEFGHIJKLMNOP"_t, 3, "AB."_t},
  };
  for (const ShortenCase& c : cases) {
    SCOPED_TRACE(c.path.ToUtf8() + " / " + std::to_string(c.width));
    const ShortText shortened = ShortenPathForDisplay(c.path, c.width);
    EXPECT_EQ(shortened, c.expected);
    EXPECT_LE(shortened.Length(), c.width);
  }
}

}  // namespace
}  // namespace talmor
