// The `talmor` command run as a user runs it: the built binary, its output and exit code.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace talmor {
namespace {

namespace fs = std::filesystem;

class TalmorCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("talmor_command_" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  struct Outcome {
    int exit_code = -1;
    std::string out, err;
    std::vector<std::string> lines;  // of the standard output
  };

  // Runs the binary with the arguments (already quoted for the shell); the standard output goes
  // to a file, or to the device given.
  Outcome Talmor(const std::string& arguments, const std::string& output_device = "",
                 const std::string& binary = TALMOR_BINARY) {
    const fs::path out = output_device.empty() ? dir_ / "out" : fs::path(output_device);
    const fs::path err = dir_ / "err";
    const std::string command = "'" + binary + "' " + arguments + " >'" + out.string() + "' 2>'" +
                                err.string() + "' </dev/null";
    const int status = std::system(command.c_str());
    Outcome o;
    o.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (output_device.empty()) o.out = Read(out);
    o.err = Read(err);
    std::istringstream lines(o.out);
    for (std::string line; std::getline(lines, line);) o.lines.push_back(line);
    return o;
  }

  std::string Write(const std::string& name, const std::string& text) {
    const fs::path p = dir_ / name;
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }

  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  fs::path dir_;
};

TEST_F(TalmorCommand, AnEmptyScriptDumpsTheStartScreen) {
  const Outcome o = Talmor("--headless --keys '' --dump both");
  EXPECT_EQ(o.exit_code, 0) << o.err;
  ASSERT_EQ(o.lines.size(), 50u);
  EXPECT_NE(o.lines[7].find("Menu principal"), std::string::npos);
  for (int i = 25; i < 50; ++i) EXPECT_EQ(o.lines[static_cast<std::size_t>(i)].size(), 160u);
}

// A missing work file beeps once (a directory of that name is no file either); the count comes
// after the dumps only when asked for.
TEST_F(TalmorCommand, BellsAreCountedWhenAsked) {
  const std::string drive = " --drive C='" + dir_.string() + "'";
  const std::string keys = " --keys '\"c\" \"t\" F3 Enter'";
  const Outcome quiet = Talmor("--headless" + keys + drive);
  ASSERT_EQ(quiet.lines.size(), 25u) << quiet.err;
  const Outcome missing = Talmor("--headless --bells" + keys + drive);
  ASSERT_EQ(missing.lines.size(), 26u) << missing.err;
  EXPECT_EQ(missing.lines.back(), "bells: 1");
  fs::create_directory(dir_ / "edit.$$$");
  const Outcome directory = Talmor("--headless --bells" + keys + drive);
  ASSERT_EQ(directory.lines.size(), 26u) << directory.err;
  EXPECT_EQ(directory.lines.back(), "bells: 1");
  EXPECT_NE(Talmor("--bells").exit_code, 0);
}

TEST_F(TalmorCommand, FirstScreenHasTheLegendAndTheNameLine) {
  const Outcome o = Talmor("--headless --keys '' --dump text");
  EXPECT_EQ(o.exit_code, 0) << o.err;
  ASSERT_EQ(o.lines.size(), 25u);
  EXPECT_EQ(o.lines[0],
            "     btG/Enter-Accept  btD/Esc-Cancel  F1-Contextual Help  ^F1-Help Topics      ");
  EXPECT_EQ(o.lines[24],
            std::string(24, ' ') + "TALMOR 1.0 boîte à outils TALMOR" + std::string(24, ' '));
}

TEST_F(TalmorCommand, MonochromeAttributes) {
  // The monochrome scheme draws everything in 07h but the main menu's hot letters (0Fh) and its
  // selected first line (70h); the mouse pointer, at the bottom of the menu, inverts (41, 18).
  for (const bool mouse : {true, false}) {
    const Outcome o = Talmor(std::string("--headless --mono --keys '' --dump attr") +
                             (mouse ? "" : " --no-mouse"));
    EXPECT_EQ(o.exit_code, 0) << o.err;
    ASSERT_EQ(o.lines.size(), 25u);
    for (std::size_t row = 0; row < 25; ++row) {
      const int line = static_cast<int>(row) + 1;
      std::string expected;
      for (int column = 1; column <= 80; ++column) {
        const bool selected = line == 11 && column >= 35 && column <= 41;
        const bool hot = (line == 12 || line == 13 || line == 14 || line == 16) && column == 35;
        const bool pointer = mouse && line == 18 && column == 41;
        expected += selected || pointer ? "70" : hot ? "0F" : "07";
      }
      EXPECT_EQ(o.lines[row], expected) << "line " << line << (mouse ? "" : " without mouse");
    }
  }
}

TEST_F(TalmorCommand, EscEndsTheProgram) {
  // Without a mouse the click goes nowhere and "x" is no line's letter; Esc asks whether to
  // leave, and "o" says yes.
  const std::string script =
      Write("quit.txt", "# leave at once\nmouse 5 5 click L \"x\" Esc \"o\"\n");
  const Outcome o = Talmor("--headless --script '" + script + "' --dump text --no-mouse --mono");
  EXPECT_EQ(o.exit_code, 0) << o.err;
  EXPECT_EQ(o.lines.size(), 25u);
}

TEST_F(TalmorCommand, ABadScriptStopsBeforeRunning) {
  const std::string script = Write("bad.txt", "Enter\n\nEntr\n");
  const Outcome o = Talmor("--headless --script '" + script + "'");
  EXPECT_EQ(o.exit_code, 2);
  EXPECT_EQ(o.out, "");
  EXPECT_NE(o.err.find("line 3: unknown key name 'Entr'"), std::string::npos) << o.err;
  EXPECT_NE(o.err.find(script), std::string::npos) << o.err;
}

TEST_F(TalmorCommand, BadOptionsAreExplained) {
  const struct {
    std::string arguments;
    const char* message;  // a part of the error
  } cases[] = {
      {"--headless --dump xml", "--dump takes text, attr or both"},
      {"--bogus", "unknown option '--bogus'"},
      {"--headless --ems-pages -1", "--ems-pages takes a number"},
      {"--headless --ems-pages", "--ems-pages needs a value"},
      {"--headless --clock 2026-02-30T00:00:00", "--clock takes"},
      {"--headless --clock 2026-01-01", "--clock takes"},
      {"--headless --drive C=" + (dir_ / "missing").string(), "missing' is not found"},
      {"--headless --drive C=" + Write("file", "x"), "file' is not a directory"},
      {"--headless --drive C", "LETTER=DIRECTORY"},
      {"--headless --drive C=" + dir_.string() + " --drive c=" + dir_.string(), "given twice"},
      {"--keys Enter", "go with --headless"},
      {"--headless --keys Enter --script x", "give the script once"},
      {"--headless --mono=yes", "takes no value"},
      {"--headless --script " + (dir_ / "missing.txt").string(), "missing.txt' is not found"},
      {"--headless --script " + dir_.string(), "' is a directory"},
      {"--headless --script " + Write("long.txt", std::string(70000, 'x')),
       "line 1: the line is longer than 65536 bytes (70000 bytes)"},
      {"--headless --manual " + (dir_ / "missing.txt").string(), "missing.txt' is not found"},
      {"--headless --manual " + dir_.string(), "' is a directory"},
      {"--headless --manual ''", "--manual needs the name of a file"},
  };
  for (const auto& c : cases) {
    const Outcome o = Talmor(c.arguments);
    EXPECT_EQ(o.exit_code, 2) << c.arguments;
    EXPECT_NE(o.err.find(c.message), std::string::npos) << c.arguments << " -> " << o.err;
    EXPECT_EQ(o.out, "") << c.arguments;
  }
}

TEST_F(TalmorCommand, EveryOptionIsGivenOnce) {
  const std::string drive = "--drive C=" + dir_.string();
  const struct {
    std::string arguments;
    const char* message;
  } cases[] = {
      {"--headless --headless", "--headless is given twice"},
      {"--headless --no-mouse --no-mouse", "--no-mouse is given twice"},
      {"--headless --mono --mono", "--mono is given twice"},
      {"--headless --ems-pages 1 --ems-pages=2", "--ems-pages is given twice"},
      {"--headless --dump text --dump attr", "--dump is given twice"},
      {"--headless --clock 2024-01-01T00:00:00 --clock 2025-01-01T00:00:00",
       "--clock is given twice"},
      {"--headless --keys Enter --keys Esc", "--keys is given twice"},
      {"--headless --script a --script b", "--script is given twice"},
      {"--help -h", "--help is given twice"},
      {"--headless " + drive + " " + drive, "--drive C is given twice"},
      {"--headless " + drive + " --drive c=" + dir_.string(), "--drive C is given twice"},
  };
  for (const auto& c : cases) {
    const Outcome o = Talmor(c.arguments);
    EXPECT_EQ(o.exit_code, 2) << c.arguments;
    EXPECT_NE(o.err.find("talmor: " + std::string(c.message) + "\n"), std::string::npos)
        << c.arguments << " -> " << o.err;
    EXPECT_EQ(o.out, "") << c.arguments;
  }
  // Different letters are different drives.
  const std::string other = "--drive D=" + dir_.string();
  EXPECT_EQ(Talmor("--headless --keys '' " + drive + " " + other).exit_code, 0);
}

// --manual pages the file from its start until Esc or Q, wherever the file lies: on the drive
// that holds it, or on a write-protected drive of its own when the drives leave it out.
TEST_F(TalmorCommand, TheManualOptionPagesAnyFile) {
  fs::create_directories(dir_ / "inside" / "a long directory name");
  const std::string manual =
      Write("inside/a long directory name/Other Manual.txt", "First line\r\nSecond line\r\n");
  fs::create_directories(dir_ / "elsewhere");
  const std::string drive_in = " --drive C='" + (dir_ / "inside").string() + "'";
  const std::string drive_out = " --drive C='" + (dir_ / "elsewhere").string() + "'";
  const struct {
    std::string drives;
    const char* key;
    const char* title;  // the DOS path on line 1 (a blank: any drive letter but C)
  } cases[] = {
      {drive_in, "Esc", "C:\\ALONGD~1\\OTHERM~1.TXT"},
      {drive_out, "\"Q\"", " :\\OTHERM~1.TXT"},  // a letter of its own
  };
  for (const auto& c : cases) {
    const Outcome o =
        Talmor("--headless --manual '" + manual + "'" + c.drives + " --keys 'dump " + c.key + "'");
    EXPECT_EQ(o.exit_code, 0) << c.drives << o.err;
    // The dump asked for and the one at the end of the run.
    ASSERT_EQ(o.lines.size(), 50u) << c.drives << o.err;
    std::string title = o.lines[0];
    if (c.title[0] == ' ' && title.find("C:\\") == std::string::npos) {
      const std::size_t colon = title.find(':');
      if (colon != std::string::npos && colon > 0) title[colon - 1] = ' ';
    }
    EXPECT_NE(title.find(c.title), std::string::npos) << o.lines[0];
    EXPECT_EQ(o.lines[2].substr(0, 10), "First line");
    EXPECT_EQ(o.lines[3].substr(0, 11), "Second line");
  }
}

TEST_F(TalmorCommand, BadInputIsShownEscapedAndCut) {
  // ESC ] 0 ; ... BEL sets the terminal's title, ESC [ 3 1 m its colour; neither may reach the
  // terminal. The arguments are in single quotes for the shell.
  const std::string title = "\x1B]0;pwned\x07";
  const std::string shown = "\\x1B]0;pwned\\x07";
  const struct {
    std::string arguments;
    std::string message;
  } cases[] = {
      {"--headless --script '" + Write("t.txt", "Enter\n" + title + "\n") + "'",
       "line 2: unknown key name '" + shown + "'"},
      {"--headless --keys 'wait \x1B[31m'", "not '\\x1B[31m'"},
      {"--headless --drive 'C=/nowhere/" + title + "'", "'/nowhere/" + shown + "' is not found"},
      {"--headless --drive '" + title + "'",
       "LETTER=DIRECTORY, such as C=/tmp/work, not '" + shown},
      {"--headless --dump '" + title + "'", "not '" + shown + "'"},
      {"--headless --ems-pages '\xFF\xFE'", "not '\\xFF\\xFE'"},
      {"--headless --clock '" + title + "'", "not '" + shown + "'"},
      {"'--" + title + "'", "unknown option '--" + shown + "'"},
      {"--headless --script '" + (dir_ / title).string() + "'", shown + "' is not found"},
      {"--headless --keys '" + std::string(5000, 'k') + "'",
       "unknown key name '" + std::string(40, 'k') + "...' (5000 bytes)"},
  };
  for (const auto& c : cases) {
    const Outcome o = Talmor(c.arguments);
    EXPECT_EQ(o.exit_code, 2) << c.message;
    EXPECT_NE(o.err.find(c.message), std::string::npos) << c.message << " -> " << o.err;
    for (const char control : o.err)
      ASSERT_FALSE(static_cast<unsigned char>(control) < 0x20 && control != '\n')
          << c.message << ": control byte in " << o.err;
    EXPECT_LT(o.err.size(), 2000u) << c.message;
  }
}

TEST_F(TalmorCommand, OnlyTheFirstFaultyLinesAreShown) {
  std::string script;
  for (int i = 1; i <= 1000; ++i) script += "Bad" + std::to_string(i) + "\n";
  const std::string path = Write("bad.txt", script);
  const Outcome o = Talmor("--headless --script '" + path + "'");
  EXPECT_EQ(o.exit_code, 2);
  EXPECT_EQ(o.err, "talmor: '" + path + "': line 1: unknown key name 'Bad1'\n" + "talmor: '" +
                       path + "': line 2: unknown key name 'Bad2'\n" + "talmor: '" + path +
                       "': line 3: unknown key name 'Bad3'\n" + "talmor: '" + path +
                       "': line 4: unknown key name 'Bad4'\n" + "talmor: '" + path +
                       "': line 5: unknown key name 'Bad5'\n" + "talmor: '" + path +
                       "': ... and 995 more faulty lines\n");
}

TEST_F(TalmorCommand, OutputThatCannotBeWrittenIsAnError) {
  // /dev/full refuses every write, as a full disk does: the dumps are lost, so the run must not
  // end as if it had worked. The dumps go out as the run goes (--keys dump) and at its end.
  for (const char* keys : {"''", "dump"}) {
    const Outcome o = Talmor(std::string("--headless --dump text --keys ") + keys, "/dev/full");
    EXPECT_EQ(o.exit_code, 1) << keys;
    EXPECT_NE(o.err.find("cannot write the standard output"), std::string::npos) << o.err;
  }
}

// The system screen's line of the program's directory, from a run with the given arguments.
std::string ProgramDirectoryLine(const std::vector<std::string>& lines) {
  return lines.size() > 6 ? lines[6] : std::string();
}

TEST_F(TalmorCommand, TheSystemScreenShowsWhereTheRunningBinaryIs) {
  // A copy of the binary in a directory of short names (so that its DOS form is plain), run
  // where the whole host is drive C:, then with a drive C: that leaves it out.
  const fs::path copy_dir =
      fs::canonical(fs::temp_directory_path()) / ("tc" + std::to_string(getpid() % 1000000));
  fs::create_directories(copy_dir);
  const fs::path copy = copy_dir / "talmor";
  fs::copy_file(TALMOR_BINARY, copy, fs::copy_options::overwrite_existing);
  std::string dos = "C:\\";
  for (const fs::path& part : copy_dir.relative_path()) {
    ASSERT_LE(part.string().size(), 8u) << "a temporary directory of short names: " << copy_dir;
    for (const char c : part.string()) dos += static_cast<char>(std::toupper(c));
    dos += "\\";
  }
  const std::string label = "  Répertoire du programme     : ";
  const struct {
    std::string binary, arguments, expected;
  } cases[] = {
      {TALMOR_BINARY, "--drive C=" + fs::path(TALMOR_BINARY).parent_path().string(), "C:\\"},
      {copy.string(), "", dos},
      {copy.string(), "--drive C=" + dir_.string(), "Y:\\"},  // a drive of its own
  };
  for (const auto& c : cases) {
    const Outcome o = Talmor("--headless --keys Enter " + c.arguments, "", c.binary);
    EXPECT_EQ(o.exit_code, 0) << o.err;
    EXPECT_EQ(ProgramDirectoryLine(o.lines).substr(0, label.size() + c.expected.size() + 1),
              label + c.expected + " ")
        << c.binary << " " << c.arguments;
  }
  fs::remove_all(copy_dir);
}

TEST_F(TalmorCommand, GoodOptionsAreAccepted) {
  const Outcome o =
      Talmor("--headless --keys=dump --dump=attr --ems-pages 0 --drive D=" + dir_.string() +
             " --clock 2024-02-29T23:59:59");
  EXPECT_EQ(o.exit_code, 0) << o.err;
  EXPECT_EQ(o.lines.size(), 25u);
}

}  // namespace
}  // namespace talmor
