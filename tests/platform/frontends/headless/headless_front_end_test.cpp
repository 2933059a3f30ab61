/*
 * Runs small programs under the headless front end and inspects the RunResult: exit code, dumps,
 * machine time and lost keys. A script supplies the input, and a program draws on it one event at
 * a time by polling with IdleForInput or by waiting for a key through interrupt 16h. Timed waits
 * and clock readings move machine time without touching the script. A run ends when the program
 * returns or halts, when it polls a script that is used up, on a signal if asked for, or when it
 * goes on without polling.
 */
#include "platform/frontends/headless/headless_front_end.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/frontends/headless/harness.h"
#include "platform/pc/clock.h"
#include "platform/pc/dos_files.h"
#include "platform/pc/dos_temporary_files.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/machine.h"
#include "platform/pc/memory.h"
#include "platform/pc/registers.h"
#include "platform/pc/video.h"

namespace talmor::headless {
namespace {

RunOptions Dumping(const char* script, DumpMode mode) {
  RunOptions options;
  options.script = script;
  options.dump = mode;
  return options;
}

// The waits add up: IdleUntil(5000) jumps to 5000 ms, the script's wait adds 2500, and the clock
// that started at 10:00:00 reads 10:00:07 at 7500 ms.
TEST(HeadlessFrontEnd, TimedWaitsJumpToTheirDeadlineAndLeaveTheScript) {
  std::uint64_t after_wait = 0;
  int keys_after_wait = -1;
  pc::DosTime clock_after_script_wait;
  RunOptions options;
  options.script = "\"x\" wait 2.5";
  options.clock = pc::DateTime{2026, 3, 4, 10, 0, 0};
  const RunResult run = RunProgram(options, [&] {
    pc::IdleUntil(5000);
    pc::IdleUntil(4000);  // a deadline already past changes nothing
    after_wait = pc::NowMs();
    // Still 0 although the script begins with "x": a timed wait delivers no event, only the polls
    // below do.
    keys_after_wait = pc::BufferedKeyCount();
    pc::IdleForInput();  // "x"
    pc::IdleForInput();  // wait 2.5
    clock_after_script_wait = pc::GetTime();
    // Returning here, before a poll finds the script at its end, is why script_used_up stays
    // false.
    return 3;
  });
  EXPECT_EQ(after_wait, 5000u);
  EXPECT_EQ(keys_after_wait, 0);
  EXPECT_EQ(run.exit_code, 3);
  EXPECT_FALSE(run.script_used_up);
  EXPECT_EQ(run.machine_ms, 7500u);
  EXPECT_EQ(clock_after_script_wait.hour, 10);
  EXPECT_EQ(clock_after_script_wait.minute, 0);
  EXPECT_EQ(clock_after_script_wait.second, 7);
}

// Writes "X" in the top-left cell, then waits for keys for ever.
int WriteXAndPoll() {
  // WriteCell takes column then row, counted from 0, while CapturedScreen::Char takes row then
  // column, counted from 1. The loop below never returns; the run ends when a poll finds the
  // script used up.
  pc::WriteCell(0, 0, 'X', 0x1F);
  for (;;) pc::IdleForInput();
}

TEST(HeadlessFrontEnd, HowARunEnds) {
  // The last two programs never poll, so "Enter" stays in the script and used_up is false. Halt
  // does not come back with a value, so its lambda has to name int as its return type.
  const struct {
    const char* name;
    std::function<int()> program;
    int exit_code;
    bool used_up;
  } cases[] = {
      {"script used up while polling", WriteXAndPoll, 0, true},
      {"program returns", [] { return 7; }, 7, false},
      {"program halts", []() -> int { pc::Halt(5); }, 5, false},
  };
  for (const auto& c : cases) {
    const RunResult run = RunProgram(Dumping("Enter", DumpMode::kText), c.program);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.name;
    EXPECT_EQ(run.script_used_up, c.used_up) << c.name;
    // The final screen is dumped whichever way the run ends.
    ASSERT_EQ(run.dumps.size(), 1u) << c.name;
    EXPECT_EQ(run.output.size(), run.dumps[0].Dump(DumpMode::kText).size()) << c.name;
  }
  // With an empty script the first poll ends the run, but what was drawn before it is still in the
  // final dump.
  const RunResult run = RunProgram(Dumping("", DumpMode::kText), WriteXAndPoll);
  EXPECT_EQ(run.output.substr(0, 2), "X ");
  EXPECT_EQ(run.final_screen.Char(1, 1), 'X');
}

TEST(HeadlessFrontEnd, ScriptDumpsShowTheScreenAtTheirPoint) {
  // Shows how many keys it has read.
  const auto count_keys = [] {
    int keys = 0;
    for (;;) {
      pc::WriteCell(0, 0, static_cast<std::uint8_t>('0' + keys), 0x07);
      pc::Registers r;
      // Function 01h only looks for a key and sets the zero flag when there is none; function 00h
      // below takes it out of the buffer. The count is redrawn on each round, so the screen is up
      // to date before the next idle turn.
      r.ax = 0x0100;
      pc::Interrupt(0x16, r);  // an idle turn when no key is waiting
      if (r.zero()) continue;
      r.ax = 0x0000;
      pc::Interrupt(0x16, r);
      ++keys;
    }
    // Never reached; it gives the lambda the int return type a program needs.
    return 0;
  };
  const struct {
    const char* script;
    const char* shown;  // the first cell of each dump
  } cases[] = {
      {"dump \"a\" dump \"b\" dump", "012"},  // the last dump is the final one
      {"\"a\" dump \"b\"", "12"},
      {"\"a\" dump dump", "11"},
  };
  for (const auto& c : cases) {
    const RunResult run = RunProgram(c.script, count_keys);
    std::string shown;
    // The first cell holds the number of keys read so far, so the joined cells give the count at
    // each dump. A dump that ends the script is not doubled by the final one: "a" dump dump gives
    // "11", not "111".
    for (const CapturedScreen& s : run.dumps) shown += static_cast<char>(s.Char(1, 1));
    EXPECT_EQ(shown, c.shown) << c.script;
  }
}

TEST(HeadlessFrontEnd, DumpsGoToTheEchoAndAreKeptOnlyWhenAsked) {
  for (const bool keep : {true, false}) {
    std::FILE* echo = std::tmpfile();
    ASSERT_NE(echo, nullptr);
    RunOptions options = Dumping("\"a\" dump \"b\" dump \"c\"", DumpMode::kText);
    options.echo = echo;
    options.keep_dumps = keep;
    const RunResult run = RunProgram(options, [] {
      // Each round writes a row and then blocks for a key. Three keys let the fourth round write
      // row 3 before the script runs out, so the final screen has '3' in its fourth row.
      for (int row = 0;; ++row) {
        pc::WriteCell(0, row % 25, static_cast<std::uint8_t>('0' + row % 10), 0x07);
        pc::Registers r;
        r.ax = 0x0000;
        pc::Interrupt(0x16, r);
      }
      return 0;
    });
    std::string echoed;
    // Needed before reading: the stream is positioned after the dumps just written to it.
    std::rewind(echo);
    for (int c = 0; (c = std::fgetc(echo)) != EOF;) echoed += static_cast<char>(c);
    (void)std::fclose(echo);
    // A dump here is 25 lines of 80 one-byte cells and a newline, 2025 bytes, so three make 6075.
    // The echo gets them whether or not the run keeps them.
    EXPECT_EQ(echoed.size(), 3u * 25 * 81) << keep;  // two dumps and the final screen
    EXPECT_EQ(run.output, keep ? echoed : "") << keep;
    EXPECT_EQ(run.dumps.size(), keep ? 3u : 0u) << keep;
    EXPECT_EQ(run.final_screen.Char(4, 1), '3') << keep;  // four rows written by then
  }
}

TEST(HeadlessFrontEnd, DumpFormats) {
  const auto draw = [] {
    pc::WriteCell(0, 0, 1, 0x1F);     // ☺
    pc::WriteCell(1, 0, 0, 0xA0);     // character 0 shows as a space
    pc::WriteCell(2, 0, 0xC9, 0x4E);  // ╔
    pc::WriteCell(79, 24, 0xDB, 0x70);
    for (;;) pc::IdleForInput();
    return 0;
  };
  const struct {
    DumpMode mode;
    int lines;
  } cases[] = {
      {DumpMode::kNone, 0}, {DumpMode::kText, 25}, {DumpMode::kAttr, 25}, {DumpMode::kBoth, 50}};
  for (const auto& c : cases) {
    const RunResult run = RunProgram(Dumping("", c.mode), draw);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < run.output.size()) {
      const std::size_t end = run.output.find('\n', start);
      // Every line, the last included, has to end in a newline.
      ASSERT_NE(end, std::string::npos);
      lines.push_back(run.output.substr(start, end - start));
      start = end + 1;
    }
    ASSERT_EQ(static_cast<int>(lines.size()), c.lines);
    if (c.mode == DumpMode::kText || c.mode == DumpMode::kBoth) {
      EXPECT_EQ(lines[0].substr(0, 7), "☺ ╔");
      EXPECT_EQ(lines[0].size(), 3 + 1 + 3 + 77u);  // two 3-byte glyphs, 78 one-byte cells
      // The 79 cells before it are one-byte spaces, so byte 79 is also cell 79.
      EXPECT_EQ(lines[24].substr(79), "█");
    }
    if (c.mode == DumpMode::kAttr || c.mode == DumpMode::kBoth) {
      const std::string& first = lines[c.mode == DumpMode::kBoth ? 25 : 0];
      // 80 cells of two hex digits each.
      EXPECT_EQ(first.size(), 160u);
      EXPECT_EQ(first.substr(0, 8), "1FA04E07");
      // The last four digits are the last two cells: an untouched 07, then the 70 written at
      // column 79.
      EXPECT_EQ(lines.back().substr(156), "0770");
    }
  }
}

// Hundredths of a second since midnight: 10:00:07.00 gives 36007 * 100 = 3600700. The largest
// value, just under 8640000, fits an int easily.
int HundredthsOfDay(const pc::DosTime& t) {
  return ((t.hour * 60 + t.minute) * 60 + t.second) * 100 + t.hundredths;
}

std::uint32_t BiosTicks() {
  return pc::PeekWord({pc::kBiosDataSegment, pc::kTickCountOffset});
}

// Neither loop polls or waits, so reading the clock must itself move machine time; otherwise they
// would spin for ever.
TEST(HeadlessFrontEnd, BusyLoopsOnTheClockAdvanceMachineTimeAndEnd) {
  const struct {
    const char* name;
    std::function<void()> loop;
  } cases[] = {
      {"the time of day",
       [] {
         const int start = HundredthsOfDay(pc::GetTime());
         while (HundredthsOfDay(pc::GetTime()) - start < 200) {
         }
       }},
      {"the BIOS tick count",
       [] {
         const std::uint32_t start = BiosTicks();
         // At about 55 ms a tick, 37 ticks are some two seconds, like the 200 hundredths of the
         // other case, so both share the bounds below.
         while (BiosTicks() - start < 37) {
         }
       }},
  };
  for (const auto& c : cases) {
    const RunResult run = RunProgram("", [&] {
      c.loop();
      return 7;
    });
    EXPECT_EQ(run.exit_code, 7) << c.name;
    // The bounds are loose because the loops see time only in whole units: the start may fall
    // inside a hundredth or a tick, and the end is noticed at a later reading.
    EXPECT_GE(run.machine_ms, 1990u) << c.name;
    EXPECT_LT(run.machine_ms, 2000u + 110) << c.name;
  }
}

TEST(HeadlessFrontEnd, AProgramThatNeverPollsIsStopped) {
  // None of these steps polls, so "Enter" is never delivered and the script cannot end the run.
  // The second wait moves no time at all, so a limit on machine time alone would not catch it.
  const struct {
    const char* name;
    std::function<void()> step;
  } cases[] = {
      {"waits that pass time", [] { pc::IdleUntil(pc::NowMs() + 10); }},
      {"waits that pass none", [] { pc::IdleUntil(pc::NowMs()); }},
      {"readings of the clock", [] { pc::GetTime(); }},
      {"readings of the date", [] { pc::GetDate(); }},
      {"readings of the BIOS tick count", [] { BiosTicks(); }},
  };
  for (const auto& c : cases) {
    RunOptions options;
    options.script = "Enter";
    options.stall_limits = {1000, 60'000};
    const RunResult run = RunProgram(options, [&] {
      for (;;) c.step();
      return 0;
    });
    EXPECT_TRUE(run.stalled) << c.name;
    EXPECT_EQ(run.exit_code, kStalledExitCode) << c.name;
    // A stopped run still dumps its final screen.
    EXPECT_EQ(run.dumps.size(), 1u) << c.name;
  }
}

TEST(HeadlessFrontEnd, KeysTheFullBufferRefusesAreLost) {
  int buffered = 0;
  const RunResult run = RunProgram("\"abcdefghijklmnopqrst\"", [&] {
    // Exactly one poll for each of the 20 letters: one more would find the script used up and end
    // the run before the count is stored. The program reads no key, so the buffer fills and the
    // rest are counted as lost.
    for (int i = 0; i < 20; ++i) pc::IdleForInput();
    buffered = pc::BufferedKeyCount();
    return 0;
  });
  EXPECT_EQ(buffered, pc::kKeyBufferCapacity);
  EXPECT_EQ(run.lost_keys, 20u - pc::kKeyBufferCapacity);
}

TEST(Harness, AScriptThatDoesNotParseRunsNothing) {
  bool ran = false;
  // The quote opened on the second line is never closed. "Enter" before it is valid, but the whole
  // script is parsed before the program starts, so nothing runs.
  const RunResult run = RunProgram("Enter\n\"open", [&] {
    ran = true;
    return 0;
  });
  EXPECT_FALSE(ran);
  EXPECT_EQ(run.exit_code, kScriptErrorExitCode);
  ASSERT_EQ(run.script_errors.size(), 1u);
  EXPECT_EQ(run.script_errors[0].line, 2);
}

TEST(Harness, ShortcutsWinOverTheMachineConfiguration) {
  RunOptions options;
  options.machine.mouse_present = true;
  options.machine.ems_pages = 5;
  options.machine.adapter = pc::kAdapterEga;
  EXPECT_EQ(MachineFor(options).ems_pages, 5);  // unset shortcuts leave the machine alone
  EXPECT_EQ(MachineFor(options).adapter, pc::kAdapterEga);
  EXPECT_EQ(MachineFor(options).clock_start->year, 2026);  // a fixed clock by default

  options.mouse = false;
  options.mono = true;
  // Zero is a choice, unlike an unset shortcut, so it replaces the 5 pages set above. In the same
  // way, mono replaces the EGA adapter.
  options.ems_pages = 0;
  pc::DriveConfig drive;
  drive.letter = 'D';
  drive.host_directory = "/tmp";
  options.drives = std::vector<pc::DriveConfig>{drive};
  // The shortcut holds a fixed date by default; emptying it leaves the machine without a set clock
  // start.
  options.clock = std::nullopt;
  const pc::MachineConfig config = MachineFor(options);
  EXPECT_FALSE(config.mouse_present);
  EXPECT_EQ(config.adapter, pc::kAdapterHercules);
  EXPECT_EQ(config.ems_pages, 0);
  ASSERT_EQ(config.drives.size(), 1u);
  EXPECT_EQ(config.drives[0].letter, 'D');
  EXPECT_FALSE(config.clock_start);
}

// However a run ends, the files the program marked temporary are gone afterwards; a signal that
// ends programs stops the run in order when the run asks for it.
TEST(Harness, TemporaryFilesGoHoweverTheRunEnds) {
  std::string directory = (std::filesystem::temp_directory_path() / "talmor-run-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so the string then holds the real path.
  ASSERT_NE(mkdtemp(directory.data()), nullptr);
  enum class End { kReturn, kHalt, kScriptUsedUp, kSignal };
  const struct {
    End end;
    int exit_code;
    int stop_signal;
  } cases[] = {
      {End::kReturn, 0, 0},
      {End::kHalt, 3, 0},
      {End::kScriptUsedUp, 0, 0},
      {End::kSignal, 128 + SIGTERM, SIGTERM},
      {End::kSignal, 128 + SIGHUP, SIGHUP},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.exit_code);
    RunOptions options;
    options.drives = std::vector<pc::DriveConfig>{{'C', directory, true, ""}};
    // Without this a raised SIGTERM or SIGHUP would have its default effect and end the test
    // process.
    options.stop_on_signals = true;
    bool created = false;
    const RunResult run = RunProgram(options, [&] {
      std::uint16_t handle = 0;
      // The name is marked before the file exists, so marking cannot depend on finding it.
      EXPECT_EQ(pc::DosMarkTemporary(ShortText::FromBytes("C:\\TEMPFILE")), 0);
      created = pc::DosCreateFile(ShortText::FromBytes("C:\\TEMPFILE"), 0, handle) == 0;
      pc::DosCloseFile(handle);
      if (c.end == End::kHalt) pc::Halt(3);
      if (c.end == End::kSignal) (void)std::raise(c.stop_signal);
      // For kScriptUsedUp this poll meets the empty script and ends the run. Only kReturn goes
      // past it to the return.
      if (c.end != End::kReturn) pc::IdleForInput();
      return 0;
    });
    // Without this check an empty directory would prove nothing, as the file might never have been
    // made.
    EXPECT_TRUE(created);
    EXPECT_EQ(run.exit_code, c.exit_code);
    EXPECT_EQ(run.stop_signal, c.stop_signal);
    EXPECT_TRUE(std::filesystem::is_empty(directory));
  }
  // Outside a run the signals are as they were.
  struct sigaction now {};
  // A null new action only queries the current one, so the check changes nothing.
  sigaction(SIGTERM, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
  std::filesystem::remove_all(directory);
}

TEST(Harness, MonochromeRunsDumpTheMonochromeScreen) {
  RunOptions options = Dumping("", DumpMode::kText);
  options.mono = true;
  const RunResult run = RunProgram(options, [] {
    pc::WriteCell(0, 0, 'M', 0x07);
    for (;;) pc::IdleForInput();
    return 0;
  });
  // The machine's state outlives the run, so the segment can be read here: B000h is monochrome
  // text memory, where colour text uses B800h.
  EXPECT_EQ(pc::TextSegment(), 0xB000);
  EXPECT_EQ(run.final_screen.Char(1, 1), 'M');
  EXPECT_EQ(run.output[0], 'M');
}

}  // namespace
}  // namespace talmor::headless
