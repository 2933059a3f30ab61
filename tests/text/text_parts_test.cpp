#include "text/text_parts.h"

#include <gtest/gtest.h>

#include "text/blanks.h"

namespace talmor {
namespace {

TEST(TextParts, RightPart) {
  struct Case {
    ShortText in;
    int n;
    ShortText out;
  };
  const Case cases[] = {
      {"abc"_t, 5, "abc"_t}, {"abc"_t, 3, "abc"_t}, {"abc"_t, 2, "bc"_t},
      {"abc"_t, 0, ""_t},    {"abc"_t, -1, ""_t},   {""_t, 2, ""_t},
  };
  for (const auto& c : cases) EXPECT_EQ(RightPart(c.in, c.n), c.out) << c.in.ToUtf8() << c.n;
}

TEST(TextParts, ReplaceAt) {
  struct Case {
    ShortText s;
    int pos, count;
    ShortText repl, out;
  };
  const Case cases[] = {
      {"abcdef"_t, 2, 3, "XY"_t, "aXYef"_t},
      {"abcdef"_t, 1, 0, "XY"_t, "XYabcdef"_t},
      {"abcdef"_t, 7, 0, "XY"_t, "abcdefXY"_t},  // at length + 1: appends
      {"abcdef"_t, 4, 99, "X"_t, "abcX"_t},      // a count past the end removes the rest
      {"abcdef"_t, 3, 2, ""_t, "abef"_t},
      {""_t, 1, 0, "X"_t, "X"_t},
      // Arguments callers never pass still give a text built from s and repl.
      {"abc"_t, 0, 1, "X"_t, "Xbc"_t},
      {"abc"_t, 9, 1, "X"_t, "abcX"_t},
      {"abc"_t, 2, -4, "X"_t, "aXbc"_t},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ReplaceAt(c.s, c.pos, c.count, c.repl), c.out)
        << c.s.ToUtf8() << " " << c.pos << "," << c.count;
}

TEST(TextParts, ReplaceAtCutsAt255) {
  const ShortText s = RepeatChar(250, 'a') + "bcdef"_t;
  const ShortText out = ReplaceAt(s, 251, 1, "XYZ"_t);
  EXPECT_EQ(out.Length(), 255);
  EXPECT_EQ(RightPart(out, 5), "XYZcd"_t);
}

TEST(TextParts, ReplaceAll) {
  struct Case {
    ShortText s, find, repl, out;
  };
  const Case cases[] = {
      {"a\\\\\\\\b"_t, "\\\\"_t, "\\"_t, "a\\b"_t},  // four backslashes become one
      {"\\\\\\"_t, "\\\\"_t, "\\"_t, "\\"_t},
      {"one two one"_t, "one"_t, "1"_t, "1 two 1"_t},
      {"abc"_t, ""_t, "x"_t, "abc"_t},  // the empty text never matches
      {"abc"_t, "b"_t, "b"_t, "abc"_t},
      {"abc"_t, "x"_t, "y"_t, "abc"_t},
      {"aab"_t, "ab"_t, "b"_t, "b"_t},           // replaced text matches again
      {"aaabbb"_t, "ab"_t, "ba"_t, "bbbaaa"_t},  // restarting from the start each time
      {"a,b,,c"_t, ","_t, ""_t, "abc"_t},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ReplaceAll(c.s, c.find, c.repl), c.out)
        << c.s.ToUtf8() << ": " << c.find.ToUtf8() << " -> " << c.repl.ToUtf8();
}

TEST(TextParts, ReplaceAllEnds) {
  // A long run of backslashes in a full text still reduces to one.
  const ShortText run = RepeatChar(255, '\\');
  EXPECT_EQ(ReplaceAll(run, "\\\\"_t, "\\"_t), "\\"_t);
  // A repl that holds find would replace forever; the call comes back with a full text.
  const ShortText grown = ReplaceAll("xa"_t, "a"_t, "ab"_t);
  EXPECT_EQ(grown.Length(), 255);
  EXPECT_EQ(grown.Sub(1, 3), "xab"_t);
}

TEST(TextParts, Words) {
  struct Case {
    ShortText s;
    int n;
    ShortText word;
  };
  const Case cases[] = {
      {"one two"_t, 1, "one"_t}, {"one two"_t, 2, "two"_t},  {"one two"_t, 3, ""_t},
      {"one  two"_t, 2, ""_t},   {"one  two"_t, 3, "two"_t}, {" one"_t, 1, ""_t},
      {" one"_t, 2, "one"_t},    {"one "_t, 1, "one"_t},     {"one "_t, 2, ""_t},
      {"one two"_t, 0, ""_t},    {"one two"_t, -1, ""_t},    {""_t, 1, ""_t},
      {"a\tb c"_t, 1, "a\tb"_t},
  };
  for (const auto& c : cases) EXPECT_EQ(WordAt(c.s, c.n), c.word) << c.s.ToUtf8() << " #" << c.n;

  struct CountCase {
    ShortText s;
    int count;
  };
  const CountCase counts[] = {{""_t, 0},     {"one"_t, 1}, {"one two"_t, 2}, {"one  two"_t, 3},
                              {"one "_t, 1}, {"   "_t, 3}, {" a"_t, 2}};
  for (const auto& c : counts) EXPECT_EQ(WordCount(c.s), c.count) << "'" << c.s.ToUtf8() << "'";
}

TEST(TextParts, LastWordOfAFullTextIsLost) {
  const ShortText full = RepeatChar(250, 'a') + " last"_t;
  ASSERT_EQ(full.Length(), 255);
  EXPECT_EQ(WordCount(full), 1);
  EXPECT_EQ(WordAt(full, 1), RepeatChar(250, 'a'));
  EXPECT_EQ(WordAt(full, 2), ""_t);
  // Closed by its own space, the last word stays.
  const ShortText closed = RepeatChar(249, 'a') + " last "_t;
  EXPECT_EQ(WordCount(closed), 2);
  EXPECT_EQ(WordAt(closed, 2), "last"_t);
  EXPECT_EQ(WordCount(Spaces(255)), 255);
}

}  // namespace
}  // namespace talmor
