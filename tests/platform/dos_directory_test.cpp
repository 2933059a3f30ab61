#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/dos_test_support.h"
#include "platform/pc/dos_file_system.h"
#include "platform/pc/dos_files.h"
#include "platform/pc/dos_search.h"

namespace talmor::testing {
namespace {

using namespace talmor::pc;

class DosDirectoryTest : public DosTest {
 protected:
  // Every "long/SHORT" pair the long-name search finds in a directory.
  std::vector<std::string> Listing(const std::string& pattern) {
    std::vector<std::string> names;
    DosLongFindRecord record;
    std::uint16_t handle = 0;
    DosError error = DosLongFindFirst(Dos(pattern), 0x37, 0, record, handle);
    const bool opened = error == kDosOk;
    for (; error == kDosOk; error = DosLongFindNext(handle, record)) {
      const ShortText short_name = record.short_name.Empty() ? record.long_name : record.short_name;
      names.push_back(record.long_name.ToUtf8() + "/" + short_name.ToUtf8());
    }
    if (opened) DosLongFindClose(handle);
    return names;
  }

  bool Found(const std::string& path, std::uint8_t mask = 0x37) {
    DosSearchRecord record;
    return DosFindFirst(Dos(path), mask, record) == kDosOk;
  }

  // Waits until the directory's times lie far enough back that a listing read now is trusted
  // until the directory changes (while they are recent every look reads the directory again).
  static void Settle() { std::this_thread::sleep_for(std::chrono::milliseconds(40)); }

  void CreateWithDos(const std::string& path) {
    std::uint16_t handle = 0;
    ASSERT_EQ(DosCreateFile(Dos(path), 0, handle), kDosOk) << path;
    DosCloseFile(handle);
  }
};

// The aliases of names as DOS makes them, counting from 1 for every name: the slow way the
// kernel must agree with. Names are given in host byte order; `real` lists those that are real
// short names; the others are lower case ASCII "name.ext" whose basis is the upper case name
// without spaces cut to 8 characters.
std::vector<std::string> ModelAliases(const std::vector<std::string>& names,
                                      const std::set<std::string>& real) {
  std::set<std::string> taken(real.begin(), real.end());
  std::vector<std::string> result;
  for (const std::string& name : names) {
    if (real.count(name) != 0) {
      result.push_back(name);
      continue;
    }
    const std::size_t dot = name.find('.');
    std::string basis = name.substr(0, dot);
    std::erase(basis, ' ');
    basis = basis.substr(0, 8);
    std::string extension = name.substr(dot + 1, 3);
    for (char& c : basis) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (int n = 1;; ++n) {
      const std::string tail = "~" + std::to_string(n);
      std::string candidate = basis.substr(0, 8 - tail.size());
      candidate.append(tail).append(".").append(extension);
      if (taken.insert(candidate).second) {
        result.push_back(candidate);
        break;
      }
    }
  }
  return result;
}

TEST_F(DosDirectoryTest, AliasesTakeTheFirstFreeNumberOfTheirForm) {
  // Bases that share their first 5 or 6 characters meet in the forms of 2 and 3 digits; real
  // short names take numbers that the aliases must step over.
  std::vector<std::string> names;
  for (int i = 0; i < 130; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%03d.txt", i % 3 == 0 ? "longfilename" : "longfixture", i);
    names.emplace_back(name);
  }
  for (const char* name : {"longerfile.txt", "long f.txt"}) names.emplace_back(name);
  const std::set<std::string> real = {"LONGFI~3.TXT", "LONGF~12.TXT", "LONG~101.TXT"};
  names.insert(names.end(), real.begin(), real.end());
  MakeDir("c/many");
  for (const std::string& name : names) WriteHostFile("c/many/" + name, "");
  std::sort(names.begin(), names.end());
  BootDos();

  const std::vector<std::string> expected = ModelAliases(names, real);
  std::vector<std::string> found;
  for (const std::string& name : names) {
    DosLongFindRecord record;
    std::uint16_t handle = 0;
    ASSERT_EQ(DosLongFindFirst(Dos("C:\\many\\" + name), 0x37, 0, record, handle), 0) << name;
    found.push_back(record.short_name.Empty() ? record.long_name.ToUtf8()
                                              : record.short_name.ToUtf8());
    DosLongFindClose(handle);
  }
  EXPECT_EQ(found, expected);
}

TEST_F(DosDirectoryTest, AliasesStayWhileFilesComeAndGo) {
  for (const char* name : {"Long name A.txt", "Long name B.txt", "Long name C.txt"})
    WriteHostFile(std::string("c/") + name, name);
  BootDos();
  Settle();
  const std::vector<std::string> first = {"Long name A.txt/LONGNA~1.TXT",
                                          "Long name B.txt/LONGNA~2.TXT",
                                          "Long name C.txt/LONGNA~3.TXT"};
  EXPECT_EQ(Listing("C:\\Long*"), first);
  EXPECT_EQ(Listing("C:\\Long*"), first);

  // The program removes A and makes a file; the host adds a long name: B and C keep their
  // aliases, the new long name takes a number never given, and A comes back with its own.
  ASSERT_EQ(DosDeleteFile(Dos("C:\\LONGNA~1.TXT")), kDosOk);
  CreateWithDos("C:\\LONGNAME.TXT");
  WriteHostFile("c/Long name 0.txt", "0");
  EXPECT_EQ(
      Listing("C:\\Long*"),
      (std::vector<std::string>{"LONGNAME.TXT/LONGNAME.TXT", "Long name 0.txt/LONGNA~4.TXT",
                                "Long name B.txt/LONGNA~2.TXT", "Long name C.txt/LONGNA~3.TXT"}));
  WriteHostFile("c/Long name A.txt", "A");
  std::filesystem::remove(Host("c/Long name C.txt"));
  EXPECT_EQ(
      Listing("C:\\Long*"),
      (std::vector<std::string>{"LONGNAME.TXT/LONGNAME.TXT", "Long name 0.txt/LONGNA~4.TXT",
                                "Long name A.txt/LONGNA~1.TXT", "Long name B.txt/LONGNA~2.TXT"}));
  std::uint16_t handle = 0;
  ASSERT_EQ(DosOpenFile(Dos("C:\\LONGNA~1.TXT"), 0, handle), kDosOk);
  char buffer[4] = {};
  std::uint16_t done = 0;
  DosReadFile(handle, buffer, sizeof buffer, done);
  EXPECT_EQ(std::string(buffer, done), "A");
  DosCloseFile(handle);
}

TEST_F(DosDirectoryTest, WhatTheProgramMakesOrRemovesIsFoundAtOnce) {
  WriteHostFile("c/sub/old.txt", "old");
  BootDos();
  Settle();
  ASSERT_TRUE(Found("C:\\*.*"));  // both listings read and trusted
  ASSERT_TRUE(Found("C:\\SUB\\*.*"));

  struct Step {
    const char* what;
    std::function<DosError()> run;
    const char* path;
    bool found;
  };
  std::uint16_t handle = 0;
  const Step steps[] = {
      {"create", [&] { return DosCreateFile(Dos("C:\\NEW.TXT"), 0, handle); }, "C:\\NEW.TXT", true},
      {"close", [&] { return DosCloseFile(handle); }, "C:\\N*.*", true},
      {"create below", [&] { return DosCreateFile(Dos("C:\\SUB\\IN.TXT"), 0, handle); },
       "C:\\SUB\\IN.TXT", true},
      {"close below", [&] { return DosCloseFile(handle); }, "C:\\SUB\\OLD.TXT", true},
      {"delete", [&] { return DosDeleteFile(Dos("C:\\NEW.TXT")); }, "C:\\NEW.TXT", false},
      {"delete below", [&] { return DosDeleteFile(Dos("C:\\SUB\\OLD.TXT")); }, "C:\\SUB\\OLD.TXT",
       false},
      {"make directory", [&] { return DosMakeDirectory(Dos("C:\\NEWDIR")); }, "C:\\NEWDIR", true},
      {"file in it", [&] { return DosCreateFile(Dos("C:\\NEWDIR\\X"), 0, handle); },
       "C:\\NEWDIR\\X", true},
      {"close it", [&] { return DosCloseFile(handle); }, "C:\\NEWDIR\\*.*", true},
      {"delete in it", [&] { return DosDeleteFile(Dos("C:\\NEWDIR\\X")); }, "C:\\NEWDIR\\X", false},
      {"remove directory", [&] { return DosRemoveDirectory(Dos("C:\\NEWDIR")); }, "C:\\NEWDIR",
       false},
  };
  for (const Step& step : steps) {
    ASSERT_EQ(step.run(), kDosOk) << step.what;
    EXPECT_EQ(Found(step.path), step.found) << step.what << " " << step.path;
  }
  EXPECT_EQ(Listing("C:\\SUB\\*"), (std::vector<std::string>{"./.", "../..", "IN.TXT/IN.TXT"}));
}

TEST_F(DosDirectoryTest, WhatTheHostChangesIsFoundAtTheNextSearch) {
  WriteHostFile("c/kept.txt", "k");
  WriteHostFile("c/gone.txt", "g");
  WriteHostFile("c/moved.txt", "m");
  struct Case {
    const char* what;
    std::function<void()> change;
    const char* path;
    bool found;
  };
  const Case cases[] = {
      {"a new file", [&] { WriteHostFile("c/new.txt", ""); }, "C:\\NEW.TXT", true},
      {"a new long name", [&] { WriteHostFile("c/A long name.txt", ""); }, "C:\\ALONGN~1.TXT",
       true},
      {"a removed file", [&] { std::filesystem::remove(Host("c/gone.txt")); }, "C:\\GONE.TXT",
       false},
      {"a renamed file, old name",
       [&] { std::filesystem::rename(Host("c/moved.txt"), Host("c/there.txt")); }, "C:\\MOVED.TXT",
       false},
      {"a renamed file, new name", [] {}, "C:\\THERE.TXT", true},
      // The directory's modification time put back as it was: its change time still tells.
      {"a new file, time put back",
       [&] {
         struct stat before {};
         stat(Host("c").c_str(), &before);
         WriteHostFile("c/quiet.txt", "");
         const timespec times[2] = {before.st_atim, before.st_mtim};
         utimensat(AT_FDCWD, Host("c").c_str(), times, 0);
       },
       "C:\\QUIET.TXT", true},
      {"a new directory", [&] { MakeDir("c/newdir"); }, "C:\\NEWDIR", true},
      {"a file in it", [&] { WriteHostFile("c/newdir/x.txt", ""); }, "C:\\NEWDIR\\X.TXT", true},
  };
  BootDos();
  for (const Case& c : cases) {
    Settle();
    ASSERT_TRUE(Found("C:\\KEPT.TXT")) << c.what;  // the listing is read and trusted
    ASSERT_TRUE(Found("C:\\*.*")) << c.what;
    c.change();
    EXPECT_EQ(Found(c.path), c.found) << c.what;
  }
}

TEST_F(DosDirectoryTest, AHostChangeRightAfterTheProgramsOwnIsFound) {
  // Within the same tick of the host's clock the directory's times do not change again: the
  // listing the kernel brought up to date after its own change is checked against the host.
  WriteHostFile("c/kept.txt", "k");
  BootDos();
  for (int round = 0; round < 5; ++round) {
    Settle();
    ASSERT_TRUE(Found("C:\\KEPT.TXT"));
    const std::string mine = "MINE" + std::to_string(round) + ".TXT";
    const std::string theirs = "theirs" + std::to_string(round) + ".txt";
    CreateWithDos("C:\\" + mine);
    WriteHostFile("c/" + theirs, "");
    EXPECT_TRUE(Found("C:\\" + mine)) << round;
    EXPECT_TRUE(Found("C:\\" + theirs)) << round;
  }
}

TEST_F(DosDirectoryTest, ASearchGoesOverMoreThan65536Entries) {
  constexpr int kCount = 66'000;  // past what 16 bits of position hold
  MakeDir("c/big");
  for (int i = 0; i < kCount; ++i) {
    const std::string path = Host("c/big/f" + std::to_string(i));
    const int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << path;
    close(fd);
  }
  BootDos();
  std::set<std::string> names;
  int found = 0;
  DosSearchRecord record;
  for (DosError error = DosFindFirst(Dos("C:\\BIG\\*.*"), 0, record);
       error == kDosOk && found <= kCount; error = DosFindNext(record)) {
    ++found;
    names.insert(record.name.ToUtf8());
  }
  EXPECT_EQ(found, kCount);
  EXPECT_EQ(names.size(), static_cast<std::size_t>(kCount));
}

}  // namespace
}  // namespace talmor::testing

namespace talmor::testing {
namespace {

// A plain short name in a directory the kernel has not listed yet is looked up by one pass over
// the host names (no listing is built): the answers are those of a listed directory, in any
// case, for ASCII and converted names, and an alias is still found through the listing.
TEST_F(DosDirectoryTest, PlainNamesInADirectoryNotListedYet) {
  WriteHostFile("c/d/Talmor.Ovr", "x");
  WriteHostFile("c/d/\xC3\xA9t\xC3\xA9.txt", "x");  // "été.txt"
  WriteHostFile("c/d/a long name.text", "x");
  BootDos();
  const struct {
    const char* path;
    bool found;
  } cases[] = {
      {"C:\\D\\TALMOR.OVR", true}, {"C:\\D\\talmor.ovr", true},   {"C:\\D\\TALMOR.EXE", false},
      {"C:\\D\\été.TXT", true},    {"C:\\D\\ALONGN~1.TEX", true}, {"C:\\D\\NOTHERE", false},
  };
  for (const auto& c : cases) {
    BootDos();  // nothing listed yet
    std::uint16_t handle = 0;
    const DosError error = DosOpenFile(Dos(c.path), 0, handle);
    EXPECT_EQ(error == kDosOk, c.found) << c.path;
    if (error == kDosOk) DosCloseFile(handle);
    EXPECT_EQ(Found(c.path), c.found) << c.path << " (listed)";
  }
}

}  // namespace
}  // namespace talmor::testing
