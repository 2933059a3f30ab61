// The `talmor` command as a product: its usage and version, screenshots and their options.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "command_line.h"
#include "platform/frontends/headless/screen_picture.h"

namespace talmor {
namespace {

namespace fs = std::filesystem;

// exit_code stays -1 until a run sets it. That is no exit status a process can have, so it never
// matches an expected one.
struct Outcome {
  int exit_code = -1;
  std::string out, err;
};

// A file that cannot be opened gives an empty string, the same as an empty file. Callers that need
// the file to exist must check for that themselves.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The picture in a PNG file as RGB pixels, empty when libpng cannot read it.
std::vector<std::uint8_t> ReadPng(const fs::path& path, std::uint32_t& width,
                                  std::uint32_t& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  // On failure width and height keep the values the caller gave them; they are set only after the
  // pixels have been read.
  if (!png_image_begin_read_from_file(&image, path.string().c_str())) return {};
  // The format must be chosen before PNG_IMAGE_SIZE is used, because the size depends on it: three
  // bytes a pixel here, so 720 by 400 pixels need 864000 bytes.
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  // A row stride of 0 asks for rows packed with no padding, so callers can step through the whole
  // buffer three bytes at a time.
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
  width = image.width;
  height = image.height;
  return pixels;
}

class TalmorProduct : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    dir_ = fs::temp_directory_path() / ("talmor_product_" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the binary with the arguments (already quoted for the shell), in the scratch folder.
  Outcome Talmor(const std::string& arguments) const {
    // The cd makes relative names such as first.png land in the scratch folder. Input comes from
    // /dev/null, so a run cannot wait for the terminal. Each run overwrites out and err, which is
    // why they are read into the Outcome at once.
    const std::string command = "cd '" + dir_.string() + "' && '" + TALMOR_BINARY + "' " +
                                arguments + " >out 2>err </dev/null";
    const int status = std::system(command.c_str());
    Outcome o;
    // The status is that of the shell, which passes on the status of the last command it ran. A
    // failed cd therefore also shows as a non-zero code, while -1 means the shell itself did not
    // exit normally.
    o.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    o.out = ReadFile(dir_ / "out");
    o.err = ReadFile(dir_ / "err");
    return o;
  }

  fs::path dir_;
};

TEST_F(TalmorProduct, HelpListsEveryOptionTheParserTakes) {
  const Outcome o = Talmor("--help");
  EXPECT_EQ(o.exit_code, 0);
  EXPECT_EQ(o.err, "");
  // Searching backwards from position 0 can match only at the very start, so this checks how the
  // text begins.
  EXPECT_EQ(o.out.rfind("usage: talmor", 0), 0u) << o.out;
  for (const OptionInfo& option : Options()) {
    // The two spaces before and the one after make the whole name match: a longer option that
    // merely starts with the same letters does not count.
    EXPECT_NE(o.out.find(std::string("  ") + option.name + " "), std::string::npos) << option.name;
    // The parser knows it: it may want a value or another option, but never calls it unknown.
    std::string error;
    std::vector<std::string> arguments = {option.name};
    // A non-empty value text marks an option that takes a value, so it gets a dummy one.
    if (*option.value) arguments.emplace_back("x");
    (void)ParseCommandLine(arguments, error);
    EXPECT_EQ(error.find("unknown option"), std::string::npos) << option.name << ": " << error;
  }
  std::string error;
  // The counter-check: without it the loop above would also pass if the parser never used the
  // words "unknown option". The name begins with --help, so a parser that accepted mere beginnings
  // would fail here.
  EXPECT_FALSE(ParseCommandLine({"--helpless"}, error));
  EXPECT_NE(error.find("unknown option"), std::string::npos);
  EXPECT_EQ(Talmor("-h").out, o.out);
}

TEST_F(TalmorProduct, VersionIsPrintedAlone) {
  const Outcome o = Talmor("--version");
  EXPECT_EQ(o.exit_code, 0);
  EXPECT_EQ(o.out, std::string("talmor ") + TALMOR_VERSION + "\n");
}

TEST_F(TalmorProduct, ScreenshotsDuringAndAtTheEndOfARun) {
  // The double quotes sit inside single quotes, so they reach the program and both the bare and
  // the quoted form of a file name are tried.
  const Outcome o = Talmor(
      "--headless --keys 'screenshot first.png Down screenshot \"second.png\"' "
      "--screenshot last.png");
  ASSERT_EQ(o.exit_code, 0) << o.err;
  std::uint32_t width = 0, height = 0;
  const std::vector<std::uint8_t> first = ReadPng(dir_ / "first.png", width, height);
  EXPECT_EQ(width, 720u);
  EXPECT_EQ(height, 400u);
  const std::vector<std::uint8_t> second = ReadPng(dir_ / "second.png", width, height);
  const std::vector<std::uint8_t> last = ReadPng(dir_ / "last.png", width, height);
  ASSERT_FALSE(first.empty());
  EXPECT_NE(first, second);  // Down moved the selection
  // No key follows the second screenshot, so the picture taken at the end of the run must be
  // identical.
  EXPECT_EQ(second, last);
}

TEST_F(TalmorProduct, AMonochromeScreenIsDrawnInItsPhosphor) {
  const Outcome o = Talmor("--headless --mono --phosphor amber --keys '' --screenshot mono.png");
  ASSERT_EQ(o.exit_code, 0) << o.err;
  std::uint32_t width = 0, height = 0;
  const std::vector<std::uint8_t> pixels = ReadPng(dir_ / "mono.png", width, height);
  ASSERT_FALSE(pixels.empty());
  const headless::PhosphorColours amber = headless::ColoursOf(headless::Phosphor::kAmber);
  std::set<std::vector<std::uint8_t>> colours;
  // The set folds repeated colours together, leaving one entry for each colour used anywhere in
  // the picture.
  for (std::size_t i = 0; i + 2 < pixels.size(); i += 3) {
    colours.insert({pixels[i], pixels[i + 1], pixels[i + 2]});
  }
  const std::set<std::vector<std::uint8_t>> allowed = {
      {0, 0, 0},
      {amber.normal.r, amber.normal.g, amber.normal.b},
      {amber.bright.r, amber.bright.g, amber.bright.b}};
  // Equality works both ways: no fourth colour may appear, and all three must be present, so an
  // entirely black picture fails too.
  EXPECT_EQ(colours, allowed);
}

TEST_F(TalmorProduct, PictureFaultsAreExplained) {
  const struct {
    std::string arguments;
    int exit_code;
    const char* message;
  } cases[] = {
      {"--screenshot a.png", 2, "go with --headless"},
      {"--headless --phosphor blue", 2, "--phosphor takes green, amber or white"},
      {"--headless --screenshot ''", 2, "needs the name of a file"},
      {"--headless --keys '' --font /nonexistent/x.psf --screenshot a.png", 1,
       "cannot open the font '/nonexistent/x.psf'"},
      {"--headless --keys 'screenshot /nonexistent/a.png'", 1, "cannot write '/nonexistent/a.png'"},
  };
  // Exit code 2 goes with arguments that are refused, 1 with a font or picture file that cannot be
  // opened or written. Messages are matched as parts of the error output, so text around them may
  // change freely.
  for (const auto& c : cases) {
    const Outcome o = Talmor(c.arguments);
    EXPECT_EQ(o.exit_code, c.exit_code) << c.arguments;
    EXPECT_NE(o.err.find(c.message), std::string::npos) << c.arguments << " -> " << o.err;
  }
}

// The man page's form of an option: every '-' escaped as roff wants it ("\-\-no\-mouse").
std::string RoffName(const std::string& name) {
  std::string out;
  // Both arms are made strings because a conditional needs one common type.
  for (const char c : name) out += c == '-' ? std::string("\\-") : std::string(1, c);
  return out;
}

TEST(ManPage, DescribesEveryOptionTheParserTakes) {
  const std::string page = ReadFile(fs::path(TALMOR_SOURCE_DIR) / "docs/talmor.1");
  // ReadFile returns nothing for a missing page; stopping here gives one clear failure instead of
  // one for each option.
  ASSERT_FALSE(page.empty());
  for (const OptionInfo& option : Options()) {
    EXPECT_NE(page.find(RoffName(option.name)), std::string::npos) << option.name;
  }
  for (const char* section :
       {".SH FILES", ".SH EXIT STATUS", ".SH ENVIRONMENT", ".SH KEYS AND MOUSE", "edit.$$$",
        "TALMOR.ERR", ".B TERM", ".BR LANG"}) {
    EXPECT_NE(page.find(section), std::string::npos) << section;
  }
}

TEST(ManPage, RendersWithoutWarnings) {
  if (std::system("command -v man >/dev/null 2>&1") != 0) GTEST_SKIP() << "man is not installed";
  const fs::path err = fs::temp_directory_path() / ("man_" + std::to_string(getpid()) + ".err");
  // Locale and width are fixed so that the result does not depend on the user's settings. The
  // rendered page is thrown away and only the error output is kept.
  const std::string command =
      std::string("LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l '") + TALMOR_SOURCE_DIR +
      "/docs/talmor.1' >/dev/null 2>'" + err.string() + "'";
  EXPECT_EQ(std::system(command.c_str()), 0);
  // A warning need not change the exit status, so the error output has to be empty as well.
  EXPECT_EQ(ReadFile(err), "");
  fs::remove(err);
}

}  // namespace
}  // namespace talmor
