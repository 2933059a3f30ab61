// The terminal front end on a real pseudo-terminal: a child process runs a small program on the
// emulated PC in the terminal, the test types raw bytes into the terminal and reads back what the
// program saw, what the terminal was sent and how the terminal was left.
#include "platform/frontends/terminal/terminal_run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "base/short_text.h"
#include "platform/pc/display.h"
#include "platform/pc/machine.h"
#include "platform/pc/memory.h"
#include "platform/pc/registers.h"

namespace talmor::terminal {
namespace {

struct ChildRun {
  int exit_code = -1;
  std::string output;  // every byte the child wrote to the terminal
  termios modes_before{};
  termios modes_after{};
};

// The terminal the child runs in.
struct Pty {
  const char* term = "xterm-256color";
  const char* locale = "C.UTF-8";
  int columns = 80;
  int rows = 25;
};

// Runs `program` in the terminal front end of a child process on a new pseudo-terminal, typing
// each of `typed` into it (with a pause between them), and collects the output until the child
// ends.
ChildRun RunOnPty(const std::function<int()>& program, const std::vector<std::string>& typed,
                  const Pty& pty = {}) {
  ChildRun run;
  int master = -1;
  winsize size{};
  size.ws_row = static_cast<unsigned short>(pty.rows);
  size.ws_col = static_cast<unsigned short>(pty.columns);
  std::fflush(stdout);
  std::fflush(stderr);
  // The child starts only once the terminal's modes have been read, so that they are those from
  // before the front end took the terminal.
  int go[2];
  EXPECT_EQ(pipe(go), 0);
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid == 0) {
    close(go[1]);
    char start = 0;
    if (read(go[0], &start, 1) != 1) _exit(126);
    close(go[0]);
    setenv("TERM", pty.term, 1);
    setenv("LC_ALL", pty.locale, 1);
    pc::MachineConfig config;
    config.inherit_environment = false;
    _exit(RunInTerminal(config, program));
  }
  EXPECT_GT(pid, 0);
  const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  tcgetattr(slave, &run.modes_before);
  close(go[0]);
  EXPECT_EQ(write(go[1], "g", 1), 1);
  close(go[1]);

  const auto drain = [&](int wait_ms) {
    char buffer[8192];
    pollfd fd{master, POLLIN, 0};
    while (poll(&fd, 1, wait_ms) > 0) {
      const ssize_t n = read(master, buffer, sizeof buffer);
      if (n <= 0) return false;
      run.output.append(buffer, static_cast<std::size_t>(n));
      wait_ms = 0;
    }
    return true;
  };
  // Type nothing before the child has taken the terminal (it sets raw modes before it writes
  // anything): on a loaded machine that can take much longer than usual, and bytes typed earlier
  // would meet the terminal's cooked modes.
  for (int i = 0; i < 500 && run.output.empty(); ++i) {
    if (!drain(20)) break;
  }
  drain(100);
  for (const std::string& bytes : typed) {
    (void)!write(master, bytes.data(), bytes.size());
    drain(150);
  }
  int status = 0;
  for (int i = 0; i < 500 && waitpid(pid, &status, WNOHANG) == 0; ++i) drain(20);
  drain(0);
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  tcgetattr(slave, &run.modes_after);
  close(slave);
  close(master);
  return run;
}

std::string Hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

// Reads keys through the BIOS until 'q', noting each key word and each change of the mouse, then
// prints the notes (standard output is shown only after the terminal is restored) and exits 3.
int KeyAndMouseRecorder() {
  pc::Registers r;
  r.ax = 0;
  pc::Interrupt(0x33, r);  // mouse reset
  std::string notes;
  const auto read_mouse = [&r] {
    r = {};
    r.ax = 0x0003;
    pc::Interrupt(0x33, r);
    return (static_cast<unsigned>(r.cx) << 20) | (static_cast<unsigned>(r.dx) << 8) | r.bx;
  };
  unsigned last_mouse = read_mouse();
  for (;;) {
    const unsigned mouse = read_mouse();
    if (mouse != last_mouse) {
      notes += "M" + std::to_string(r.cx) + "," + std::to_string(r.dx) + "," +
               std::to_string(r.bx) + " ";
      last_mouse = mouse;
    }
    r = {};
    r.ax = 0x0100;
    pc::Interrupt(0x16, r);
    if (r.zero()) continue;
    r.ax = 0x0000;
    pc::Interrupt(0x16, r);
    if (r.al() == 'q') break;
    notes += Hex(r.ax, 4) + " ";
  }
  std::printf("notes: %s\n", notes.c_str());
  return 3;
}

TEST(TerminalRun, TypedBytesReachTheProgramAsPcKeysAndMouseStates) {
  const ChildRun run = RunOnPty(KeyAndMouseRecorder, {
                                                         "\x1BOP",          // F1
                                                         "\x1B[1;5P",       // Ctrl+F1
                                                         "\x1B[21;5~",      // Ctrl+F10
                                                         "\x1B[Z",          // Shift+Tab
                                                         "\x7F",            // Backspace
                                                         "\x03",            // Ctrl+C: a key
                                                         "\xC3\xA9",        // é
                                                         "\x1B",            // Esc, alone
                                                         "\x1B[<35;11;6M",  // hover
                                                         "\x1B[<0;11;6M\x1B[<0;11;6m",  // click
                                                         "\r",
                                                         "q",
                                                     });
  EXPECT_EQ(run.exit_code, 3);
  const std::size_t restored = run.output.rfind("\x1B[?1049l");
  ASSERT_NE(restored, std::string::npos) << "the alternate screen was not left";
  const std::string after = run.output.substr(restored);
  EXPECT_NE(after.find("notes: 3B00 5E00 6700 0F00 0E08 2E03 0082 011B M80,40,0 M80,40,1 "
                       "M80,40,0 1C0D \r\n"),
            std::string::npos)
      << after;
  // Mouse reporting was switched off and the cursor shown again before that.
  const std::string leaving = run.output.substr(run.output.rfind("\x1B[?1003l"));
  EXPECT_NE(leaving.find("\x1B[?25h"), std::string::npos);
  EXPECT_EQ(run.modes_after.c_lflag, run.modes_before.c_lflag);
  EXPECT_EQ(run.modes_after.c_iflag, run.modes_before.c_iflag);
  EXPECT_EQ(run.modes_after.c_oflag, run.modes_before.c_oflag);
}

// A loop that pauses between reads of a mouse nobody moves (as the double button bar does while
// both buttons are held): each read after a pause offers an input turn, which in the terminal
// must not hold the program until something is typed.
TEST(TerminalRun, InputTurnsOfAPacedMouseLoopDoNotWaitForInput) {
  const ChildRun run = RunOnPty(
      [] {
        pc::Registers r;
        r.ax = 0;
        pc::Interrupt(0x33, r);  // mouse reset
        const std::uint64_t idles = pc::IdleCount();
        for (int i = 0; i < 20; ++i) {
          r = {};
          r.ax = 0x0003;
          pc::Interrupt(0x33, r);
          pc::IdleUntil(pc::NowMs() + 10);
        }
        // Each pause and each turn after it went to the front end.
        return pc::IdleCount() - idles == 39 ? 5 : 6;
      },
      {});
  EXPECT_EQ(run.exit_code, 5);
}

// Draws a single and a double frame's top line, with bold text, then waits for a key.
int FrameDrawer() {
  const std::uint8_t cells[] = {0xDA, 0xC4, 0xC4, 0xBF, ' ', 0xC9, 0xCD, 0xBB, ' ', 'T', 'o', 'p'};
  for (std::size_t i = 0; i < sizeof cells; ++i) {
    pc::PokeByte({pc::kColourTextSegment, static_cast<std::uint16_t>(2 * i)}, cells[i]);
    pc::PokeByte({pc::kColourTextSegment, static_cast<std::uint16_t>(2 * i + 1)},
                 i < 9 ? 0x07 : 0x0F);
  }
  pc::Registers r;
  r.ax = 0x0000;
  pc::Interrupt(0x16, r);
  return 0;
}

// Every control string goes out as the terminal's entry asks: padding ("$<5>") is applied, never
// shown; the line-drawing set is enabled (enacs) before it is first selected, and the normal set
// is selected again before the program ends.
TEST(TerminalRun, ControlStringsFollowTheTerminfoEntry) {
  const struct {
    const char* term;
    const char* locale;
    std::string frames;      // how the two frame lines are sent
    std::string enable;      // what must come before them ("" for nothing)
    std::string normal_set;  // what must come after the last line drawing
  } cases[] = {
      {"vt100", "C", "\x0Elqqk\x0F \x0Elqk", "\x1B(B\x1B)0", "\x0F"},
      {"vt100", "C.UTF-8", "\u250C\u2500\u2500\u2510 \u2554\u2550\u2557", "", ""},
      {"screen-256color", "C", "\x0Elqqk\x0F \x0Elqk", "\x1B(B\x1B)0", "\x0F"},
      {"tmux-256color", "C", "\x0Elqqk\x0F \x0Elqk", "\x1B(B\x1B)0", "\x0F"},
      {"linux", "C", "\x0Elqqk\x0F \x0Elqk", "\x1B)0", "\x0F"},
      {"linux", "C.UTF-8", "\u250C\u2500\u2500\u2510 \u2554\u2550\u2557", "", ""},
      {"xterm-256color", "C", "\x1B(0lqqk\x1B(B \x1B(0lqk", "", "\x1B(B"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.term) + " " + c.locale);
    const ChildRun run = RunOnPty(FrameDrawer, {"q"}, {.term = c.term, .locale = c.locale});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.output.find("$<"), std::string::npos) << run.output;
    const std::size_t frames = run.output.find(c.frames);
    ASSERT_NE(frames, std::string::npos) << run.output;
    if (!c.enable.empty()) {
      const std::size_t enabled = run.output.find(c.enable);
      EXPECT_LT(enabled, frames) << run.output;
    }
    if (!c.normal_set.empty()) {
      const std::size_t last_drawing = run.output.rfind("lqk");
      EXPECT_NE(run.output.find(c.normal_set, last_drawing), std::string::npos) << run.output;
    }
  }
}

// Fills the screen with text, and after a key blanks the end of row 1 and a part of row 2; waits
// for another key.
int TextBlanker() {
  const auto put = [](int cell, std::uint8_t character) {
    pc::PokeByte({pc::kColourTextSegment, static_cast<std::uint16_t>(2 * cell)}, character);
    pc::PokeByte({pc::kColourTextSegment, static_cast<std::uint16_t>(2 * cell + 1)}, 0x17);
  };
  for (int cell = 0; cell < pc::kScreenColumns * pc::kScreenRows; ++cell) put(cell, 'x');
  pc::Registers r;
  r.ax = 0x0000;
  pc::Interrupt(0x16, r);
  for (int column = 4; column < pc::kScreenColumns; ++column) put(column, ' ');
  for (int column = 4; column < 40; ++column) put(pc::kScreenColumns + column, ' ');
  pc::IdleUntil(pc::NowMs() + 10);  // drawn even when the next key has come already
  r.ax = 0x0000;
  pc::Interrupt(0x16, r);
  return 0;
}

// Blanks are erased as the terminal's entry allows: to the end of the row (el) and a number of
// cells (ech) in the current colours only with bce, else only in the default ones; to the end of
// the row only when the terminal is as wide as the screen (or in the default colours).
TEST(TerminalRun, BlanksAreErasedAsTheTerminfoEntryAllows) {
  const struct {
    const char* term;
    int columns;
    bool erase_line;        // row 1 (attribute 0x17) by el
    const char* erase_run;  // row 2 by this ech, or nullptr
  } cases[] = {
      {"xterm-256color", 80, true, "\x1B[36X"},
      {"xterm-256color", 90, false, "\x1B[36X"},  // row 1 by ech too
      {"linux", 80, true, "\x1B[36X"},
      {"screen-256color", 80, false, nullptr},  // no bce: the colours would not be kept
      {"vt100", 80, true, nullptr},             // no colours, no ech
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.term) + " " + std::to_string(c.columns));
    const ChildRun run = RunOnPty(TextBlanker, {"a", "q"}, {.term = c.term, .columns = c.columns});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.output.find("\x1B[K") != std::string::npos, c.erase_line) << run.output;
    if (c.erase_run != nullptr) {
      EXPECT_NE(run.output.find(c.erase_run), std::string::npos) << run.output;
    } else {
      EXPECT_EQ(run.output.find('X'), std::string::npos) << run.output;
    }
    if (c.columns > 80) {
      EXPECT_NE(run.output.find("\x1B[76X"), std::string::npos) << run.output;
    }
  }
}

// A terminal smaller than the screen says, in the program's language, what size it needs and
// what size it has; without UTF-8, accents are left out.
TEST(TerminalRun, TooSmallATerminalSaysSoInFrench) {
  const struct {
    const char* locale;
    const char* message;
  } cases[] = {
      {"C.UTF-8", "Terminal trop petit : 80 x 25 nécessaires, 70 x 20 disponibles"},
      {"C", "Terminal trop petit : 80 x 25 necessaires, 70 x 20 disponibles"},
  };
  for (const auto& c : cases) {
    const ChildRun run =
        RunOnPty(FrameDrawer, {"q"}, {.locale = c.locale, .columns = 70, .rows = 20});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
  }
}

// A program that ends at once through Halt, after writing a message as the expanded memory
// release does.
int FailedRelease() {
  pc::WriteStandardOutput("\r\n" + "erreur EMS n°"_t.Bytes() + "128\r\n");
  std::puts("and a line of the host's own");
  pc::Halt(1);
}

TEST(TerminalRun, MessagesOfTheLastMomentAreShownAfterTheTerminalIsRestored) {
  const ChildRun run = RunOnPty(FailedRelease, {});
  EXPECT_EQ(run.exit_code, 1);
  const std::size_t restored = run.output.rfind("\x1B[?1049l");
  ASSERT_NE(restored, std::string::npos);
  for (const char* message : {"erreur EMS n°128", "and a line of the host's own"}) {
    const std::size_t at = run.output.find(message);
    ASSERT_NE(at, std::string::npos) << message << " in " << run.output.substr(restored);
    EXPECT_GT(at, restored) << message;
  }
  EXPECT_EQ(run.modes_after.c_lflag, run.modes_before.c_lflag);
}

}  // namespace
}  // namespace talmor::terminal
