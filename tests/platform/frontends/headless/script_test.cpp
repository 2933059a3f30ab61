/*
 * Runs small scripts through ParseScript and compares the outcome with what is written beside
 * them. Describe turns the events of good scripts into one line of text, so that a table can hold
 * script and result side by side; faulty scripts are judged by the line number and message in
 * errors, or by what FormatErrors makes of them. ScriptReader, which hands out events one at a
 * time, is held to the events of the whole parse.
 */
#include "platform/frontends/headless/script.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace talmor::headless {
namespace {

// One word per event, so that expected scripts read as a line.
std::string Describe(const std::vector<ScriptEvent>& events) {
  std::string out;
  // snprintf cuts what does not fit, so a screenshot shows at most 34 characters of its name (39
  // less the 5 of "shot:").
  char buf[40];
  for (const ScriptEvent& e : events) {
    switch (e.kind) {
      case ScriptEvent::Kind::kKey:
        // The word has the scan code in its high byte and the character in its low one: Enter, 1Ch
        // with 0Dh, prints as k1C0D.
        std::snprintf(buf, sizeof buf, "k%04X", e.key.Word());
        break;
      case ScriptEvent::Kind::kMouseMove:
        std::snprintf(buf, sizeof buf, "m%d,%d", e.x, e.y);
        break;
      case ScriptEvent::Kind::kButtons:
        std::snprintf(buf, sizeof buf, "b%d", e.buttons);
        break;
      case ScriptEvent::Kind::kWait:
        std::snprintf(buf, sizeof buf, "w%llu", static_cast<unsigned long long>(e.wait_ms));
        break;
      case ScriptEvent::Kind::kDump:
        std::snprintf(buf, sizeof buf, "dump");
        break;
      case ScriptEvent::Kind::kScreenshot:
        std::snprintf(buf, sizeof buf, "shot:%s", e.file.c_str());
        break;
    }
    if (!out.empty()) out += ' ';
    out += buf;
  }
  return out;
}

TEST(Script, GoodScriptsGiveTheirEvents) {
  const struct {
    const char* script;
    const char* events;
  } cases[] = {
      {"", ""},
      {"   # only a comment", ""},
      {"Down Enter", "k5000 k1C0D"},
      {"down\tENTER\r\n", "k5000 k1C0D"},
      {"Esc\n\nF1 C-F1", "k011B k3B00 k5E00"},
      {"C-A C-Z S-Tab", "k1E01 k2C1A k0F00"},
      {"\"aB 1\"", "k1E61 k3042 k3920 k0231"},
      {"\"é╔☺\"", "k0082 k00C9 k1E01"},
      {R"("say \"hi\" \\")", "k1F73 k1E61 k1579 k3920 k2822 k2368 k1769 k2822 k3920 k2B5C"},
      {"\"\"", ""},
      {"\"# not a comment\" # a comment",
       "k0423 k3920 k316E k186F k1474 k3920 k1E61 k3920 "
       "k2E63 k186F k326D k326D k1265 k316E k1474"},
      {"mouse 1 1 mouse 80 25", "m0,0 m632,192"},
      {"mouse 41 13 click L", "m320,96 b1 b0"},
      {"press L mouse 5 5 release", "b1 m32,32 b0"},
      {"press LR release", "b3 b0"},
      {"press R\nclick L\nrelease", "b2 b3 b2 b0"},
      {"wait 2 wait 0.25 wait .5 wait 0 wait 1.0005", "w2000 w250 w500 w0 w1001"},
      {"dump Enter dump", "dump k1C0D dump"},
      {"screenshot a.png Enter screenshot \"b c.png\"", "shot:a.png k1C0D shot:b c.png"},
      {"Enter#comment", "k1C0D"},
  };
  for (const auto& c : cases) {
    const Script s = ParseScript(c.script);
    EXPECT_TRUE(s.Ok()) << c.script << "\n" << FormatErrors(s.errors, "script");
    EXPECT_EQ(Describe(s.events), c.events) << c.script;
  }
}

TEST(Script, EventsKnowTheirLine) {
  const Script s = ParseScript("Enter\n\n# note\nmouse 2 3 \"x\"");
  ASSERT_EQ(s.events.size(), 3u);
  EXPECT_EQ(s.events[0].line, 1);
  EXPECT_EQ(s.events[1].line, 4);
  EXPECT_EQ(s.events[2].line, 4);
}

TEST(Script, FaultyLinesAreReportedWithTheirNumber) {
  const struct {
    const char* script;
    int line;
    const char* message;  // a part of the message
  } cases[] = {
      {"Entr", 1, "unknown key name 'Entr'"},
      {"Enter\nEnter F11", 2, "unknown key name 'F11'"},
      {"a", 1, "type text in quotes"},
      {"\"open", 1, "closing quote"},
      {"\"a\"b", 1, "space must follow"},
      {"x\"a\"", 1, "quote must start"},
      {R"("\n")", 1, "unknown escape"},
      {"\"\t\"", 1, "control character"},
      {"\"€\"", 1, "code page 437"},
      {"\"\xE0\x83\xA9\"", 1, "not UTF-8"},  // an overlong e acute
      {"\"a\xFF\"", 1, "not UTF-8"},
      {"\n\nmouse 1", 3, "column and a row"},
      {"mouse 0 1", 1, "column must be a number from 1 to 80"},
      {"mouse 81 1", 1, "column"},
      {"mouse 1 26", 1, "row must be a number from 1 to 25"},
      {"mouse a b", 1, "column"},
      {"press", 1, "L, R or LR"},
      {"press M", 1, "L, R or LR"},
      {"click LR", 1, "L or R"},
      {"wait", 1, "seconds"},
      {"wait -1", 1, "seconds"},
      {"wait 1.2.3", 1, "seconds"},
      {"wait .", 1, "seconds"},
      {"wait 1000001", 1, "seconds"},
      {"wait \"1\"", 1, "seconds"},
      {"Enter screenshot", 1, "name of a file"},
      {"screenshot \"\"", 1, "name of a file"},
  };
  for (const auto& c : cases) {
    const Script s = ParseScript(c.script);
    // Must stop here if the count is off, since errors[0] is read next. One faulty line gives one
    // error: "mouse a b" has two bad numbers, but just the column is reported.
    ASSERT_EQ(s.errors.size(), 1u) << c.script;
    EXPECT_EQ(s.errors[0].line, c.line) << c.script;
    EXPECT_NE(s.errors[0].message.find(c.message), std::string::npos)
        << c.script << " -> " << s.errors[0].message;
  }
}

TEST(Script, EveryFaultyLineIsReported) {
  const Script s = ParseScript("Enter\nBad1\nEsc\nmouse 99 1\n");
  ASSERT_EQ(s.errors.size(), 2u);
  EXPECT_EQ(FormatErrors(s.errors, "keys.txt"),
            "keys.txt: line 2: unknown key name 'Bad1'\n"
            "keys.txt: line 4: mouse column must be a number from 1 to 80, not '99'\n");
}

// A raw Esc in a message would start a control sequence on the terminal that shows it, such as the
// window title in the first case. Control bytes therefore appear as text like \x1B, and so does
// 9Bh, the one-byte form of Esc [.
TEST(Script, InputInMessagesIsEscapedAndCut) {
  const struct {
    std::string script;
    const char* message;
  } cases[] = {
      {"\x1B]0;pwned\x07", "unknown key name '\\x1B]0;pwned\\x07'"},
      {"wait \x1B[2J", "not '\\x1B[2J'"},
      {"mouse \x9B 1", "not '\\x9B'"},
      {"ab\"\x1B", "a quote must start an item: 'ab\"\\x1B'"},
      {std::string(1000, 'k'),
       "unknown key name 'kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk...' (1000 bytes)"},
      {"\x1B", "unknown key name '\\x1B'"},  // no "type it in quotes" for a control
  };
  for (const auto& c : cases) {
    const Script s = ParseScript(c.script);
    ASSERT_EQ(s.errors.size(), 1u) << c.message;
    EXPECT_EQ(s.errors[0].message.find('\x1B'), std::string::npos) << s.errors[0].message;
    EXPECT_NE(s.errors[0].message.find(c.message), std::string::npos) << s.errors[0].message;
  }
}

TEST(Script, OnlyTheFirstFaultyLinesAreKept) {
  std::string text = "Enter\n";
  for (int i = 0; i < 12; ++i) text += "Bad" + std::to_string(i) + "\n";
  const Script s = ParseScript(text);
  // The count covers all 12 faults although only kErrorsKept are stored; FormatErrors needs it to
  // tell how many it leaves out, 12 - 5 = 7.
  EXPECT_EQ(s.faulty_lines, 12u);
  ASSERT_EQ(s.errors.size(), kErrorsKept);
  EXPECT_FALSE(s.Ok());
  EXPECT_EQ(FormatErrors(s.errors, s.faulty_lines, "s.txt"),
            "s.txt: line 2: unknown key name 'Bad0'\n"
            "s.txt: line 3: unknown key name 'Bad1'\n"
            "s.txt: line 4: unknown key name 'Bad2'\n"
            "s.txt: line 5: unknown key name 'Bad3'\n"
            "s.txt: line 6: unknown key name 'Bad4'\n"
            "s.txt: ... and 7 more faulty lines\n");
  // One fault more than are kept: the closing line must say "line", not "lines".
  const Script six = ParseScript("Aa\nBb\nCc\nDd\nEe\nFf\n");
  EXPECT_EQ(FormatErrors(six.errors, six.faulty_lines, "k"),
            "k: line 1: unknown key name 'Aa'\nk: line 2: unknown key name 'Bb'\n"
            "k: line 3: unknown key name 'Cc'\nk: line 4: unknown key name 'Dd'\n"
            "k: line 5: unknown key name 'Ee'\nk: ... and 1 more faulty line\n");
}

TEST(Script, TheReaderGivesTheEventsOfTheWholeParse) {
  for (const char* text : {"", "\n\n", "Enter", "press L\n\nmouse 3 4 # held\nrelease dump\n",
                           "click R \"ab\"\n# only a comment\ndump dump\nwait 0.5", "dump\n"}) {
    std::vector<ScriptEvent> read;
    ScriptReader reader(text);
    while (const ScriptEvent* e = reader.Peek()) {
      read.push_back(*e);
      reader.Pop();
    }
    reader.Pop();  // past the end: stays there
    EXPECT_EQ(reader.Peek(), nullptr);
    EXPECT_EQ(Describe(read), Describe(ParseScript(text).events)) << text;
    EXPECT_EQ(read, ParseScript(text).events) << text;
    // With false as the second argument the parse gives no events, even for a good script.
    EXPECT_TRUE(ParseScript(text, false).events.empty());
  }
}

TEST(Script, LinesAndScriptsAreBounded) {
  // A line at the bound is read (as one long comment); one byte more is a fault of that line.
  const std::string longest = "Enter #" + std::string(kMaxScriptLineBytes - 7, 'c');
  // The 7 bytes of "Enter #" and the filler make exactly kMaxScriptLineBytes; the newline is not
  // counted.
  const Script at = ParseScript(longest + "\nEsc");
  EXPECT_TRUE(at.Ok());
  EXPECT_EQ(at.events.size(), 2u);
  const Script past = ParseScript("Esc\n" + longest + "c\nEsc");
  ASSERT_EQ(past.errors.size(), 1u);
  EXPECT_EQ(past.errors[0].line, 2);
  EXPECT_EQ(past.errors[0].message, "the line is longer than 65536 bytes (65537 bytes)");

  // Newlines only, so no line comes near its own limit and the size of the script is the one
  // fault. It belongs to no line, and the formatted message has no line number.
  const std::string huge(kMaxScriptBytes + 1, '\n');
  const Script whole = ParseScript(huge);
  ASSERT_EQ(whole.errors.size(), 1u);
  EXPECT_TRUE(whole.events.empty());
  EXPECT_EQ(FormatErrors(whole.errors, whole.faulty_lines, "big.txt"),
            "big.txt: the script is longer than 16777216 bytes (16777217 bytes)\n");
  EXPECT_TRUE(ParseScript(std::string(kMaxScriptBytes, '\n')).Ok());
}

}  // namespace
}  // namespace talmor::headless
