/*
 * Checks how QuotedInput makes arbitrary bytes fit to show in a message: in single quotes, with
 * control characters and invalid UTF-8 written as \xNN, and cut when too long.
 */
#include "platform/frontends/headless/quoted_input.h"

#include <gtest/gtest.h>

#include <string>

namespace talmor::headless {
namespace {

TEST(QuotedInput, NothingActsOnTheTerminalAndLongInputIsCut) {
  // The bound of 40 applies to the input, not to what is shown: 40 escape characters become 160
  // characters of output. Cut input gets "..." and its full length in bytes. The literal after
  // \x9B is split because the "2" would otherwise count as another hex digit.
  const struct {
    std::string input, shown;
  } cases[] = {
      {"Entr", "'Entr'"},
      {"", "''"},
      {"été ✓", "'été ✓'"},                          // printable UTF-8 stays
      {"\x1B]0;title\x07", "'\\x1B]0;title\\x07'"},  // a title change
      {"\x1B[31mred", "'\\x1B[31mred'"},             // a colour
      {"a\tb\rc\x7F", "'a\\x09b\\x0Dc\\x7F'"},       // C0 and DEL
      {"\xC2\x9B"
       "2J",
       "'\\xC2\\x9B2J'"},                                        // C1: the one-byte CSI
      {"\xFF\xFE", "'\\xFF\\xFE'"},                              // not UTF-8
      {"\xC3", "'\\xC3'"},                                       // cut sequence
      {"\xC0\xAE", "'\\xC0\\xAE'"},                              // overlong '.'
      {"\xED\xA0\x80", "'\\xED\\xA0\\x80'"},                     // a surrogate
      {"\xEF\xBF\xBD", "'\xEF\xBF\xBD'"},                        // U+FFFD itself
      {std::string(40, 'x'), "'" + std::string(40, 'x') + "'"},  // at the bound: whole
      {std::string(41, 'x'), "'" + std::string(40, 'x') + "...' (41 bytes)"},
      {std::string(70000, '\x1B'), "'" +
                                       [] {
                                         std::string s;
                                         for (int i = 0; i < 40; ++i) s += "\\x1B";
                                         return s;
                                       }() +
                                       "...' (70000 bytes)"},
  };
  for (const auto& c : cases) EXPECT_EQ(QuotedInput(c.input), c.shown) << c.shown;
  // The second argument replaces the default bound, so 100 bytes stay whole.
  EXPECT_EQ(QuotedInput(std::string(100, 'p'), 4096), "'" + std::string(100, 'p') + "'");
}

}  // namespace
}  // namespace talmor::headless
