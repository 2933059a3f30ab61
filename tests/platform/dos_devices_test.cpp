/*
 * These tests check how the emulated DOS treats reserved device names such as NUL and CON, through
 * handle calls and through Pascal-style text files. The fixture boots DOS over a host directory
 * holding one ordinary file and a host file named nul, so a name that wrongly reaches the host
 * shows up as a changed tree or changed content. Keyboard input is queued before anything reads
 * CON, because those reads wait for keys. Each test closes the handles it opens, and two of them
 * check that the count of open files is back at zero.
 */
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "base/pc_keys.h"
#include "platform/dos_test_support.h"
#include "platform/pc/display.h"
#include "platform/pc/dos_file_system.h"
#include "platform/pc/dos_files.h"
#include "platform/pc/dos_text_files.h"
#include "platform/pc/keyboard.h"

namespace talmor::testing {
namespace {

using namespace talmor::pc;

// Gives each test a drive C with FILE.TXT in its root and a SUB directory, both written to the
// host before DOS boots.
class DosDevicesTest : public DosTest {
 protected:
  void SetUp() override {
    DosTest::SetUp();
    WriteHostFile("c/file.txt", "file");
    WriteHostFile("c/sub/nul", "keep");  // a host file whose name DOS reads as a device
    BootDos();
  }

  // Every host file and directory under the drive, relative to its root.
  std::set<std::string> HostTree() const {
    std::set<std::string> names;
    // Only names are collected, so two equal trees show that nothing was created, removed or
    // renamed; changed content needs a check of its own.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(temp_ / "c"))
      names.insert(std::filesystem::relative(entry.path(), temp_ / "c").string());
    return names;
  }

  // Queues the keys ahead of the read that takes them. The cast to an unsigned byte keeps
  // characters above 127 from turning negative.
  static void Type(const std::string& keys) {
    for (const char c : keys) {
      const PcKey key = CharacterKey(static_cast<std::uint8_t>(c));
      PushKey(key.scan_code, key.character);
    }
  }
};

struct Device {
  const char* name;
  DosError transfer;  // of a read or write through it (CON's reads wait for the keyboard)
};
// The names are in capitals, and the tests derive the other spellings from them. LPT stops at 3
// while COM goes to 4.
const Device kDevices[] = {
    {"NUL", kDosOk},        {"CON", kDosOk},        {"AUX", kDosNotReady},
    {"PRN", kDosNotReady},  {"LPT1", kDosNotReady}, {"LPT2", kDosNotReady},
    {"LPT3", kDosNotReady}, {"COM1", kDosNotReady}, {"COM2", kDosNotReady},
    {"COM3", kDosNotReady}, {"COM4", kDosNotReady}, {"CLOCK$", kDosNotReady},
};

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}
// Capital first letter only: "CLOCK$" becomes "Clock$" and "LPT1" becomes "Lpt1".
std::string Mixed(std::string text) {
  text = Lower(text);
  text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

// Tries 12 devices in 3 spellings, 7 directories and 5 endings, which makes 1260 paths, each
// opened in 5 ways.
TEST_F(DosDevicesTest, DeviceNamesOpenTheDeviceInEveryDirectoryNeverAHostFile) {
  const std::set<std::string> before = HostTree();
  const char* const directories[] = {"", "C:\\", "C:\\SUB\\", "sub/", "C:SUB\\", "\\SUB\\", "Z:\\"};
  const char* const extensions[] = {"", ".TXT", ".", ".a.b", ":"};
  for (const Device& device : kDevices)
    for (const std::string& name :
         {std::string(device.name), Lower(device.name), Mixed(device.name)})
      for (const char* directory : directories)
        for (const char* extension : extensions) {
          // For example, "sub/" + "Nul" + ".a.b" gives "sub/Nul.a.b", which still has to mean NUL.
          const std::string path = directory + name + extension;
          SCOPED_TRACE(path);
          // Every open mode and create give the device; what goes through it is the device's.
          for (const int mode : {0x00, 0x01, 0x02, 0x42, -1}) {
            std::uint16_t handle = 0;
            // Mode -1 stands for create; the others are passed to open as they are.
            const DosError error = mode < 0 ? DosCreateFile(Dos(path), 0, handle)
                                            : DosOpenFile(Dos(path), mode, handle);
            ASSERT_EQ(error, kDosOk) << "mode " << mode;
            EXPECT_TRUE(DosHandleIsDevice(handle));
            std::uint16_t done = 0;
            char byte = 'x';
            // The low three bits hold the access: 0 reads, 1 writes, 2 does both, so 0x42 counts
            // as 2. For create, -1 & 0x07 is 7, so it is written to as well.
            if ((mode & 0x07) != 0) {
              EXPECT_EQ(DosWriteFile(handle, &byte, 1, done), device.transfer) << "mode " << mode;
              EXPECT_EQ(done, device.transfer == kDosOk ? 1 : 0);  // NUL and CON take it
            }
            if (mode != 0x01 && std::string(device.name) != "CON") {
              EXPECT_EQ(DosReadFile(handle, &byte, 1, done), device.transfer) << "mode " << mode;
              // No byte arrives in either case: NUL succeeds at end of file, and the other devices
              // fail.
              EXPECT_EQ(done, 0);
            }
            EXPECT_EQ(DosCloseFile(handle), kDosOk);
          }
          // What changes files by name refuses a device.
          EXPECT_EQ(DosDeleteFile(Dos(path)), kDosAccessDenied);
          EXPECT_EQ(DosSetAttributes(Dos(path), kAttributeReadOnly), kDosAccessDenied);
          EXPECT_EQ(DosMakeDirectory(Dos(path)), kDosAccessDenied);
          EXPECT_EQ(DosRemoveDirectory(Dos(path)), kDosAccessDenied);
        }
  EXPECT_EQ(HostTree(), before);
  // The tree compares names alone, so this shows that none of the writes to NUL landed in the host
  // file.
  EXPECT_EQ(ReadHostFile("c/sub/nul"), "keep");
  EXPECT_EQ(DosOpenFileCount(), 0);
}

// The directory part is still checked before a device name counts: a missing directory, a file
// used as a directory and an unknown drive each give path not found, for open and create alike.
TEST_F(DosDevicesTest, ADeviceNeedsItsDirectory) {
  const char* const paths[] = {"C:\\NODIR\\NUL", "C:\\NODIR\\CON.TXT", "C:\\FILE.TXT\\NUL",
                               "C:\\NODIR\\PRN", "Q:\\NUL"};
  for (const char* path : paths) {
    SCOPED_TRACE(path);
    std::uint16_t handle = 0;
    EXPECT_EQ(DosOpenFile(Dos(path), 0x02, handle), kDosPathNotFound);
    EXPECT_EQ(DosCreateFile(Dos(path), 0, handle), kDosPathNotFound);
  }
}

// A device name must match the whole part before the dot: "NU.L" has the base "NU", and "LPT4" is
// one past the last printer port.
TEST_F(DosDevicesTest, NamesThatOnlyLookLikeDevicesAreFiles) {
  const char* const names[] = {"NULL", "CONS.TXT", "LPT4",     "COM5", "COM0", "LPT",
                               "XNUL", "CLOCK",    "AUXI.TXT", "NU.L", "PRN1", "CON_"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    std::uint16_t handle = 0;
    ASSERT_EQ(DosCreateFile(Dos(std::string("C:\\") + name), 0, handle), kDosOk);
    EXPECT_EQ(DosCloseFile(handle), kDosOk);
    EXPECT_TRUE(HostExists(std::string("c/") + name));
  }
}

TEST_F(DosDevicesTest, NulTakesEveryWriteAndReadsAsAnEmptyFile) {
  std::uint16_t handle = 0;
  ASSERT_EQ(DosOpenFile(Dos("C:\\SUB\\NUL"), 0x02, handle), kDosOk);
  EXPECT_TRUE(DosHandleWritable(handle));
  EXPECT_TRUE(DosHandleIsDevice(handle));
  std::uint16_t done = 0;
  EXPECT_EQ(DosWriteFile(handle, "12345", 5, done), kDosOk);
  EXPECT_EQ(done, 5);
  char buffer[8];
  // Success with a count of 0 is how DOS reports end of file.
  EXPECT_EQ(DosReadFile(handle, buffer, sizeof buffer, done), kDosOk);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(DosCloseFile(handle), kDosOk);
  // Opened for reading only, it refuses writing as any handle does.
  ASSERT_EQ(DosOpenFile(Dos("nul"), 0x00, handle), kDosOk);
  EXPECT_EQ(DosWriteFile(handle, "1", 1, done), kDosAccessDenied);
  EXPECT_EQ(DosCloseFile(handle), kDosOk);
  EXPECT_EQ(ReadHostFile("c/sub/nul"), "keep");
}

TEST_F(DosDevicesTest, ConReadsATypedLineAndWritesOnTheConsole) {
  // Backspace removes the b, so the finished line is "ac" followed by carriage return and line
  // feed, four bytes in all.
  Type("ab\bc\r");
  std::uint16_t handle = 0;
  ASSERT_EQ(DosOpenFile(Dos("CON"), 0x02, handle), kDosOk);
  char buffer[8] = {};
  std::uint16_t done = 0;
  // Asking for 3 of the 4 bytes leaves the line feed for the next read, which gets it without any
  // further key.
  EXPECT_EQ(DosReadFile(handle, buffer, 3, done), kDosOk);
  EXPECT_EQ(std::string(buffer, done), "ac\r");
  EXPECT_EQ(DosReadFile(handle, buffer, sizeof buffer, done), kDosOk);
  EXPECT_EQ(std::string(buffer, done), "\n");
  EXPECT_EQ(DosWriteFile(handle, "XY", 2, done), kDosOk);
  EXPECT_EQ(done, 2);
  EXPECT_EQ(DosCloseFile(handle), kDosOk);
  // The typed line was echoed (the Backspace rubbed out its character), then XY on the next line.
  const std::uint8_t* screen = DisplayedScreen();
  EXPECT_EQ(std::string({static_cast<char>(screen[0]), static_cast<char>(screen[2]),
                         static_cast<char>(screen[4])}),
            "ac ");
  EXPECT_EQ(std::string({static_cast<char>(screen[160]), static_cast<char>(screen[162])}), "XY");
}

TEST_F(DosDevicesTest, TextFilesOnDevices) {
  const std::set<std::string> before = HostTree();
  struct Case {
    const char* path;
    std::uint16_t open;   // of Rewrite, Append and Reset
    std::uint16_t write;  // of a line written after Rewrite or Append
    std::uint16_t end;    // of EndOfText after Reset
  };
  const Case cases[] = {
      {"NUL", 0, 0, 0},
      {"c:\\sub\\nul.txt", 0, 0, 0},
      {"CON", 0, 0, 0},
      {"PRN", 0, kIoDriveNotReady, kIoDriveNotReady},
      {"C:\\SUB\\com1.dat", 0, kIoDriveNotReady, kIoDriveNotReady},
      {"C:\\NODIR\\NUL", kDosPathNotFound, kIoNotOpen, kIoNotOpen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    TextFile file;
    AssignText(file, Dos(c.path));
    // A device has no old content to keep or replace, so Rewrite and Append are held to the same
    // results.
    for (const auto open : {RewriteText, AppendText}) {
      open(file);
      EXPECT_EQ(IoResult(), c.open);
      WriteLineText(file, Dos("vanishes"));
      EXPECT_EQ(IoResult(), c.write);
      CloseText(file);
      // Takes any error the close left, so that it is not mistaken for the result of the next
      // open.
      IoResult();
    }
    if (std::string(c.path) == "CON") continue;  // reading it waits for the keyboard
    ResetText(file);
    EXPECT_EQ(IoResult(), c.open);
    // End of text is true in every case, even when the device is not ready or the file never
    // opened; only the IoResult that follows tells them apart.
    EXPECT_TRUE(EndOfText(file));
    EXPECT_EQ(IoResult(), c.end);
    CloseText(file);
    IoResult();
  }
  EXPECT_EQ(HostTree(), before);
  EXPECT_EQ(DosOpenFileCount(), 0);

  Type("typed\r");
  TextFile console;
  AssignText(console, Dos("CON"));
  ResetText(console);
  ShortText line;
  ReadLineText(console, line);
  // The line comes back without the carriage return that ended it.
  EXPECT_EQ(line.Bytes(), "typed");
  CloseText(console);
  EXPECT_EQ(IoResult(), 0);
}

}  // namespace
}  // namespace talmor::testing
