// Booting gives a fresh machine: a run finds the PC as the one before it found it, whatever that
// run changed (every part of the machine's state, and the memory outside it).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/dos_test_support.h"
#include "platform/pc/clock.h"
#include "platform/pc/console.h"
#include "platform/pc/display.h"
#include "platform/pc/dos_devices.h"
#include "platform/pc/dos_drives.h"
#include "platform/pc/dos_environment.h"
#include "platform/pc/dos_exec.h"
#include "platform/pc/dos_files.h"
#include "platform/pc/dos_search.h"
#include "platform/pc/dos_temporary_files.h"
#include "platform/pc/dos_text_files.h"
#include "platform/pc/graphics.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/machine.h"
#include "platform/pc/memory.h"
#include "platform/pc/mouse_input.h"
#include "platform/pc/registers.h"
#include "platform/pc/video.h"

namespace talmor::pc {
namespace {

using testing::Dos;

Registers Call(std::uint8_t vector, std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0,
               std::uint16_t dx = 0) {
  Registers r;
  r.ax = ax;
  r.bx = bx;
  r.cx = cx;
  r.dx = dx;
  Interrupt(vector, r);
  return r;
}

std::string Num(long long n) {
  return std::to_string(n);
}

// The first handles a fresh machine gives: what the program that changed everything leaves
// open, and what the next run tries.
constexpr std::uint16_t kFirstFileHandle = 5;
constexpr std::uint16_t kFirstLongSearch = 1;
constexpr std::uint16_t kFirstEmsHandle = 1;

// Every byte of the address space but the tick count (the clock's, read below), as a hash.
std::string MemoryHash() {
  std::vector<std::uint8_t> bytes(kAddressSpaceBytes);
  CopyFromMemory(bytes.data(), {0, 0}, bytes.size());
  const std::size_t tick_count = (std::size_t{kBiosDataSegment} << 4) + kTickCountOffset;
  for (std::size_t i = 0; i < 4; ++i) bytes[tick_count + i] = 0;
  std::uint64_t hash = 14695981039346656037ull;
  for (const std::uint8_t b : bytes) hash = (hash ^ b) * 1099511628211ull;
  return Num(static_cast<long long>(hash));
}

// The short names a search finds, in order.
std::string ShortNames(const ShortText& pattern) {
  std::string names;
  DosSearchRecord entry;
  for (DosError error = DosFindFirst(pattern, 0, entry); error == kDosOk;
       error = DosFindNext(entry))
    names += std::string(entry.name.View()) + ";";
  return names;
}

// The PC as a program finds it, one line per part. Looking changes some of it, the same way in
// every run.
std::string StateAtStart() {
  std::string s;
  auto add = [&s](const char* name, const std::string& value) {
    s += name;
    s += '=';
    s += value;
    s += '\n';
  };
  add("counts", std::to_string(IdleCount()) + "," + std::to_string(TimedWaitCount()) + "," +
                    std::to_string(ServiceCallCount()) + "," + std::to_string(BellCount()));
  add("standard output", TakeStandardOutput());
  add("memory", MemoryHash());
  add("heap", Num(HeapTotalFree()) + "," + Num(HeapLargestFree()));
  add("video", Num(VideoAdapter()) + "," + Num(Cursor().column) + "," + Num(Cursor().row) + "," +
                   Num(CursorShape()));
  const TextWindow window = CurrentWindow();
  add("console", Num(window.left) + "," + Num(window.top) + "," + Num(window.right) + "," +
                     Num(window.bottom) + "," + Num(TextAttr()));
  add("keyboard", Num(BufferedKeyCount()));
  {
    // Where the pointer is, which ranges hold it, and whether one show makes it visible.
    const Registers at = Call(0x33, 3);
    SetMouseInput(-1000, -1000, kMouseLeft);
    const Registers low = Call(0x33, 3);
    SetMouseInput(10000, 10000, 0);
    const Registers high = Call(0x33, 3);
    const std::uint8_t before = ReadCellAttribute(79, 24);
    Call(0x33, 1);
    const std::uint8_t shown = ReadCellAttribute(79, 24);
    Call(0x33, 2);
    add("mouse", Num(at.cx) + "," + Num(at.dx) + "," + Num(at.bx) + " " + Num(low.cx) + "," +
                     Num(low.dx) + "," + Num(low.bx) + " " + Num(high.cx) + "," + Num(high.dx) +
                     " " + Num(before != shown));
  }
  {
    const Registers pages = Call(0x67, 0x4200);
    const Registers map = Call(0x67, 0x4400, 0, 0, kFirstEmsHandle);
    const Registers allocated = Call(0x67, 0x4300, 1);
    add("ems", Num(pages.bx) + "/" + Num(pages.dx) + " map " + Num(map.ah()) + " new " +
                   Num(allocated.dx) + " frame " + Num(PeekByte({kEmsFrameSegment, 0})));
  }
  const DosDateTime now = ClockNow();
  add("clock", Num(now.date.year) + "-" + Num(now.date.month) + "-" + Num(now.date.day) + " " +
                   Num(now.time.hour) + ":" + Num(now.time.minute) + ":" + Num(now.time.second));
  add("graphics", Num(DrawColour()) + "," + Num(CurrentLineStyle().style) + "," +
                      Num(CurrentLineStyle().thickness) + "," + Num(GraphicsX()) + "," +
                      Num(GraphicsY()) + "," + Num(static_cast<long long>(DrawnTexts().size())) +
                      "," + Num(LastPortWrite(kHerculesConfigPort).value_or(0xFFFF)));
  ShortText directory;
  (void)DosGetCurrentDirectory(0, directory);
  add("drive", Num(DosGetCurrentDrive()) + " " + std::string(directory.View()));
  {
    std::uint8_t byte = 0;
    std::uint16_t done = 0;
    const DosError read = DosReadFile(kFirstFileHandle, &byte, 1, done);
    add("files", Num(DosOpenFileCount()) + "," + Num(read) + "," + Num(MarkedTemporaryCount()));
    // The host files of the handles an earlier run left open are closed.
    const auto host_files = std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                          std::filesystem::directory_iterator());
    add("host files", Num(host_files));
  }
  const Registers dta = Call(0x21, 0x2F00);
  add("dta", Num(dta.es) + ":" + Num(dta.bx));
  {
    DosLongFindRecord long_next;
    const DosError long_more = DosLongFindNext(kFirstLongSearch, long_next);
    // The state bytes of a new search tell which search it is.
    DosSearchRecord first;
    (void)DosFindFirst(Dos("C:\\SUB\\*.*"), 0x10, first);
    std::string state;
    for (const std::uint8_t b : first.state) state += Num(b) + ".";
    const DosError more = DosFindNext(first);
    add("searches",
        Num(long_more) + " " + state + " " + Num(more) + std::string(first.name.View()));
  }
  {
    std::string environment;
    for (const EnvironmentVariable& variable : DosEnvironment()) {
      environment += variable.first + "=" + variable.second + ";";
    }
    add("environment", environment + " " + std::string(DosProgramPath().View()));
  }
  {
    // The short names of the directory's long names, given as a run first sees them.
    add("short names", ShortNames(Dos("C:\\SUB\\*.*")));
  }
  add("text files", Num(IoResult()));
  add("exec", Num(DosChildExitCode()));
  {
    // The rest of a line typed at CON comes before any new key.
    (void)PushKey(0x2D, 'X');
    (void)PushKey(0x1C, '\r');
    std::uint8_t byte = 0;
    const std::uint16_t read = ReadConsoleDevice(&byte, 1);
    add("con", Num(read) + "," + Num(byte));
  }
  return s;
}

// Changes every kind of state the PC has.
void ChangeEverything() {
  (void)HeapAllocate(5000);
  PokeByte({0x2000, 0x10}, 0x55);
  SoundBell();
  WriteStandardOutput("left behind");
  SetCursorPosition(40, 12);
  SetCursorShape(0x2000);
  OpenWindow(5, 5, 30, 10);
  SetTextAttr(0x4E);
  ConsoleWrite(Dos("dirty"));
  (void)PushKey(0x1E, 'a');
  Call(0x33, 1);  // the pointer shown
  Call(0x33, 1);
  Call(0x33, 7, 100, 200);  // ranges
  Call(0x33, 8, 50, 60);
  SetMouseInput(150, 55, kMouseRight);
  for (int i = 0; i < 20; ++i) Call(0x33, 3);
  const Registers ems = Call(0x67, 0x4300, 3);
  EXPECT_EQ(ems.dx, kFirstEmsHandle);
  Call(0x67, 0x4400, 1, 0, ems.dx);  // logical page 1 into physical page 0
  PokeByte({kEmsFrameSegment, 0}, 0x77);
  (void)SetDate(2030, 6, 15);
  (void)SetTime(DosTime{13, 14, 15, 0});
  SetDrawColour(5);
  SetLineStyle(LineStyle{1, 0x00FF, kThickWidth});
  SetGraphicsPosition(30, 40);
  OutTextXY(1, 2, "drawn");
  PortWrite(kHerculesConfigPort, 3);
  (void)DosChangeDirectory(Dos("C:\\SUB"));
  std::uint16_t file = 0;
  (void)DosOpenFile(Dos("C:\\SUB\\FILE.TXT"), kOpenReadWrite, file);
  EXPECT_EQ(file, kFirstFileHandle);
  (void)DosMarkTemporary(Dos("C:\\SUB\\GONE.TMP"));
  Call(0x21, 0x1A00, 0, 0, 0x0200);  // a DTA of its own (DS is 0)
  DosSearchRecord search;
  (void)DosFindFirst(Dos("C:\\SUB\\*.*"), 0x10, search);
  DosLongFindRecord record;
  std::uint16_t long_search = 0;
  (void)DosLongFindFirst(Dos("C:\\SUB\\*"), 0x10, 0, record, long_search);
  EXPECT_EQ(long_search, kFirstLongSearch);
  TextFile missing;
  AssignText(missing, Dos("C:\\MISSING.TXT"));
  ResetText(missing);  // the pending result stays
  (void)DosExecute(Dos("Z:\\COMMAND.COM"), Dos("/C NOSUCH"));
  (void)PushKey(0x1E, 'a');
  (void)PushKey(0x30, 'b');
  (void)PushKey(0x1C, '\r');
  std::uint8_t byte = 0;
  (void)ReadConsoleDevice(&byte, 1);  // "b" and the line end are left to read
  (void)PushKey(0x1E, 'a');
  (void)DosSelectDrive(25);  // the system drive, Z:
}

class MachineStateTest : public testing::DosTest {
 protected:
  void SetUp() override {
    DosTest::SetUp();
    WriteHostFile("c/sub/file.txt", "text\r\n");
    WriteHostFile("c/sub/other.txt", "more\r\n");
  }

  // A run on a fresh front end, as the harness does it; `program` runs once the PC is booted.
  void Run(const std::function<void()>& program) {
    testing::FakeFrontEnd front_end;
    front_end.max_polls = 1000;
    pc::MachineConfig config;
    config.drives = {pc::DriveConfig{'C', Host("c"), true, ""}};
    config.clock_start = DateTime{};
    config.inherit_environment = false;
    config.environment = {{"PROMPT", "$P$G"}};
    Boot(config, front_end);
    try {
      program();
    } catch (const MachineStop&) {
    }
    EndRun();
  }

  std::string StartStateAfter(const std::function<void()>& before) {
    if (before) Run(before);
    std::string state;
    Run([&] { state = StateAtStart(); });
    return state;
  }
};

TEST_F(MachineStateTest, EveryRunStartsFromTheSamePc) {
  const std::string fresh = StartStateAfter(nullptr);
  EXPECT_EQ(StartStateAfter(ChangeEverything), fresh);
  EXPECT_EQ(StartStateAfter(nullptr), fresh);
}

// The aliases of long names are given anew in each run: a name that took the first alias in one
// run leaves it free for the next.
TEST_F(MachineStateTest, EveryRunGivesAliasesAnew) {
  WriteHostFile("c/names/long file name two.txt", "two");
  Run([this] {
    WriteHostFile("c/names/long file name a.txt", "a");
    EXPECT_EQ(ShortNames(Dos("C:\\NAMES\\*.*")), "LONGFI~1.TXT;LONGFI~2.TXT;");
    std::filesystem::remove(Host("c/names/long file name a.txt"));
  });
  Run([] { EXPECT_EQ(ShortNames(Dos("C:\\NAMES\\*.*")), "LONGFI~1.TXT;"); });
}

}  // namespace
}  // namespace talmor::pc
