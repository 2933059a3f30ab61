// TALMOR's manual app/VL.TXT against the rules of the manual format: line ends, widths, the
// front matter and the page headers, well-formed topics, and a topic for every help key the
// program sets. Also: the committed file is the conversion of its UTF-8 source, and the program
// finds it beside itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "base/short_text.h"
#include "dos/files.h"
#include "dos/program_paths.h"
#include "dos/text_files.h"
#include "platform/pc/machine.h"
#include "platform/pc/machine_config.h"
#include "support/fake_front_end.h"

namespace talmor {
namespace {

const std::filesystem::path kSourceDir = TALMOR_SOURCE_DIR;
const std::filesystem::path kManual = kSourceDir / "app" / "VL.TXT";
const std::filesystem::path kManualSource = kSourceDir / "app" / "manual" / "VL.source.txt";

// The format's fixed values.
const std::string kPageHeader = "   VORNAX-LINE          ";
constexpr int kPageOffset = 3;  // the text after the third page break is page 1
constexpr std::size_t kMaxLineBytes = 88;
constexpr std::size_t kMaxShownWidth = 79;
constexpr char kFormFeed = '\x0C';
constexpr unsigned char kTopicMark = 249;
constexpr unsigned char kTopicEndMark = 173;

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

const std::string& ManualBytes() {
  static const std::string bytes = ReadBytes(kManual);
  return bytes;
}

// The lines of a text whose every line ends with CR LF.
std::vector<std::string> SplitCrLf(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(bytes.substr(start, end - start));
  return lines;
}

const std::vector<std::string>& ManualLines() {
  static const std::vector<std::string> lines = SplitCrLf(ManualBytes());
  return lines;
}

std::string TrimLeft(const std::string& s) {
  const std::size_t first = s.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : s.substr(first);
}

unsigned char Mark(const std::string& line) {
  const std::string trimmed = TrimLeft(line);
  return trimmed.empty() ? 0 : static_cast<unsigned char>(trimmed[0]);
}

bool IsPageBreak(const std::string& line) {
  return !line.empty() && line.back() == kFormFeed;
}

bool IsPageHeader(const std::string& line) {
  return line.compare(0, kPageHeader.size(), kPageHeader) == 0;
}

// The line as the viewer puts it on the screen: tabs as six spaces, two leading spaces dropped,
// no braces.
std::string Shown(const std::string& line) {
  std::string out;
  for (char c : line) out += c == '\t' ? std::string(6, ' ') : std::string(1, c);
  if (out.starts_with("  ")) out.erase(0, 2);
  std::erase(out, '{');
  std::erase(out, '}');
  return out;
}

// The topic keys of the well-formed start lines: spaces, 249, the key, 249, spaces.
std::vector<std::string> TopicKeys() {
  std::vector<std::string> keys;
  for (const std::string& line : ManualLines()) {
    if (Mark(line) != kTopicMark) continue;
    const std::string t = TrimLeft(line);
    const std::size_t close = t.find(static_cast<char>(kTopicMark), 1);
    if (close != std::string::npos) keys.push_back(t.substr(1, close - 1));
  }
  return keys;
}

// A text of the program's sources (UTF-8) in code page 437, as its "..."_t literal gives it.
std::string ToCp437(const std::string& utf8, bool& ok) {
  std::string out;
  ok = true;
  for (std::size_t i = 0; i < utf8.size();) {
    const cp437::Utf8Sequence seq = cp437::ReadUtf8(std::string_view(utf8).substr(i));
    const int byte = seq.valid ? cp437::FromUnicode(seq.character) : -1;
    if (byte < 0) ok = false;
    out += static_cast<char>(byte < 0 ? '?' : byte);
    i += seq.length;
  }
  return out;
}

TEST(ManualFile, LinesEndWithCrLfAndHoldNoOtherControlByte) {
  const std::string& bytes = ManualBytes();
  ASSERT_FALSE(bytes.empty()) << kManual;
  ASSERT_TRUE(bytes.ends_with("\r\n"));
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c == '\r') {
      ASSERT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << "lone CR at byte " << i;
    } else if (c == '\n') {
      ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "lone LF at byte " << i;
    } else if (c == kFormFeed) {
      // Only at the end of a line, where it breaks the page.
      ASSERT_EQ(bytes.compare(i + 1, 2, "\r\n"), 0) << "form feed inside a line at byte " << i;
    } else {
      // A tab is shown as six spaces; 26 would end the file for the scans; the other control
      // bytes are no text.
      ASSERT_TRUE(c >= 32 || c == '\t') << "control byte " << int(c) << " at byte " << i;
    }
  }
}

TEST(ManualFile, EveryLineFitsOneBlockAndOneScreenRow) {
  int number = 0;
  for (const std::string& line : ManualLines()) {
    ++number;
    EXPECT_LE(line.size(), kMaxLineBytes) << "line " << number;
    EXPECT_LE(Shown(line).size(), kMaxShownWidth) << "line " << number << ": " << line;
  }
}

TEST(ManualFile, HighlightBracesComeInPairs) {
  int number = 0;
  for (const std::string& line : ManualLines()) {
    ++number;
    bool open = false;
    for (char c : line) {
      if (c == '{') {
        EXPECT_FALSE(open) << "nested brace, line " << number;
        open = true;
      } else if (c == '}') {
        EXPECT_TRUE(open) << "closing brace first, line " << number;
        open = false;
      }
    }
    EXPECT_FALSE(open) << "unclosed brace, line " << number;
  }
}

TEST(ManualFile, ThreeFrontMatterPagesThenNumberedPagesEachUnderItsHeader) {
  const std::vector<std::string>& lines = ManualLines();
  int breaks = 0;
  bool page_start = false;             // the line before was a page break
  std::map<int, std::string> headers;  // by page number as the viewer shows it
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (page_start) {
      EXPECT_TRUE(IsPageHeader(line)) << "no header after page break " << breaks;
    } else {
      EXPECT_FALSE(IsPageHeader(line)) << "a header inside a page, line " << i + 1;
    }
    if (IsPageHeader(line)) {
      const int shown = breaks - kPageOffset + 1;
      const std::regex numbered(".* page ([0-9]+)$");
      std::smatch m;
      if (shown >= 1) {
        ASSERT_TRUE(std::regex_match(line, m, numbered)) << line;
        EXPECT_EQ(std::stoi(m[1]), shown) << line;
        headers[shown] = line.substr(kPageHeader.size());
      } else {
        EXPECT_FALSE(std::regex_match(line, m, numbered)) << "front matter numbered: " << line;
      }
    }
    page_start = IsPageBreak(line);
    if (page_start) ++breaks;
  }
  EXPECT_GE(breaks, kPageOffset + 1) << "three front-matter pages and at least one more";
  EXPECT_FALSE(IsPageBreak(lines.back())) << "the last page ends with the file";

  // The contents (front matter) give each chapter's page; that page's header names the chapter.
  const std::regex contents_line(" *([0-9]+)\\. .*\\.\\.\\.+ page ([0-9]+)");
  int chapters = 0;
  for (const std::string& line : lines) {
    std::smatch m;
    if (!std::regex_match(line, m, contents_line)) continue;
    ++chapters;
    const int page = std::stoi(m[2]);
    ASSERT_TRUE(headers.contains(page)) << line;
    EXPECT_TRUE(headers[page].starts_with(m[1].str() + ". ")) << line << " / " << headers[page];
  }
  EXPECT_GT(chapters, 0);
}

TEST(ManualFile, TopicsStartAndEndOnceWithoutNesting) {
  std::string open;  // the key of the topic being read
  std::set<std::string> seen;
  int number = 0;
  for (const std::string& line : ManualLines()) {
    ++number;
    const std::string t = TrimLeft(line);
    if (Mark(line) == kTopicMark) {
      // The viewer finds a topic by its first line holding 249, the key, 249: the start line.
      const std::size_t close = t.find(static_cast<char>(kTopicMark), 1);
      ASSERT_NE(close, std::string::npos) << "line " << number;
      EXPECT_EQ(t.find_first_not_of(' ', close + 1), std::string::npos)
          << "text after the key, line " << number;
      const std::string key = t.substr(1, close - 1);
      EXPECT_TRUE(open.empty()) << key << " starts inside " << open;
      EXPECT_TRUE(seen.insert(key).second) << key << " twice";
      open = key;
    } else if (Mark(line) == kTopicEndMark) {
      // 173, four characters, the key, optionally 173 and free text.
      const std::string body = t.substr(1, t.find(static_cast<char>(kTopicEndMark), 1) - 1);
      ASSERT_GE(body.size(), 4U) << "line " << number;
      EXPECT_EQ(body.substr(4), open) << "line " << number;
      open.clear();
    } else {
      EXPECT_EQ(line.find(static_cast<char>(kTopicMark)), std::string::npos)
          << "a topic mark outside a start line, line " << number;
    }
  }
  EXPECT_TRUE(open.empty()) << open << " has no end";
}

// The help keys that the program's menus set, read from its sources: every assignment to a
// HelpKeys entry and every SetAllHelpKeys call. Each must be a literal or the empty text, so
// that no key escapes this check.
std::set<std::string> ProgramHelpKeys() {
  std::set<std::string> keys;
  const std::regex assignment(R"re(HelpKeys\s*\[[^\]]*\]\s*=\s*([^;]*);)re");
  const std::regex set_all(R"re(SetAllHelpKeys\s*\(([^;]*)\)\s*;)re");
  const std::regex literal(R"re(\s*"([^"]*)"_t\s*)re");
  const std::regex empty(R"re(\s*(ShortText\(\)|""_t)\s*)re");
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kSourceDir / "app")) {
    if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
    const std::string code = ReadBytes(entry.path());
    for (const std::regex* form : {&assignment, &set_all}) {
      for (std::sregex_iterator it(code.begin(), code.end(), *form), end; it != end; ++it) {
        const std::string value = (*it)[1];
        std::smatch m;
        if (std::regex_match(value, m, literal)) {
          bool ok = false;
          const std::string key = ToCp437(m[1], ok);
          EXPECT_TRUE(ok) << "not in code page 437: " << value;
          if (!key.empty()) keys.insert(key);
        } else {
          EXPECT_TRUE(std::regex_match(value, empty))
              << entry.path().filename() << ": a help key that is no literal: " << value;
        }
      }
    }
  }
  return keys;
}

TEST(ManualFile, EveryHelpKeyOfTheProgramHasItsTopic) {
  const std::set<std::string> keys = ProgramHelpKeys();
  ASSERT_TRUE(keys.contains("MENU PRINCIPAL")) << "the scan of the sources found no main menu";
  const std::vector<std::string> topics = TopicKeys();
  for (const std::string& key : keys)
    EXPECT_NE(std::find(topics.begin(), topics.end(), key), topics.end())
        << "no topic for the help key " << key;
}

// The committed manual, its page breaks and headers aside, is its source in code page 437.
TEST(ManualFile, IsItsSourceInCodePage437) {
  const std::string source = ReadBytes(kManualSource);
  ASSERT_FALSE(source.empty()) << kManualSource;
  std::vector<std::string> expected;
  std::size_t start = 0;
  int number = 0;
  for (std::size_t end; (end = source.find('\n', start)) != std::string::npos; start = end + 1) {
    ++number;
    const std::string line = source.substr(start, end - start);
    if (line.starts_with("@page ")) continue;
    bool ok = false;
    expected.push_back(ToCp437(line, ok));
    EXPECT_TRUE(ok) << "source line " << number << " has a character outside code page 437";
  }
  std::vector<std::string> committed;
  for (const std::string& line : ManualLines())
    if (!IsPageBreak(line) && !IsPageHeader(line)) committed.push_back(line);
  EXPECT_EQ(committed, expected) << "app/VL.TXT is not current: run app/manual/make_vl.py";
}

// The program looks for its manual in its own directory: in the build tree the build copies it
// there, and the emulated DOS finds and reads it through the program's directory.
TEST(ManualFile, LiesBesideTheBuiltProgramAndReadsThroughDos) {
  const std::filesystem::path program = TALMOR_BINARY;
  const std::filesystem::path beside = program.parent_path() / "VL.TXT";
  ASSERT_TRUE(std::filesystem::exists(beside)) << beside;
  EXPECT_EQ(ReadBytes(beside), ManualBytes());

  pc::MachineConfig config;
  config.inherit_environment = false;
  config.current_drive = 'C';
  config.drives.push_back({'C', program.parent_path().string(), true, ""});
  config.program_host_path = program.string();
  testing::FakeFrontEnd front_end;
  pc::Boot(config, front_end);
  InitProgramPaths();
  const ShortText path = ProgramDirectory + "VL.TXT"_t;
  ASSERT_TRUE(FileExists(path)) << path.ToUtf8();
  EXPECT_EQ(FileSize(path), static_cast<std::int32_t>(ManualBytes().size()));

  TextFile file;
  OpenTextForReading(file, path);
  ASSERT_EQ(TakeIoResult(), 0);
  std::size_t count = 0;
  ShortText first;
  while (!AtEndOfText(file)) {
    const ShortText line = ReadTextLine(file);
    if (count++ == 0) first = line;
  }
  CloseTextFile(file);
  EXPECT_EQ(TakeIoResult(), 0);
  EXPECT_EQ(count, ManualLines().size());
  EXPECT_EQ(std::string(first.View()), ManualLines().front());
}

}  // namespace
}  // namespace talmor
