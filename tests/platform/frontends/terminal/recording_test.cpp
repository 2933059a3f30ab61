// Recordings of headless runs: the asciinema file replayed through a real terminal emulator
// (libvterm) shows, cell by cell, the screen the headless dump of the same script shows.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "platform/frontends/terminal/cast_writer.h"
#include "platform/frontends/terminal/screen_renderer.h"
#if TALMOR_HAS_VTERM
#include <vterm.h>
#endif

namespace talmor::terminal {
namespace {

namespace fs = std::filesystem;

// Opened in binary so that escape bytes and line ends arrive unaltered. A file that cannot be
// opened gives an empty string, so the failure messages that print "err" or "printed" work even
// when there is no such file.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The JSON string starting at text[at] (its opening quote), decoded; `at` ends past it.
std::string JsonText(const std::string& text, std::size_t& at) {
  std::string out;
  EXPECT_EQ(text[at], '"');
  ++at;
  while (at < text.size() && text[at] != '"') {
    char c = text[at++];
    if (c != '\\') {
      out += c;
      continue;
    }
    c = text[at++];
    switch (c) {
      case 'u': {
        const auto code = static_cast<char32_t>(std::stoul(text.substr(at, 4), nullptr, 16));
        at += 4;
        cp437::AppendUtf8(out, code);
        break;
      }
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case 'b':
        out += '\b';
        break;
      case 'f':
        out += '\f';
        break;
      default:
        out += c;  // " \ /
    }
  }
  // Stepping over the closing quote matters to ReadCast: its next search for a quote starts at
  // `at` and would otherwise find this one instead of the next string's opening quote.
  ++at;
  return out;
}

// One entry in `times` stands for one event line. Joining the writes loses where each ended, which
// a terminal does not mind, as it reads a plain stream of bytes.
struct Cast {
  std::string header;
  std::vector<double> times;
  std::string output;  // every write, joined
};

Cast ReadCast(const fs::path& path) {
  Cast cast;
  std::istringstream lines(ReadFile(path));
  std::getline(lines, cast.header);
  for (std::string line; std::getline(lines, line);) {
    // [seconds, "o", "bytes"]
    std::size_t at = 1;
    // The first comma ends the number: in [2.5, "o", "x"] it is at 4, so the three characters from
    // 1 on, "2.5", are the time.
    const std::size_t comma = line.find(',');
    cast.times.push_back(std::stod(line.substr(at, comma - at)));
    at = line.find('"', comma);
    EXPECT_EQ(JsonText(line, at), "o") << line;
    at = line.find('"', at);
    cast.output += JsonText(line, at);
  }
  return cast;
}

// The process id in the directory's name keeps test processes running at the same time out of each
// other's files.
class Recording : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("talmor_recording_" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs talmor on the script with --dump both and --record; gives the last dump's 50 lines.
  std::vector<std::string> Run(const std::string& keys, const std::string& cast_name) {
    // The shell changes to the test's directory first, so "out", "err" and the recording, all
    // relative names, land there. The single quotes pass a script with spaces as one argument, so
    // `keys` must not contain a single quote itself.
    const std::string command = "cd '" + dir_.string() + "' && '" + TALMOR_BINARY +
                                "' --headless --dump both --record " + cast_name + " --keys '" +
                                keys + "' >out 2>err </dev/null";
    const int status = std::system(command.c_str());
    // A failed run does not stop here: the lines it did print are still returned, and a caller
    // that indexes them has to check their number first.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile(dir_ / "err");
    std::vector<std::string> lines;
    std::istringstream out(ReadFile(dir_ / "out"));
    for (std::string line; std::getline(out, line);) lines.push_back(line);
    // A dump is 25 rows of text followed by 25 rows of attributes. With 120 lines printed, the
    // first 70 go; fewer than 50 are returned as they are.
    if (lines.size() > 50) lines.erase(lines.begin(), lines.end() - 50);
    return lines;
  }

  fs::path dir_;
};

constexpr const char* kScript = "mouse 30 12 Down Down wait 2.5 Up Enter";

TEST_F(Recording, HasTheHeaderAndTheMachinesTimes) {
  Run(kScript, "a.cast");
  const Cast cast = ReadCast(dir_ / "a.cast");
  EXPECT_EQ(cast.header,
            "{\"version\": 2, \"width\": 80, \"height\": 25, \"env\": {\"TERM\": "
            "\"xterm-256color\"}}");
  ASSERT_GE(cast.times.size(), 3u);
  EXPECT_EQ(cast.times.front(), 0.0);
  // Equal times are allowed, since several writes may fall on the same moment.
  for (std::size_t i = 1; i < cast.times.size(); ++i) EXPECT_GE(cast.times[i], cast.times[i - 1]);
  EXPECT_GE(cast.times.back(), 2.5);  // the wait, in machine time
  Run(kScript, "b.cast");
  EXPECT_EQ(ReadFile(dir_ / "a.cast"), ReadFile(dir_ / "b.cast"));  // the same every time
}

TEST(CastWriter, JsonStringsEscapeWhatJsonMust) {
  EXPECT_EQ(JsonString("a\"b\\c"), R"("a\"b\\c")");
  EXPECT_EQ(JsonString("\x1B[m\r\n\x7F"), R"("\u001B[m\u000D\u000A\u007F")");
  EXPECT_EQ(JsonString("╔é"), "\"╔é\"");
  EXPECT_EQ(JsonString("\xFF"), R"("\u00FF")");  // no UTF-8: the byte as its character
}

#if TALMOR_HAS_VTERM

// The PC's colour numbers as the terminal front end gives them to a 256-colour terminal.
int ForegroundIndex(std::uint8_t attribute) {
  return PenFor(attribute, false, 256).foreground;
}
// Both helpers ask for the colour adapter's pen with 256 colours; attribute 0x0F, for one, gives
// foreground 15 and background 0.
int BackgroundIndex(std::uint8_t attribute) {
  return PenFor(attribute, false, 256).background;
}

TEST_F(Recording, ReplayedInATerminalShowsTheHeadlessScreen) {
  for (const std::string& keys : {std::string(kScript), std::string("Enter"), std::string("")}) {
    const std::vector<std::string> dump = Run(keys, "replay.cast");
    // This must stop the test, because the loops below index all 50 lines; it also comes before
    // the emulator is created, so nothing is left to free.
    ASSERT_EQ(dump.size(), 50u) << keys;
    const Cast cast = ReadCast(dir_ / "replay.cast");

    VTerm* vt = vterm_new(25, 80);
    // The recording holds UTF-8, so the emulator has to be told before it gets the first byte.
    vterm_set_utf8(vt, 1);
    VTermScreen* screen = vterm_obtain_screen(vt);
    vterm_screen_reset(screen, 1);
    vterm_input_write(vt, cast.output.data(), cast.output.size());

    int differences = 0;
    for (int row = 0; row < 25; ++row) {
      std::size_t at = 0;
      const std::string& text = dump[static_cast<std::size_t>(row)];
      for (int column = 0; column < 80; ++column) {
        // Characters take one to three bytes here, so the column cannot serve as an index: `at`
        // starts at 0 for each row and the decoder moves it on.
        const char32_t want = cp437::DecodeUtf8(text, at);
        const int code = std::stoi(dump[25 + row].substr(column * 2, 2), nullptr, 16);
        const auto attribute = static_cast<std::uint8_t>(code);
        VTermScreenCell cell;
        vterm_screen_get_cell(screen, VTermPos{row, column}, &cell);
        // The emulator reports a cell that holds no character as 0, where the dump has a space.
        const char32_t got = cell.chars[0] == 0 ? U' ' : cell.chars[0];
        // The index may be read only from a colour of the indexed kind, so that is tested first; a
        // cell left in the terminal's default colours counts as a difference.
        const bool same_colours = VTERM_COLOR_IS_INDEXED(&cell.fg) &&
                                  VTERM_COLOR_IS_INDEXED(&cell.bg) &&
                                  cell.fg.indexed.idx == ForegroundIndex(attribute) &&
                                  cell.bg.indexed.idx == BackgroundIndex(attribute);
        const bool same_blink = (cell.attrs.blink != 0) == ((attribute & 0x80) != 0);
        if (got != want || !same_colours || !same_blink) {
          // Only the first ten differences are printed, but all are counted for the check after
          // the loops.
          if (++differences <= 10) {
            ADD_FAILURE() << keys << ": row " << row + 1 << " column " << column + 1
                          << ": terminal U+" << std::hex << static_cast<unsigned>(got) << " fg "
                          << int(cell.fg.indexed.idx) << " bg " << int(cell.bg.indexed.idx)
                          << ", dump U+" << static_cast<unsigned>(want) << " attribute " << code;
          }
        }
      }
    }
    EXPECT_EQ(differences, 0) << keys;
    vterm_free(vt);
  }
}

#else

// The same test name is kept without the library, so that the run reports a skip instead of
// silently lacking the test.
TEST_F(Recording, ReplayedInATerminalShowsTheHeadlessScreen) {
  GTEST_SKIP() << "built without libvterm (Debian libvterm-dev)";
}

#endif

TEST_F(Recording, AsciinemaPrintsIt) {
  if (std::system("command -v asciinema >/dev/null 2>&1 && command -v script >/dev/null") != 0) {
    GTEST_SKIP() << "asciinema is not installed";
  }
  Run(kScript, "c.cast");
  // asciinema cat insists on a terminal: script(1) gives it one.
  const std::string command = "cd '" + dir_.string() +
                              "' && script -qec 'asciinema cat c.cast' /dev/null >printed 2>&1 "
                              "</dev/null";
  // With -e script returns the exit status of asciinema, so a failed replay is noticed here; -q
  // keeps script's own start and end messages out of "printed", which is compared byte for byte.
  ASSERT_EQ(std::system(command.c_str()), 0) << ReadFile(dir_ / "printed");
  EXPECT_EQ(ReadFile(dir_ / "printed"), ReadCast(dir_ / "c.cast").output);
}

}  // namespace
}  // namespace talmor::terminal
