/*
 * Environment variables are put into the machine's config, the machine is booted with them, and
 * the lookups built on them are checked: single values, PATH split into entries, and programs
 * searched along it. A change to config_ counts only after the next Boot, so each case boots
 * again.
 */
#include "dos/environment.h"

#include <gtest/gtest.h>

#include "dos/confined_drives.h"

namespace talmor {
namespace {

class EnvironmentTest : public testing::ConfinedDrives {
 protected:
  void BootWithPath(const std::string& path) {
    config_.environment["PATH"] = path;
    Boot();
  }
  // PathList fills a fixed-size list and returns how many entries count; the rest is cut off here
  // before comparing.
  std::vector<ShortText> Entries() {
    PathEntries list;
    const int count = PathList(list);
    return std::vector<ShortText>(list.begin(), list.begin() + count);
  }
};

TEST_F(EnvironmentTest, GetEnvironmentComparesTheNameUpperCased) {
  config_.environment["TMPDIR"] = "C:\\TMP";
  Boot();
  EXPECT_EQ(GetEnvironment("tmpdir"_t), "C:\\TMP"_t);
  EXPECT_EQ(GetEnvironment("TMPDIR"_t), "C:\\TMP"_t);
  EXPECT_EQ(GetEnvironment("TMP"_t), ""_t);
  EXPECT_EQ(GetEnvironment(""_t), ""_t);
}

// A semicolon at the front or in the middle leaves an empty entry, but one at the very end adds
// none.
TEST_F(EnvironmentTest, PathListKeepsEmptyStretches) {
  const struct {
    std::string path;
    std::vector<ShortText> entries;
  } cases[] = {
      {"C:\\DOS;;D:\\BIN", {"C:\\DOS"_t, ""_t, "D:\\BIN"_t}},
      {"C:\\DOS;", {"C:\\DOS"_t}},
      {";C:\\DOS", {""_t, "C:\\DOS"_t}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    BootWithPath(c.path);
    EXPECT_EQ(Entries(), c.entries);
  }
}

TEST_F(EnvironmentTest, PathListTakesAtMost79Entries) {
  std::string path;
  // The letters repeat every 26 entries, so entry 25 is Z and entry 78, the last kept, is A again
  // (78 = 3 * 26).
  for (int i = 0; i < 100; ++i) path += std::string(1, static_cast<char>('A' + i % 26)) + ";";
  BootWithPath(path);
  const std::vector<ShortText> entries = Entries();
  ASSERT_EQ(entries.size(), 79u);
  EXPECT_EQ(entries[25], "Z"_t);
  EXPECT_EQ(entries[78], "A"_t);
}

TEST_F(EnvironmentTest, FindProgramLooksAlongThePath) {
  WriteFile('C', "TOOL.EXE");
  WriteFile('D', "BIN/TOOL.EXE");
  WriteFile('D', "BIN/ONLY.EXE");
  WriteFile('C', "WORK/HERE.EXE");
  config_.write_protected_host_paths = {Host('D', "BIN/ONLY.EXE").string()};
  // Drive C already exists, so this only changes its current directory to WORK, where HERE.EXE is
  // found without the path.
  AddDrive('C', "WORK");
  BootWithPath("C:\\NONE;;D:\\BIN");
  const struct {
    ShortText name, found;
  } cases[] = {
      {"HERE.EXE"_t, "HERE.EXE"_t},                    // found as given
      {"TOOL.EXE"_t, "\\TOOL.EXE"_t},                  // the empty entry: the current drive's root
      {"X:\\ANY\\ONLY.EXE"_t, "D:\\BIN\\ONLY.EXE"_t},  // installed, and the directory ignored
      {"NOWHERE.EXE"_t, "NOWHERE.EXE"_t},
      {""_t, ""_t},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name.ToUtf8());
    EXPECT_EQ(FindProgram(c.name), c.found);
  }
}

}  // namespace
}  // namespace talmor
