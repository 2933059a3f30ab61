/*
 * Checks the DOS file calls against real files on the host: open, create, read, write, seek,
 * delete, attributes and directories. Tables of paths fix the exact error for each kind of
 * failure, since a DOS program may act on the code. Other tests follow one handle through a
 * sequence of calls, where each step depends on the file pointer the last one left. Effects are
 * checked on the host side as well, so that a call cannot merely report success.
 */
#include <string>
#include <vector>

#include "platform/dos_test_support.h"
#include "platform/pc/dos_drives.h"
#include "platform/pc/dos_file_system.h"
#include "platform/pc/dos_files.h"

namespace talmor::testing {
namespace {

using namespace talmor::pc;

// SetUp runs anew for each test, so a test may overwrite or delete these files without disturbing
// the next.
class DosFilesTest : public DosTest {
 protected:
  void SetUp() override {
    DosTest::SetUp();
    WriteHostFile("c/file.txt", "0123456789");
    WriteHostFile("c/sub/a.txt", "a");
    WriteHostFile("c/locked.txt", "locked");
    // A host name that starts with a dot shows up in DOS as a hidden file, with the alias
    // PROFIL~1.
    WriteHostFile("c/.profile", "hidden");
    // The configuration makes the file read-only (dos_permissions_test.cpp has the other ways).
    BootDos([&](MachineConfig& config) { config.read_only_host_paths = {Host("c/locked.txt")}; });
  }

  // Reads from the current position to the end. The buffer is smaller than the usual content on
  // purpose: 10 bytes arrive as 7, then 3, then 0, which ends the loop. An error ends it too, so
  // an empty result may also mean a failed read.
  std::string ReadAll(std::uint16_t handle) {
    std::string content;
    char buffer[7];
    std::uint16_t done = 0;
    while (DosReadFile(handle, buffer, sizeof buffer, done) == 0 && done > 0)
      content.append(buffer, done);
    return content;
  }
};

TEST_F(DosFilesTest, OpenAnswersAsDos) {
  struct Case {
    const char* path;
    std::uint8_t mode;
    DosError error;
  };
  // The low three bits of the mode ask for access: 0 reads, 1 writes, 2 does both, and 3 and 7 are
  // refused. The higher bits ask for sharing, so 0x12 is read and write with a sharing mode, and
  // fails on the locked file because it wants to write.
  const Case cases[] = {
      {"C:\\FILE.TXT", 0x00, kDosOk},
      {"C:\\FILE.TXT", 0x02, kDosOk},
      {"C:\\FILE.TXT", 0x12, kDosOk},
      {"C:\\FILE.TXT", 0x41, kDosOk},
      {"C:\\FILE.TXT", 0x03, kDosAccessDenied},
      {"C:\\FILE.TXT", 0x07, kDosAccessDenied},
      {"C:\\MISSING.TXT", 0x00, kDosFileNotFound},
      {"C:\\NODIR\\FILE.TXT", 0x00, kDosPathNotFound},
      {"C:\\FILE.TXT\\X", 0x00, kDosPathNotFound},
      {"Q:\\FILE.TXT", 0x00, kDosPathNotFound},
      {"C:\\SUB", 0x00, kDosAccessDenied},
      {"C:\\", 0x00, kDosAccessDenied},
      {"", 0x00, kDosFileNotFound},
      {"C:\\*.TXT", 0x00, kDosFileNotFound},
      {"C:\\FILE?.TXT", 0x00, kDosFileNotFound},
      {"C:\\LOCKED.TXT", 0x00, kDosOk},
      {"C:\\LOCKED.TXT", 0x01, kDosAccessDenied},
      {"C:\\LOCKED.TXT", 0x12, kDosAccessDenied},
  };
  for (const Case& c : cases) {
    std::uint16_t handle = 0;
    const DosError error = DosOpenFile(Dos(c.path), c.mode, handle);
    EXPECT_EQ(error, c.error) << c.path << " mode " << int{c.mode};
    if (error == kDosOk) {
      EXPECT_GE(handle, 5);
      EXPECT_EQ(DosCloseFile(handle), 0);
    }
  }
}

TEST_F(DosFilesTest, SharingModesAreNotEnforced) {
  std::uint16_t first = 0, second = 0;
  // Mode 0x12 asks to keep all others out, yet the second open must succeed with a handle of its
  // own.
  ASSERT_EQ(DosOpenFile(Dos("FILE.TXT"), 0x12, first), 0);
  ASSERT_EQ(DosOpenFile(Dos("FILE.TXT"), 0x12, second), 0);
  EXPECT_NE(first, second);
  EXPECT_EQ(ReadAll(second), "0123456789");
}

TEST_F(DosFilesTest, ReadWriteAndMoveThePointer) {
  std::uint16_t handle = 0;
  ASSERT_EQ(DosOpenFile(Dos("FILE.TXT"), 0x02, handle), 0);
  std::uint32_t position = 0;
  // Origin 2 counts from the end: 10 - 3 = 7.
  EXPECT_EQ(DosSeekFile(handle, -3, 2, position), 0);
  EXPECT_EQ(position, 7u);
  EXPECT_EQ(ReadAll(handle), "789");
  // Starts at 99 so that the check for 0 proves the call stored a count.
  std::uint16_t done = 99;
  char byte = 0;
  EXPECT_EQ(DosReadFile(handle, &byte, 1, done), 0);  // at the end: nothing, no error
  EXPECT_EQ(done, 0);

  // Writing past the end fills the gap with zeros.
  EXPECT_EQ(DosSeekFile(handle, 4, 1, position), 0);
  // Reading to the end left the pointer at 10, and origin 1 counts from there: 10 + 4 = 14. Moving
  // past the end is no error.
  EXPECT_EQ(position, 14u);
  EXPECT_EQ(DosWriteFile(handle, "XY", 2, done), 0);
  EXPECT_EQ(done, 2);
  // The length 16 (10 old bytes, 4 zeros, 2 new) must be given, or the string would stop at the
  // first zero byte.
  EXPECT_EQ(ReadHostFile("c/file.txt"), std::string("0123456789\0\0\0\0XY", 16));

  // Writing 0 bytes cuts the file at the position.
  EXPECT_EQ(DosSeekFile(handle, 3, 0, position), 0);
  // A null buffer is accepted here because no byte is taken from it.
  EXPECT_EQ(DosWriteFile(handle, nullptr, 0, done), 0);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(ReadHostFile("c/file.txt"), "012");

  // A target before the start of the file is a seek error, while an unknown origin is an invalid
  // function. The handle stays usable after both, as the close shows.
  EXPECT_EQ(DosSeekFile(handle, -4, 0, position), kDosSeekError);
  EXPECT_EQ(DosSeekFile(handle, 0, 3, position), kDosInvalidFunction);
  EXPECT_EQ(DosCloseFile(handle), 0);
  // From here on the handle is closed, and each call with it must say so.
  EXPECT_EQ(DosCloseFile(handle), kDosInvalidHandle);
  EXPECT_EQ(DosCloseFile(99), kDosInvalidHandle);
  EXPECT_EQ(DosReadFile(handle, &byte, 1, done), kDosInvalidHandle);
  EXPECT_EQ(DosWriteFile(handle, &byte, 1, done), kDosInvalidHandle);
  EXPECT_EQ(DosSeekFile(handle, 0, 0, position), kDosInvalidHandle);
}

TEST_F(DosFilesTest, AccessDecidesWhatAHandleMayDo) {
  std::uint16_t reader = 0, writer = 0, done = 0;
  char byte = 'x';
  ASSERT_EQ(DosOpenFile(Dos("FILE.TXT"), 0x00, reader), 0);
  ASSERT_EQ(DosOpenFile(Dos("FILE.TXT"), 0x01, writer), 0);
  EXPECT_EQ(DosWriteFile(reader, &byte, 1, done), kDosAccessDenied);
  EXPECT_EQ(DosReadFile(writer, &byte, 1, done), kDosAccessDenied);
  EXPECT_EQ(DosWriteFile(writer, "AB", 2, done), 0);
  // The reader was opened before the write and still sees it: both handles work on the same file,
  // and each has its own pointer.
  EXPECT_EQ(ReadAll(reader), "AB23456789");
}

TEST_F(DosFilesTest, CreateEmptiesOrMakesTheFile) {
  std::uint16_t handle = 0, done = 0;
  // An existing file is emptied by the create itself, before anything is written.
  ASSERT_EQ(DosCreateFile(Dos("C:\\FILE.TXT"), 0, handle), 0);
  EXPECT_EQ(ReadHostFile("c/file.txt"), "");
  EXPECT_EQ(DosWriteFile(handle, "new", 3, done), 0);
  std::uint32_t position = 0;
  // The write left the pointer at 3; without going back, the read would find nothing.
  DosSeekFile(handle, 0, 0, position);
  EXPECT_EQ(ReadAll(handle), "new");  // open for reading and writing
  DosCloseFile(handle);

  ASSERT_EQ(DosCreateFile(Dos("C:\\sub\\edit.$$$"), 0, handle), 0);
  DosCloseFile(handle);
  EXPECT_TRUE(HostExists("c/sub/edit.$$$"));  // the name's case is kept on the host

  EXPECT_EQ(DosCreateFile(Dos("C:\\NODIR\\X.TXT"), 0, handle), kDosPathNotFound);
  EXPECT_EQ(DosCreateFile(Dos("C:\\SUB"), 0, handle), kDosAccessDenied);
  EXPECT_EQ(DosCreateFile(Dos("C:\\LOCKED.TXT"), 0, handle), kDosAccessDenied);
  // A wildcard gives "path not found" here, whereas open and delete answer "file not found".
  EXPECT_EQ(DosCreateFile(Dos("C:\\*.TXT"), 0, handle), kDosPathNotFound);
  EXPECT_EQ(ReadHostFile("c/locked.txt"), "locked");
}

TEST_F(DosFilesTest, HandlesRunOut) {
  std::vector<std::uint16_t> handles;
  std::uint16_t handle = 0;
  while (DosOpenFile(Dos("FILE.TXT"), 0, handle) == kDosOk) handles.push_back(handle);
  EXPECT_EQ(handles.size(), 15u);  // handles 5 to 19; 0 to 4 are the standard devices
  EXPECT_EQ(DosOpenFile(Dos("FILE.TXT"), 0, handle), kDosTooManyOpenFiles);
  EXPECT_EQ(DosCreateFile(Dos("NEW.TXT"), 0, handle), kDosTooManyOpenFiles);
  // With the table full, the freed handle is the only one the next open can get, so its number
  // must come back.
  EXPECT_EQ(DosCloseFile(handles[3]), 0);
  EXPECT_EQ(DosOpenFile(Dos("FILE.TXT"), 0, handle), kDosOk);
  EXPECT_EQ(handle, handles[3]);
}

TEST_F(DosFilesTest, DeleteAnswersAsDos) {
  struct Case {
    const char* path;
    DosError error;
  };
  // The order counts: the last two cases name the same file, which the first of them deletes and
  // the second no longer finds.
  const Case cases[] = {
      {"C:\\MISSING.TXT", kDosFileNotFound},
      {"C:\\NODIR\\A.TXT", kDosPathNotFound},
      {"C:\\SUB", kDosAccessDenied},
      {"C:\\*.TXT", kDosFileNotFound},
      {"C:\\LOCKED.TXT", kDosAccessDenied},
      {"", kDosFileNotFound},
      {"C:\\SUB\\A.TXT", kDosOk},
      {"C:\\SUB\\A.TXT", kDosFileNotFound},
  };
  for (const Case& c : cases) EXPECT_EQ(DosDeleteFile(Dos(c.path)), c.error) << c.path;
  EXPECT_FALSE(HostExists("c/sub/a.txt"));
  EXPECT_TRUE(HostExists("c/locked.txt"));
  EXPECT_TRUE(HostExists("c/file.txt"));
}

TEST_F(DosFilesTest, AttributesShowTheHostPermissions) {
  struct Case {
    const char* path;
    DosError error;
    std::uint16_t attributes;
  };
  // The values are sums of bits: 0x20 archive, 0x10 directory, 0x01 read-only and 0x02 hidden. The
  // locked file is thus 0x20 + 0x01 = 0x21, and the dot file 0x20 + 0x02 = 0x22 by either of its
  // names.
  const Case cases[] = {
      {"C:\\FILE.TXT", kDosOk, 0x20},
      {"C:\\SUB", kDosOk, 0x10},
      {"C:\\", kDosOk, 0x10},
      {"C:\\LOCKED.TXT", kDosOk, 0x21},
      {"C:\\PROFIL~1", kDosOk, 0x22},
      {"C:\\.profile", kDosOk, 0x22},
      {"C:\\NOPE", kDosFileNotFound, 0},
      {"C:\\NODIR\\X", kDosPathNotFound, 0},
  };
  for (const Case& c : cases) {
    std::uint16_t attributes = 0xFFFF;
    EXPECT_EQ(DosGetAttributes(Dos(c.path), attributes), c.error) << c.path;
    // The value is compared only on success; after an error just the code counts.
    if (c.error == kDosOk) {
      EXPECT_EQ(attributes, c.attributes) << c.path;
    }
  }
}

TEST_F(DosFilesTest, TheReadOnlyBitTakesAwayWriting) {
  // The bit takes the host's write permission bits away, whoever runs.
  ASSERT_EQ(DosSetAttributes(Dos("C:\\FILE.TXT"), kAttributeReadOnly), 0);
  std::uint16_t attributes = 0;
  DosGetAttributes(Dos("C:\\FILE.TXT"), attributes);
  std::uint16_t handle = 0;
  // Only the read-only bit was set, yet the archive bit is reported with it: 0x20 + 0x01.
  EXPECT_EQ(attributes, 0x21);
  EXPECT_EQ(DosOpenFile(Dos("C:\\FILE.TXT"), 2, handle), kDosAccessDenied);
  ASSERT_EQ(DosSetAttributes(Dos("C:\\FILE.TXT"), kAttributeArchive), 0);
  DosGetAttributes(Dos("C:\\FILE.TXT"), attributes);
  EXPECT_EQ(attributes, 0x20);
  EXPECT_EQ(DosOpenFile(Dos("C:\\FILE.TXT"), 2, handle), kDosOk);
  // Clearing the bits cannot lift the read-only state that the configuration gives, and a file
  // cannot be turned into a directory.
  EXPECT_EQ(DosSetAttributes(Dos("C:\\LOCKED.TXT"), 0), kDosAccessDenied);
  EXPECT_EQ(DosSetAttributes(Dos("C:\\FILE.TXT"), kAttributeDirectory), kDosAccessDenied);
}

TEST_F(DosFilesTest, DirectoriesAreMadeAndRemoved) {
  EXPECT_EQ(DosMakeDirectory(Dos("C:\\NEW")), 0);
  EXPECT_TRUE(HostExists("c/NEW"));
  EXPECT_EQ(DosMakeDirectory(Dos("C:\\NEW")), kDosAccessDenied);
  EXPECT_EQ(DosMakeDirectory(Dos("C:\\NODIR\\NEW")), kDosPathNotFound);
  EXPECT_EQ(DosRemoveDirectory(Dos("C:\\SUB")), kDosAccessDenied);  // not empty
  EXPECT_EQ(DosRemoveDirectory(Dos("C:\\FILE.TXT")), kDosAccessDenied);
  EXPECT_EQ(DosRemoveDirectory(Dos("C:\\")), kDosAccessDenied);
  // A missing directory is "path not found", unlike a missing file in a delete.
  EXPECT_EQ(DosRemoveDirectory(Dos("C:\\NOPE")), kDosPathNotFound);
  // The current directory has an error of its own, so the test must go back to the root before the
  // removal can succeed.
  ASSERT_EQ(DosChangeDirectory(Dos("C:\\NEW")), 0);
  EXPECT_EQ(DosRemoveDirectory(Dos("C:\\NEW")), kDosCurrentDirectory);
  ASSERT_EQ(DosChangeDirectory(Dos("C:\\")), 0);
  EXPECT_EQ(DosRemoveDirectory(Dos("C:\\NEW")), 0);
  EXPECT_FALSE(HostExists("c/NEW"));
}

TEST_F(DosFilesTest, AHandleFromAnEarlierBootIsGone) {
  std::uint16_t handle = 0;
  ASSERT_EQ(DosOpenFile(Dos("FILE.TXT"), 0, handle), 0);
  // Booting again drops the open handles, so a number kept from before must not reach a file.
  BootDos();
  EXPECT_EQ(DosCloseFile(handle), kDosInvalidHandle);
}

}  // namespace
}  // namespace talmor::testing
