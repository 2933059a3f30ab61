/*
 * Raises interrupt 21h on the emulated machine the way a DOS program would, then checks the
 * returned registers and the bytes left in emulated memory. A request goes in as a register set,
 * with path strings copied to kStrings and answers collected in kBuffers, and Call hands back the
 * registers as the service left them. The fixture boots with SUB as the current directory of C:,
 * so relative names start there. Several tests also read the host files, to show that a service
 * reached the disk.
 */
#include <cstring>
#include <string>

#include "platform/dos_test_support.h"
#include "platform/pc/clock.h"
#include "platform/pc/memory.h"
#include "platform/pc/registers.h"

namespace talmor::testing {
namespace {

using namespace talmor::pc;

// Scratch memory of the tests: strings at 2000:0000, buffers at 3000:0000.
constexpr std::uint16_t kStrings = 0x2000;
constexpr std::uint16_t kBuffers = 0x3000;

class DosInterruptTest : public DosTest {
 protected:
  void SetUp() override {
    DosTest::SetUp();
    WriteHostFile("c/file.txt", "0123456789");
    WriteHostFile("c/sub/a.txt", "a");
    WriteHostFile("c/Long File Name.txt", "long");
    BootDos([](MachineConfig& config) { config.drives[0].current_directory = "SUB"; });
  }

  // Registers with DS:DX (and DS:SI) on a zero-terminated copy of the text.
  Registers WithString(std::uint16_t ax, const std::string& text) {
    CopyToMemory(FarPtr{kStrings, 0}, text.c_str(), text.size() + 1);
    Registers r;
    r.ax = ax;
    r.ds = kStrings;
    r.dx = r.si = 0;
    // ES:DI is where functions 60h, 7160h, 714Eh and 71A0h put their answers; exec reads its
    // parameter block at ES:BX in the same segment.
    r.es = kBuffers;
    r.di = 0;
    return r;
  }
  // The set is passed by value, so the caller's copy keeps the request while the returned one
  // holds the answer and the carry flag.
  Registers Call(Registers r) {
    Interrupt(0x21, r);
    return r;
  }
  std::string StringAt(std::uint16_t segment, std::uint16_t offset) {
    std::string text;
    for (std::uint16_t i = 0;; ++i) {
      const std::uint8_t c = PeekByte(FarPtr{segment, static_cast<std::uint16_t>(offset + i)});
      if (c == 0) return text;
      text.push_back(static_cast<char>(c));
    }
  }
  std::uint32_t Dword(FarPtr p) {
    // The low word comes first: words 000Ah and 0000h at p and p + 2 give 10.
    return PeekWord(p) |
           (std::uint32_t{PeekWord(FarPtr{p.segment, static_cast<std::uint16_t>(p.offset + 2)})}
            << 16);
  }
};

TEST_F(DosInterruptTest, VersionsDrivesAndDirectories) {
  Registers r = Call(Registers{.ax = 0x3000});
  EXPECT_EQ(r.al(), 5);
  EXPECT_EQ(r.ah(), 0);
  r = Call(Registers{.ax = 0x3306});
  EXPECT_EQ(r.bl(), 5);
  EXPECT_EQ(r.bh(), 0);
  BootDos([](MachineConfig& config) {
    config.true_version_minor = 50;
    config.drives[0].current_directory = "SUB";
  });
  r = Call(Registers{.ax = 0x3306});
  EXPECT_EQ(r.bl(), 5);
  EXPECT_EQ(r.bh(), 50);

  // Functions 19h and 0Eh count drives from 0 (2 is C:), while 47h and 36h below count from 1 and
  // take 0 as the current drive.
  EXPECT_EQ(Call(Registers{.ax = 0x1900}).al(), 2);
  r = Call(Registers{.ax = 0x0E00, .dx = 2});
  EXPECT_EQ(r.al(), 26);

  r = Call(Registers{.ax = 0x4700, .dx = 0, .si = 0x10, .ds = kBuffers});
  EXPECT_FALSE(r.carry());
  EXPECT_EQ(StringAt(kBuffers, 0x10), "SUB");
  r = Call(Registers{.ax = 0x4700, .dx = 5, .si = 0x10, .ds = kBuffers});
  EXPECT_TRUE(r.carry());
  EXPECT_EQ(r.ax, 0x000F);

  r = Call(WithString(0x3B00, "\\"));
  EXPECT_FALSE(r.carry());
  r = Call(Registers{.ax = 0x4700, .dx = 3, .si = 0x10, .ds = kBuffers});
  EXPECT_EQ(StringAt(kBuffers, 0x10), "");
  r = Call(WithString(0x3B00, "NODIR"));
  EXPECT_TRUE(r.carry());
  EXPECT_EQ(r.ax, 3);

  // Function 36h reports a bad drive by AX = FFFFh and leaves carry clear, unlike 47h above.
  r = Call(Registers{.ax = 0x3600, .dx = 5});
  EXPECT_EQ(r.ax, 0xFFFF);
  EXPECT_FALSE(r.carry());
  r = Call(Registers{.ax = 0x3600, .dx = 0});
  EXPECT_NE(r.ax, 0xFFFF);
  EXPECT_EQ(r.cx, 512);
}

TEST_F(DosInterruptTest, VectorsDateAndTime) {
  // AL is the vector number, 60h; 25h takes the address in DS:DX and 35h gives it back in ES:BX.
  Call(Registers{.ax = 0x2560, .dx = 0x1234, .ds = 0x5678});
  Registers r = Call(Registers{.ax = 0x3560});
  EXPECT_EQ(r.es, 0x5678);
  EXPECT_EQ(r.bx, 0x1234);
  r = Call(Registers{.ax = 0x2A00});
  EXPECT_EQ(r.cx, GetDate().year);
  r = Call(Registers{.ax = 0x2C00});
  EXPECT_LT(r.ch(), 24);
  EXPECT_LT(r.dl(), 100);
}

// One handle carries its position through the calls: seek to 4, read 3 bytes to reach 7, then
// write XY over bytes 7 and 8, which turns 0123456789 into 0123456XY9.
TEST_F(DosInterruptTest, FileHandlesThroughMemory) {
  Registers r = Call(WithString(0x3D02, "C:\\FILE.TXT"));
  ASSERT_FALSE(r.carry());
  const std::uint16_t handle = r.ax;
  r = Call(Registers{.ax = 0x4200, .bx = handle, .cx = 0, .dx = 4});
  EXPECT_EQ(r.ax, 4);
  EXPECT_EQ(r.dx, 0);
  r = Call(Registers{.ax = 0x3F00, .bx = handle, .cx = 3, .dx = 0, .ds = kBuffers});
  EXPECT_EQ(r.ax, 3);
  char read[3];
  CopyFromMemory(read, FarPtr{kBuffers, 0}, 3);
  EXPECT_EQ(std::string(read, 3), "456");
  CopyToMemory(FarPtr{kBuffers, 0x100}, "XY", 2);
  r = Call(Registers{.ax = 0x4000, .bx = handle, .cx = 2, .dx = 0x100, .ds = kBuffers});
  EXPECT_EQ(r.ax, 2);
  // CX:DX is a signed 32-bit distance, here FFFFFFFFh or -1, so the 10-byte file gives position 9.
  r = Call(Registers{.ax = 0x4202, .bx = handle, .cx = 0xFFFF, .dx = 0xFFFF});  // end - 1
  EXPECT_EQ(r.ax, 9);
  r = Call(Registers{.ax = 0x3E00, .bx = handle});
  EXPECT_FALSE(r.carry());
  r = Call(Registers{.ax = 0x3E00, .bx = handle});
  EXPECT_TRUE(r.carry());
  EXPECT_EQ(r.ax, 6);
  EXPECT_EQ(ReadHostFile("c/file.txt"), "0123456XY9");

  r = Call(WithString(0x3D03, "C:\\FILE.TXT"));
  EXPECT_TRUE(r.carry());
  EXPECT_EQ(r.ax, 5);
  r = Call(WithString(0x3C00, "C:\\NEW.TXT"));
  ASSERT_FALSE(r.carry());
  Call(Registers{.ax = 0x3E00, .bx = r.ax});
  EXPECT_TRUE(HostExists("c/NEW.TXT"));
  r = Call(WithString(0x4300, "C:\\FILE.TXT"));
  EXPECT_EQ(r.cx, 0x20);
  r = Call(WithString(0x4100, "C:\\NEW.TXT"));
  EXPECT_FALSE(r.carry());
  EXPECT_FALSE(HostExists("c/NEW.TXT"));

  // A path with no zero within 256 bytes.
  std::memset(MemoryBase() + Linear(FarPtr{kStrings, 0}), 'A', 300);
  // The service has to give up on the missing terminator and answer path not found, rather than
  // read on through memory.
  r = Call(Registers{.ax = 0x3D00, .dx = 0, .ds = kStrings});
  EXPECT_TRUE(r.carry());
  EXPECT_EQ(r.ax, 3);
}

TEST_F(DosInterruptTest, SearchesFillTheTransferArea) {
  // The transfer area starts at 200h, so the attribute at 15h, the size at 1Ah and the name at 1Eh
  // are read at 215h, 21Ah and 21Eh.
  Call(Registers{.ax = 0x1A00, .dx = 0x200, .ds = kBuffers});
  Registers r = Call(WithString(0x4E00, "C:\\*.TXT"));
  ASSERT_FALSE(r.carry());
  const FarPtr dta{kBuffers, 0x200};
  EXPECT_EQ(PeekByte(FarPtr{kBuffers, 0x215}), 0x20);
  EXPECT_EQ(Dword(FarPtr{kBuffers, 0x21A}), 4u);
  EXPECT_EQ(StringAt(kBuffers, 0x21E), "LONGFI~1.TXT");
  r = Call(Registers{.ax = 0x4F00});
  ASSERT_FALSE(r.carry());
  EXPECT_EQ(StringAt(kBuffers, 0x21E), "FILE.TXT");
  EXPECT_EQ(Dword(FarPtr{kBuffers, 0x21A}), 10u);
  // Asking again after the end gives the same 12h, no more files, instead of starting over.
  for (int i = 0; i < 2; ++i) {
    r = Call(Registers{.ax = 0x4F00});
    EXPECT_TRUE(r.carry());
    EXPECT_EQ(r.ax, 0x12);
  }
  r = Call(Registers{.ax = 0x2F00});
  EXPECT_EQ(r.es, dta.segment);
  EXPECT_EQ(r.bx, dta.offset);
  // A missing directory is error 3, not the 12h of a search that has run out of matches.
  r = Call(WithString(0x4E00, "C:\\NODIR\\*.*"));
  EXPECT_EQ(r.ax, 3);
}

TEST_F(DosInterruptTest, TrueNameAndLongNameServices) {
  Registers r = Call(WithString(0x6000, "..\\file.txt"));
  ASSERT_FALSE(r.carry());
  EXPECT_EQ(StringAt(kBuffers, 0), "C:\\FILE.TXT");
  r = Call(WithString(0x6000, "Q:\\X"));
  EXPECT_TRUE(r.carry());
  EXPECT_EQ(r.ax, 3);

  r = WithString(0x7160, "C:\\LONGFI~1.TXT");
  r.cx = 0x0002;
  r = Call(r);
  ASSERT_FALSE(r.carry());
  EXPECT_EQ(StringAt(kBuffers, 0), "C:\\Long File Name.txt");
  r = WithString(0x7160, "C:\\Long File Name.txt");
  r.cx = 0x8001;
  r = Call(r);
  ASSERT_FALSE(r.carry());
  EXPECT_EQ(StringAt(kBuffers, 0), "C:\\LONGFI~1.TXT");

  // SI = 1 replaces the zero from WithString and asks for times in DOS format. The search handle
  // returned in AX stays open until 71A1h closes it.
  r = WithString(0x714E, "C:\\long*");
  r.cx = 0x003F;
  r.si = 1;
  r = Call(r);
  ASSERT_FALSE(r.carry());
  const std::uint16_t handle = r.ax;
  // The long-name record has its attributes at 0, the low half of the size at 20h, the long name
  // at 2Ch and the short name at 130h.
  EXPECT_EQ(Dword(FarPtr{kBuffers, 0}), 0x20u);
  EXPECT_EQ(Dword(FarPtr{kBuffers, 0x20}), 4u);
  EXPECT_EQ(StringAt(kBuffers, 0x2C), "Long File Name.txt");
  EXPECT_EQ(StringAt(kBuffers, 0x130), "LONGFI~1.TXT");
  r = Call(Registers{.ax = 0x714F, .bx = handle, .si = 1, .es = kBuffers});
  EXPECT_TRUE(r.carry());
  EXPECT_EQ(r.ax, 0x12);
  r = Call(Registers{.ax = 0x71A1, .bx = handle});
  EXPECT_FALSE(r.carry());
  r = Call(Registers{.ax = 0x71A1, .bx = handle});
  EXPECT_EQ(r.ax, 6);

  r = WithString(0x71A0, "C:\\");
  r.cx = 32;
  r = Call(r);
  ASSERT_FALSE(r.carry());
  EXPECT_EQ(StringAt(kBuffers, 0), "FAT");
  EXPECT_EQ(r.bx & 0x4000, 0x4000);
  EXPECT_EQ(r.cx, 255);
  EXPECT_EQ(r.dx, 260);

  r = Call(Registers{.ax = 0x71FF});
  EXPECT_TRUE(r.carry());
  EXPECT_EQ(r.ax, 0x7100);
}

TEST_F(DosInterruptTest, ExecRunsTheInterpreterWithItsTail) {
  // The first byte is the length of the tail, 12h or 18 characters, without the closing carriage
  // return.
  const std::string tail = "\x12/C VER >C:\\VER.OUT\r";
  CopyToMemory(FarPtr{kBuffers, 0x80}, tail.data(), tail.size());
  PokeWord(FarPtr{kBuffers, 0}, 0);     // environment: the parent's
  PokeWord(FarPtr{kBuffers, 2}, 0x80);  // command tail, offset
  PokeWord(FarPtr{kBuffers, 4}, kBuffers);
  Registers r = WithString(0x4B00, "C:\\COMMAND.COM");
  r.bx = 0;
  r = Call(r);
  EXPECT_FALSE(r.carry());
  EXPECT_EQ(ReadHostFile("c/VER.OUT"), "TALMOR PC version 1.0. Reported DOS version 5.00.\r\n");
  r = Call(Registers{.ax = 0x4D00});
  EXPECT_EQ(r.ax, 0);
  // The file exists but is not a program, and exec answers with error 2, file not found.
  r = WithString(0x4B00, "C:\\SUB\\A.TXT");
  r.bx = 0;
  r = Call(r);
  EXPECT_TRUE(r.carry());
  EXPECT_EQ(r.ax, 2);
}

TEST_F(DosInterruptTest, OtherFunctionsAreInvalid) {
  for (std::uint16_t ax : {0x0000, 0x5700, 0x6C00, 0xFF00}) {
    Registers r = Call(Registers{.ax = ax});
    EXPECT_TRUE(r.carry()) << std::hex << ax;
    EXPECT_EQ(r.ax, 1) << std::hex << ax;
  }
}

}  // namespace
}  // namespace talmor::testing
