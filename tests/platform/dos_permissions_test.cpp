// How DOS sees the host's permissions: a file without write permission bits (or configured so)
// is read-only; a file the host does not let this user write (or configured so) reads through
// every open that reads, and refuses writing.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/dos_test_support.h"
#include "platform/pc/dos_file_system.h"
#include "platform/pc/dos_files.h"
#include "platform/pc/dos_text_files.h"

namespace talmor::testing {
namespace {

using namespace talmor::pc;

constexpr DosError kNoHandle = 0xFFFF;  // the open with access 2 failed: nothing to write with

struct Expected {
  std::uint16_t attributes;
  DosError open_read, open_write, open_read_write;
  DosError write_through_read_write;  // a byte written, then a truncation
  DosError append, create, erase;
};

// What the kernel answers for one file, in the order of Expected (the content must survive
// every refusal, and an open with access 2 must read it).
std::string Outcomes(const std::string& dos_name, const std::string& content) {
  const ShortText path = Dos("C:\\" + dos_name);
  std::string out;
  const auto note = [&](const char* what, unsigned value) {
    char text[32];
    std::snprintf(text, sizeof text, "%s=%X ", what, value);
    out += text;
  };
  std::uint16_t attributes = 0, handle = 0, done = 0;
  DosGetAttributes(path, attributes);
  note("attributes", attributes);
  for (const std::uint8_t access : {kOpenRead, kOpenWrite}) {
    const DosError error = DosOpenFile(path, access, handle);
    note(access == kOpenRead ? "open0" : "open1", error);
    if (error == kDosOk) DosCloseFile(handle);
  }
  DosError error = DosOpenFile(path, 0x12, handle);  // read/write, exclusive
  note("open2", error);
  if (error == kDosOk) {
    char buffer[64];
    DosReadFile(handle, buffer, sizeof buffer, done);
    if (std::string(buffer, done) != content) out += "MISREAD ";
    DosError write_error = DosWriteFile(handle, "!", 1, done);
    if (write_error == kDosOk) write_error = DosWriteFile(handle, nullptr, 0, done);
    note("write", write_error);
    DosCloseFile(handle);
  } else {
    note("write", kNoHandle);
  }
  TextFile text;
  AssignText(text, path);
  AppendText(text);
  if (text.mode != TextMode::kClosed) CloseText(text);
  note("append", IoResult());
  error = DosCreateFile(path, 0, handle);
  note("create", error);
  if (error == kDosOk) DosCloseFile(handle);
  note("delete", DosDeleteFile(path));
  return out;
}

std::string Outcomes(const Expected& e) {
  std::string out;
  const auto note = [&](const char* what, unsigned value) {
    char text[32];
    std::snprintf(text, sizeof text, "%s=%X ", what, value);
    out += text;
  };
  note("attributes", e.attributes);
  note("open0", e.open_read);
  note("open1", e.open_write);
  note("open2", e.open_read_write);
  note("write", e.write_through_read_write);
  note("append", e.append);
  note("create", e.create);
  note("delete", e.erase);
  return out;
}

constexpr DosError kOk = kDosOk, k5 = kDosAccessDenied;

// A file DOS may write, one it shows read-only, one the host does not let this user write.
constexpr Expected kWritable{0x20, kOk, kOk, kOk, kOk, kOk, kOk, kOk};
constexpr Expected kReadOnly{0x21, kOk, k5, k5, kNoHandle, k5, k5, k5};
constexpr Expected kWriteProtected{0x20, kOk, k5, kOk, k5, k5, k5, k5};

class DosPermissionsTest : public DosTest {
 protected:
  void SetUp() override {
    DosTest::SetUp();
    for (const char* name : {"plain.txt", "nobits.txt", "listed.txt", "forced.txt", "both.txt"})
      WriteHostFile(std::string("c/") + name, "content");
    std::filesystem::permissions(Host("c/nobits.txt"), std::filesystem::perms::owner_read |
                                                           std::filesystem::perms::group_read |
                                                           std::filesystem::perms::others_read);
    BootDos([&](MachineConfig& config) {
      config.read_only_host_paths = {Host("c/listed.txt"), Host("c/both.txt")};
      config.write_protected_host_paths = {Host("c/forced.txt"), Host("c/both.txt")};
    });
  }
};

TEST_F(DosPermissionsTest, EachServiceAnswersByTheFilesPermissions) {
  const struct {
    const char* name;
    Expected expected;
  } cases[] = {
      {"PLAIN.TXT", kWritable},
      {"NOBITS.TXT", kReadOnly},        // the user took every write bit away
      {"LISTED.TXT", kReadOnly},        // read_only_host_paths
      {"FORCED.TXT", kWriteProtected},  // write_protected_host_paths
      {"BOTH.TXT", kReadOnly},          // read-only wins
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Outcomes(c.name, "content"), Outcomes(c.expected)) << c.name;
  }
  for (const char* kept : {"nobits.txt", "listed.txt", "forced.txt", "both.txt"})
    EXPECT_EQ(ReadHostFile(std::string("c/") + kept), "content") << kept;
  EXPECT_FALSE(HostExists("c/plain.txt"));  // written, appended, created anew, deleted
}

TEST_F(DosPermissionsTest, AnInstalledManualOpenedForReadingAndWritingIsRead) {
  std::uint16_t handle = 0, done = 0;
  ASSERT_EQ(DosOpenFile(Dos("C:\\FORCED.TXT"), 0x12, handle), kDosOk);
  EXPECT_TRUE(!DosHandleWritable(handle));
  char buffer[4];
  std::uint32_t position = 0;
  ASSERT_EQ(DosSeekFile(handle, 3, 0, position), kDosOk);
  ASSERT_EQ(DosReadFile(handle, buffer, sizeof buffer, done), kDosOk);
  EXPECT_EQ(std::string(buffer, done), "tent");
  EXPECT_EQ(DosSeekFile(handle, 0, 2, position), kDosOk);
  EXPECT_EQ(position, 7u);
  EXPECT_EQ(DosCloseFile(handle), kDosOk);
}

TEST_F(DosPermissionsTest, ClearingTheReadOnlyBitGivesBackTheWriteBit) {
  ASSERT_EQ(DosSetAttributes(Dos("C:\\NOBITS.TXT"), kAttributeArchive), kDosOk);
  std::uint16_t attributes = 0, handle = 0;
  DosGetAttributes(Dos("C:\\NOBITS.TXT"), attributes);
  EXPECT_EQ(attributes, 0x20);
  EXPECT_EQ(DosOpenFile(Dos("C:\\NOBITS.TXT"), kOpenWrite, handle), kDosOk);
  DosCloseFile(handle);
  EXPECT_EQ(DosSetAttributes(Dos("C:\\LISTED.TXT"), kAttributeArchive), kDosAccessDenied);
}

// The same services seen by a user who is not root, against files root owns: the host's own
// refusals, with no configured list. Runs only where the suite runs as root (it takes another
// user's identity in a child process).
TEST_F(DosPermissionsTest, AnotherUsersFilesAsTheHostRefusesThem) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to own the files of another user";
  constexpr uid_t kNobody = 65534;
  std::filesystem::permissions(temp_, std::filesystem::perms::owner_all |
                                          std::filesystem::perms::group_exec |
                                          std::filesystem::perms::others_exec);
  ASSERT_EQ(chown(Host("c").c_str(), kNobody, kNobody), 0);
  ASSERT_EQ(chown(Host("c/plain.txt").c_str(), kNobody, kNobody), 0);
  ASSERT_EQ(chmod(Host("c/forced.txt").c_str(), 0644), 0);  // root's, readable by all

  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipe_ends[0]);
    std::string out = "no identity";
    if (setgid(kNobody) == 0 && setuid(kNobody) == 0) {
      pc::MachineConfig config;
      config.drives = {pc::DriveConfig{'C', Host("c"), true, ""}};
      pc::Boot(config, front_end_);
      out = Outcomes("PLAIN.TXT", "content") + "|" + Outcomes("NOBITS.TXT", "content") + "|" +
            Outcomes("FORCED.TXT", "content");
    }
    const ssize_t written = write(pipe_ends[1], out.data(), out.size());
    _exit(written == static_cast<ssize_t>(out.size()) ? 0 : 1);
  }
  close(pipe_ends[1]);
  std::string got;
  char buffer[256];
  for (ssize_t n; (n = read(pipe_ends[0], buffer, sizeof buffer)) > 0;) got.append(buffer, n);
  close(pipe_ends[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_EQ(got, Outcomes(kWritable) + "|" + Outcomes(kReadOnly) + "|" + Outcomes(kWriteProtected));
  EXPECT_EQ(ReadHostFile("c/forced.txt"), "content");
  EXPECT_EQ(ReadHostFile("c/nobits.txt"), "content");
}

}  // namespace
}  // namespace talmor::testing
