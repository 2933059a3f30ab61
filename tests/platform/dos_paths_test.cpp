/*
 * Checks how DOS paths are resolved to files on the host: canonical names, current directories,
 * drive numbers, short aliases for long names, and lookup without regard to case. The fixtures
 * build a small host tree under a temporary directory, and the machine is then booted with part of
 * it as C:. A second fixture adds symbolic links, some of which lead out of the drive, and its
 * tests expect the services to refuse those. Aliases hold for the length of a run and are given
 * out anew at boot, so the tests on aliases boot more than once.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos_test_support.h"
#include "platform/pc/dos_directory.h"
#include "platform/pc/dos_drives.h"
#include "platform/pc/dos_file_system.h"
#include "platform/pc/dos_files.h"
#include "platform/pc/dos_long_names.h"
#include "platform/pc/dos_paths.h"
#include "platform/pc/dos_search.h"

namespace talmor::testing {
namespace {

using namespace talmor::pc;

class DosPathsTest : public DosTest {
 protected:
  void SetUp() override {
    DosTest::SetUp();
    WriteHostFile("c/file.txt", "file");
    WriteHostFile("c/sub/a.txt", "a");
    WriteHostFile("c/Long File Name.txt", "long");
  }
};

struct TrueNameCase {
  const char* path;
  DosError error;
  const char* answer;
};

TEST_F(DosPathsTest, TrueNameGivesTheCanonicalForm) {
  BootDos([&](MachineConfig& config) { config.substs = {SubstConfig{'S', "C:\\SUB"}}; });
  // A long name that exists gets its alias, LONGFI~1.TXT; one that does not is cut to 8 and 3
  // characters, LONGFILE.TEX. Surplus .. steps stop at the root, and on S: they stop at the
  // substituted directory, so S:\..\FILE.TXT stays in C:\SUB. A wildcard is kept in the last part
  // of a path, but in a directory part it is path not found.
  const TrueNameCase cases[] = {
      {"C:\\.", 0, "C:\\"},
      {"C:\\", 0, "C:\\"},
      {"C:", 0, "C:\\"},
      {"..", 0, "C:\\"},
      {"FILE.TXT", 0, "C:\\FILE.TXT"},
      {"sub\\..\\file.txt", 0, "C:\\FILE.TXT"},
      {"C:\\SUB\\.\\A.TXT", 0, "C:\\SUB\\A.TXT"},
      {"c:/sub/a.txt", 0, "C:\\SUB\\A.TXT"},
      {"C:\\*.TXT", 0, "C:\\*.TXT"},
      {"C:\\NODIR\\X.TXT", 0, "C:\\NODIR\\X.TXT"},
      {"C:\\LONGFILENAME.TEXT", 0, "C:\\LONGFILE.TEX"},
      {"C:\\Long File Name.txt", 0, "C:\\LONGFI~1.TXT"},
      {"C:\\..\\..\\sub", 0, "C:\\SUB"},
      {"C:\\SUB\\\\A.TXT", 0, "C:\\SUB\\A.TXT"},
      {"S:\\A.TXT", 0, "C:\\SUB\\A.TXT"},
      {"S:\\..\\FILE.TXT", 0, "C:\\SUB\\FILE.TXT"},
      {"Q:\\FILE.TXT", kDosPathNotFound, ""},
      {"1:\\FILE.TXT", kDosPathNotFound, ""},
      {"", kDosFileNotFound, ""},
      {"\\\\SERVER\\SHARE", kDosPathNotFound, ""},
      {"C:\\A<B\\X", kDosPathNotFound, ""},
      {"C:\\*\\X", kDosPathNotFound, ""},
  };
  for (const TrueNameCase& c : cases) {
    ShortText answer;
    EXPECT_EQ(DosTrueName(Dos(c.path), answer), c.error) << c.path;
    if (c.error == 0) {
      EXPECT_EQ(answer.ToUtf8(), c.answer) << c.path;
    }
  }
}

TEST_F(DosPathsTest, RelativePathsStartAtTheCurrentDirectory) {
  BootDos([](MachineConfig& config) { config.drives[0].current_directory = "SUB"; });
  ShortText answer, current;
  EXPECT_EQ(DosGetCurrentDirectory(0, current), 0);
  EXPECT_EQ(current.ToUtf8(), "SUB");
  EXPECT_EQ(DosTrueName(Dos("a.txt"), answer), 0);
  EXPECT_EQ(answer.ToUtf8(), "C:\\SUB\\A.TXT");
  // This path has a drive but no separator after it, so it still starts at SUB and climbs from
  // there to the root.
  EXPECT_EQ(DosTrueName(Dos("C:..\\file.txt"), answer), 0);
  EXPECT_EQ(answer.ToUtf8(), "C:\\FILE.TXT");
  EXPECT_EQ(DosTrueName(Dos("\\file.txt"), answer), 0);
  EXPECT_EQ(answer.ToUtf8(), "C:\\FILE.TXT");

  EXPECT_EQ(DosChangeDirectory(Dos("\\")), 0);
  // 3 names C: outright, where 0 means the current drive. The answer has neither drive nor leading
  // separator, so the root is an empty text.
  EXPECT_EQ(DosGetCurrentDirectory(3, current), 0);
  EXPECT_EQ(current.ToUtf8(), "");
  EXPECT_EQ(DosChangeDirectory(Dos("nodir")), kDosPathNotFound);
  EXPECT_EQ(DosChangeDirectory(Dos("file.txt")), kDosPathNotFound);
  EXPECT_EQ(DosGetCurrentDirectory(4, current), kDosInvalidDrive);
}

TEST_F(DosPathsTest, DrivesAndTheirNumbers) {
  MakeDir("d");
  BootDos([&](MachineConfig& config) {
    config.drives.push_back(DriveConfig{'d', Host("d"), true, ""});
    config.current_drive = 'D';
  });
  // The current drive counts from 0 (3 is D:), while DosGetDiskSpace counts from 1 with 0 for the
  // current drive, so 6 there is F:.
  EXPECT_EQ(DosGetCurrentDrive(), 3);
  EXPECT_EQ(DosSelectDrive(2), 0);
  EXPECT_EQ(DosGetCurrentDrive(), 2);
  EXPECT_EQ(DosSelectDrive(5), kDosInvalidDrive);
  // A refused selection must leave the current drive as it was.
  EXPECT_EQ(DosGetCurrentDrive(), 2);
  EXPECT_EQ(DosGetDiskSpace(6).sectors_per_cluster, 0xFFFF);
  const DosDiskSpace space = DosGetDiskSpace(0);
  ASSERT_NE(space.sectors_per_cluster, 0xFFFF);
  // The product is taken in 64 bits to see whether it fits a signed 32-bit number, as it would for
  // 64 sectors of 512 bytes and 65535 clusters: 2147450880.
  const std::int64_t total =
      std::int64_t{space.sectors_per_cluster} * space.bytes_per_sector * space.total_clusters;
  EXPECT_GT(total, 0);
  EXPECT_LE(total, 0x7FFFFFFF);
  EXPECT_LE(space.free_clusters, space.total_clusters);
}

// Drive C: is confined to <temp>/c; <temp>/outside holds what it must never reach.
class DosConfinementTest : public DosPathsTest {
 protected:
  // The links come after the base class has made the directory they are placed in. out and
  // outlink.txt lead outside, one by an absolute and one by a relative target; inlink stays
  // inside; dangling points to a name within the drive that does not exist.
  void SetUp() override {
    DosPathsTest::SetUp();
    WriteHostFile("outside/secret.txt", "secret");
    symlink(Host("outside").c_str(), Host("c/out").c_str());
    symlink("../outside/secret.txt", Host("c/outlink.txt").c_str());
    symlink("sub", Host("c/inlink").c_str());
    symlink(Host("c/missing").c_str(), Host("c/dangling").c_str());
    BootDos();
  }
};

TEST_F(DosConfinementTest, NoPathLeavesTheDrive) {
  const std::string absolute_secret = Host("outside/secret.txt");
  struct Case {
    std::string path;
    std::uint8_t mode;
    DosError error;
  };
  // There are two kinds of refusal. Steps of .. stop at the root and host paths are taken as paths
  // below C:, so those names are simply not found; a link that leaves the drive is found and
  // denied. The dangling link is denied too, while the link to sub opens normally.
  const Case cases[] = {
      {"..\\..\\outside\\secret.txt", 0, kDosPathNotFound},
      {"C:\\..\\..\\..\\..\\..\\outside\\secret.txt", 0, kDosPathNotFound},
      {"/etc/passwd", 0, kDosPathNotFound},
      {absolute_secret, 0, kDosPathNotFound},
      {"C:" + absolute_secret, 0, kDosPathNotFound},
      {"C:\\OUT\\SECRET.TXT", 0, kDosAccessDenied},
      {"C:\\out\\..\\out\\secret.txt", 0, kDosAccessDenied},
      {"C:\\OUTLINK.TXT", 0, kDosAccessDenied},
      {"C:\\OUTLINK.TXT", 2, kDosAccessDenied},
      {"C:\\DANGLING", 0, kDosAccessDenied},
      {"C:\\INLINK\\A.TXT", 0, kDosOk},
  };
  for (const Case& c : cases) {
    std::uint16_t handle = 0;
    const DosError error = DosOpenFile(Dos(c.path), c.mode, handle);
    EXPECT_EQ(error, c.error) << c.path;
    if (error == kDosOk) DosCloseFile(handle);
  }
}

TEST_F(DosConfinementTest, NothingIsWrittenOrFoundThroughALinkThatLeaves) {
  std::uint16_t handle = 0;
  // Following the link here would empty or create a file outside the drive, hence the checks on
  // the host files afterwards.
  EXPECT_EQ(DosCreateFile(Dos("C:\\OUTLINK.TXT"), 0, handle), kDosAccessDenied);
  EXPECT_EQ(DosCreateFile(Dos("C:\\OUT\\NEW.TXT"), 0, handle), kDosAccessDenied);
  EXPECT_EQ(DosCreateFile(Dos("C:\\DANGLING"), 0, handle), kDosAccessDenied);
  EXPECT_EQ(DosDeleteFile(Dos("C:\\OUT\\SECRET.TXT")), kDosAccessDenied);
  EXPECT_EQ(DosMakeDirectory(Dos("C:\\OUT\\NEWDIR")), kDosAccessDenied);
  EXPECT_EQ(DosChangeDirectory(Dos("C:\\OUT")), kDosAccessDenied);
  EXPECT_EQ(ReadHostFile("outside/secret.txt"), "secret");
  EXPECT_FALSE(HostExists("outside/new.txt"));
  EXPECT_FALSE(HostExists("c/missing"));
  EXPECT_FALSE(HostExists("outside/newdir"));

  ShortText form;
  EXPECT_EQ(DosGetPathForm(Dos("C:\\OUT\\SECRET.TXT"), kPathFormLong, 0, form), kDosAccessDenied);
  DosSearchRecord record;
  // A search answers path not found where the other services say access denied.
  EXPECT_EQ(DosFindFirst(Dos("C:\\OUT\\*.*"), 0x3F, record), kDosPathNotFound);
  std::vector<std::string> names;
  // 0x37 includes hidden, system and directory entries, yet the links that leave the drive and the
  // dangling one are not listed. The rest come in byte order of their host names, so Long File
  // Name.txt precedes file.txt.
  for (DosError error = DosFindFirst(Dos("C:\\*.*"), 0x37, record); error == 0;
       error = DosFindNext(record))
    names.push_back(record.name.ToUtf8());
  EXPECT_EQ(names, (std::vector<std::string>{"LONGFI~1.TXT", "FILE.TXT", "INLINK", "SUB"}));
}

TEST_F(DosConfinementTest, RandomPathsNeverResolveOutsideTheDrive) {
  // Pieces that matter to the resolver, joined at random (a fixed seed: the same paths each run).
  const std::vector<std::string> pieces = {"\\",
                                           "/",
                                           "..",
                                           ".",
                                           "...",
                                           "C:",
                                           "c:",
                                           "Q:",
                                           "OUT",
                                           "out",
                                           "OUTLINK.TXT",
                                           "INLINK",
                                           "SUB",
                                           "A.TXT",
                                           "DANGLING",
                                           "*",
                                           "?",
                                           "~1",
                                           "LONGFI~1.TXT",
                                           "Long File Name.txt",
                                           "outside",
                                           "secret.txt",
                                           " ",
                                           "\x01",
                                           "\xE9",
                                           ":",
                                           "tmp",
                                           temp_.string().substr(1)};
  const std::string root = Host("c");
  std::uint32_t seed = 12345;
  // This is a linear congruential generator. Its users take the upper 16 bits, because the lowest
  // bits repeat after a few steps.
  const auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  for (int round = 0; round < 3000; ++round) {
    std::string path;
    const int count = 1 + static_cast<int>(next() >> 16) % 8;
    for (int i = 0; i < count; ++i) path += pieces[(next() >> 16) % pieces.size()];
    const ShortText dos = Dos(path);
    for (const NameForm form : {NameForm::kShort, NameForm::kLong}) {
      ResolvedPath resolved;
      // A refusal is a valid outcome; what follows checks the paths that the resolver accepts and
      // does not mark as forbidden.
      if (ResolveDosPath(dos, form, true, resolved) != kDosOk || resolved.forbidden) continue;
      // The slash after the root keeps a sibling whose name merely starts with c from passing.
      ASSERT_TRUE(resolved.host_path == root || resolved.host_path.rfind(root + "/", 0) == 0)
          << path << " -> " << resolved.host_path;
      if (resolved.exists) {
        // realpath follows links, which the comparison of text above cannot see. It allocates its
        // result, so the text is copied before free.
        char* real = realpath(resolved.host_path.c_str(), nullptr);
        ASSERT_NE(real, nullptr) << path;
        const std::string target = real;
        free(real);
        ASSERT_TRUE(target == root || target.rfind(root + "/", 0) == 0) << path << " -> " << target;
      }
    }
    std::uint16_t handle = 0;
    // The results of these calls do not matter: they have to return, and opening for reading and
    // writing must leave the secret file unchanged.
    if (DosOpenFile(dos, 2, handle) == kDosOk) DosCloseFile(handle);
    ShortText answer;
    DosTrueName(dos, answer);
    DosGetPathForm(dos, kPathFormLong, 0, answer);
    DosSearchRecord record;
    DosFindFirst(dos, 0x3F, record);
  }
  EXPECT_EQ(ReadHostFile("outside/secret.txt"), "secret");
}

TEST_F(DosPathsTest, TooLongAndMalformedPathsGiveErrorCodes) {
  BootDos();
  // This path grows to 2 + 15 * 9 = 137 characters and is refused. many_separators has 211 and
  // still opens, because a run of separators counts as one.
  std::string deep = "C:";
  for (int i = 0; i < 15; ++i) deep += "\\ABCDEFGH";
  std::string many_separators = "C:\\SUB" + std::string(200, '/') + "A.TXT";
  std::string long_name(250, 'x');
  std::string bytes;
  for (int c = 1; c < 256; ++c) bytes.push_back(static_cast<char>(c));
  struct Case {
    ShortText path;
    DosError error;
  };
  // A name that cannot exist gives file not found as the last part and path not found as an
  // earlier one: compare C:\... with C:\...\FILE.TXT.
  const Case cases[] = {
      {Dos(deep), kDosPathNotFound},
      {Dos(deep + "\\X.TXT"), kDosPathNotFound},
      {Dos(many_separators), kDosOk},
      {Dos("C:\\" + long_name), kDosFileNotFound},
      {Dos("C:\\...\\FILE.TXT"), kDosPathNotFound},
      {Dos("C:\\..."), kDosFileNotFound},
      {Dos("C:\\FI|E.TXT"), kDosFileNotFound},
      {Dos("C:\\SUB\\A.TXT\\X"), kDosPathNotFound},
      {Dos("C:" + std::string(253, '\\')), kDosPathNotFound},
      {ShortText::FromBytes(bytes), kDosPathNotFound},
      {ShortText::FromBytes(std::string(255, ':')), kDosPathNotFound},
      {ShortText::FromBytes(std::string(255, '.')), kDosFileNotFound},
  };
  for (const Case& c : cases) {
    std::uint16_t handle = 0;
    const DosError error = DosOpenFile(c.path, 0, handle);
    EXPECT_EQ(error, c.error) << c.path.ToUtf8();
    if (error == kDosOk) DosCloseFile(handle);
    ShortText answer;
    DosTrueName(c.path, answer);
    DosGetPathForm(c.path, kPathFormShort, 0, answer);
  }
}

TEST_F(DosPathsTest, AliasesAreStableAndNeverHideARealShortName) {
  MakeDir("c/names");
  // The names are written out of order, so that creation order differs from the order expected
  // below. Each file holds its own name, which later shows which file an alias opened.
  for (const char* name : {"longfilename2.txt", "readme.txt", "LONGFI~1.TXT", "my file.text",
                           "README.TXT", ".hidden", "a.b.c", "longfilename1.txt", "été.txt"})
    WriteHostFile(std::string("c/names/") + name, name);
  std::vector<HostEntry> entries;
  ASSERT_TRUE(ListHostDirectory(Host("c/names"), entries));
  std::vector<std::pair<std::string, std::string>> names;
  names.reserve(entries.size());
  for (const HostEntry& entry : entries)
    names.emplace_back(entry.host_name, entry.short_name.ToUtf8());
  // Real short names keep themselves, and the rest are numbered in byte order of the host names.
  // LONGFI~1.TXT is taken by a real file, so longfilename1.txt gets ~2 and longfilename2.txt gets
  // ~3. Spaces and inner dots are dropped, and é becomes an underscore.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {".hidden", "HIDDEN~1"},
      {"LONGFI~1.TXT", "LONGFI~1.TXT"},
      {"README.TXT", "README.TXT"},
      {"a.b.c", "AB~1.C"},
      {"longfilename1.txt", "LONGFI~2.TXT"},
      {"longfilename2.txt", "LONGFI~3.TXT"},
      {"my file.text", "MYFILE~1.TEX"},
      {"readme.txt", "README~1.TXT"},
      {"été.txt", "_T_~1.TXT"},
  };
  EXPECT_EQ(names, expected);

  // The same directory gives the same aliases on every boot, and each opens its own file.
  BootDos();
  BootDos();
  for (const auto& [host_name, short_name] : expected) {
    std::uint16_t handle = 0;
    ASSERT_EQ(DosOpenFile(Dos("C:\\NAMES\\" + short_name), 0, handle), 0) << short_name;
    char buffer[32] = {};
    std::uint16_t done = 0;
    DosReadFile(handle, buffer, sizeof buffer, done);
    EXPECT_EQ(std::string(buffer, done), host_name);
    DosCloseFile(handle);
  }
}

TEST_F(DosPathsTest, AnAliasStaysWithItsNameWhileOthersComeAndGo) {
  MakeDir("c/Long Dir A");
  WriteHostFile("c/Long Dir B/x.txt", "x");
  BootDos();
  ASSERT_EQ(DosChangeDirectory(Dos("C:\\Long Dir B")), 0);
  ShortText current;
  DosGetCurrentDirectory(0, current);
  EXPECT_EQ(current.ToUtf8(), "LONGDI~2");

  // Long Dir A had LONGDI~1. Within the run that number is not given out again, so Long Dir 0
  // becomes LONGDI~3 although it is listed first, and Long Dir B keeps LONGDI~2.
  std::filesystem::remove(Host("c/Long Dir A"));
  MakeDir("c/Long Dir 0");
  std::vector<std::string> names;
  DosSearchRecord record;
  for (DosError error = DosFindFirst(Dos("C:\\LONGDI*.*"), 0x10, record); error == 0;
       error = DosFindNext(record))
    names.push_back(record.name.ToUtf8());
  EXPECT_EQ(names, (std::vector<std::string>{"LONGDI~3", "LONGDI~2"}));
  std::uint16_t handle = 0;
  EXPECT_EQ(DosOpenFile(Dos("x.txt"), 0, handle), 0);  // the current directory is still there
  DosCloseFile(handle);

  BootDos();  // a new run names the directory afresh
  ShortText true_name;
  // Long Dir B has ~2 again because of its place in the order, not from memory: Long Dir 0 now
  // comes first and takes ~1.
  ASSERT_EQ(DosTrueName(Dos("C:\\Long Dir B"), true_name), 0);
  EXPECT_EQ(true_name.ToUtf8(), "C:\\LONGDI~2");
  ASSERT_EQ(DosTrueName(Dos("C:\\Long Dir 0"), true_name), 0);
  EXPECT_EQ(true_name.ToUtf8(), "C:\\LONGDI~1");
}

TEST_F(DosPathsTest, NamesAreFoundWithoutRegardToCase) {
  BootDos();
  struct Case {
    const char* path;
    const char* content;
  };
  const Case cases[] = {
      {"C:\\FILE.TXT", "file"},           {"c:\\File.Txt", "file"},     {"C:\\SUB\\A.TXT", "a"},
      {"C:\\long file name.TXT", "long"}, {"C:\\longfi~1.txt", "long"},
  };
  for (const Case& c : cases) {
    std::uint16_t handle = 0;
    ASSERT_EQ(DosOpenFile(Dos(c.path), 0, handle), 0) << c.path;
    char buffer[16] = {};
    std::uint16_t done = 0;
    DosReadFile(handle, buffer, sizeof buffer, done);
    EXPECT_EQ(std::string(buffer, done), c.content) << c.path;
    DosCloseFile(handle);
  }
}

TEST_F(DosPathsTest, TheDefaultDriveIsTheHostFileSystem) {
  // The working directory belongs to the whole process, so it is put back at the end. It is
  // changed before the boot, because the machine takes its current directory from it when no
  // drives are configured.
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(Host("c/sub"));
  pc::MachineConfig config;  // no drives: the host as C:
  pc::Boot(config, front_end_);
  ShortText current, expected;
  ASSERT_TRUE(HostPathToDos(Host("c/sub"), expected));
  EXPECT_EQ(DosGetCurrentDirectory(0, current), 0);
  EXPECT_EQ(ShortText::FromBytes("C:\\") + current, expected);
  std::uint16_t handle = 0;
  EXPECT_EQ(DosOpenFile(Dos("a.txt"), 0, handle), 0);
  DosCloseFile(handle);
  EXPECT_EQ(DosOpenFile(Dos("..\\file.txt"), 0, handle), 0);
  DosCloseFile(handle);
  std::filesystem::current_path(before);
}

}  // namespace
}  // namespace talmor::testing
