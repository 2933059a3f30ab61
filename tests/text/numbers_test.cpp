#include "text/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "text/blanks.h"

namespace talmor {
namespace {

ShortText Text(const std::string& s) {
  return ShortText::FromBytes(s);
}

struct FormatCase {
  double x;
  int width;
  int decimals;
  const char* text;
};

TEST(NumberToText, RoundsHalvesAwayFromZero) {
  const FormatCase cases[] = {
      {2.5, 0, 0, "3"},
      {-2.5, 0, 0, "-3"},
      {0.5, 0, 0, "1"},
      {-0.5, 0, 0, "-1"},
      {1.5, 0, 0, "2"},
      {0.49999999999999994, 0, 0, "0"},  // the double just below one half
      {0.125, 0, 2, "0.13"},             // exactly half way in binary
      {-0.125, 0, 2, "-0.13"},
      {0.375, 0, 2, "0.38"},
      {1.005, 0, 2, "1.00"},   // held as 1.00499999999999989...
      {2.675, 0, 2, "2.67"},   // held as 2.67499999999999982...
      {1.115, 0, 2, "1.11"},   // held as 1.11499999999999999...
      {2.345, 0, 2, "2.35"},   // held as 2.34500000000000019...
      {9.96, 0, 1, "10.0"},    // the carry runs to the left
      {99.95, 0, 1, "100.0"},  // held as 99.9500000000000028...
      {999.5, 0, 0, "1000"},
      {0.96, 0, 0, "1"},
      {0.04, 0, 1, "0.0"},
      {0.05, 0, 1, "0.1"},  // held as 0.05000000000000000277...
      {0.0005, 0, 3, "0.001"},
      {0.0004, 0, 3, "0.000"},
      {-0.004, 0, 2, "-0.00"},  // the sign stays on a value that rounds to zero
      {-0.0, 0, 2, "0.00"},
      {0.0, 0, 0, "0"},
      {3.14159, 8, 2, "    3.14"},
      {123456, 3, 0, "123456"},
      {5, 3, 0, "  5"},
      {-7.25, 8, 1, "    -7.3"},
      {0.75, 0, 0, "1"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NumberToText(c.x, c.width, c.decimals).ToUtf8(), c.text)
        << c.x << " width " << c.width << " decimals " << c.decimals;
}

TEST(NumberToText, EighteenSignificantDigits) {
  const FormatCase cases[] = {
      {1e17, 0, 2, "100000000000000000.00"},
      {1e17 + 16, 0, 0, "100000000000000016"},
      {123456789012345678.0, 0, 0, "123456789012345680"},  // the double nearest it
      {1e20, 0, 0, "100000000000000000000"},
      // 2^60 = 1152921504606846976: digits past the eighteenth are zeros, the last kept rounded.
      {1152921504606846976.0, 0, 0, "1152921504606846980"},
      {0.1, 0, 18, "0.100000000000000006"},  // 0.1000000000000000055511...
      {1.0 / 3, 0, 18, "0.333333333333333315"},
      {2.0 / 3, 0, 18, "0.666666666666666630"},
      {1 + 1.0 / 262144, 0, 17, "1.00000381469726563"},  // 1.000003814697265625 exactly
      {0.1, 0, 25, "0.100000000000000006"},              // more than 18 decimals act as 18
      {1e-20, 0, 18, "0.000000000000000000"},
      {5e-19, 0, 18, "0.000000000000000001"},
      {123.456, 0, 16, "123.4560000000000030"},  // 123.4560000000000030695...
  };
  for (const auto& c : cases)
    EXPECT_EQ(NumberToText(c.x, c.width, c.decimals).ToUtf8(), c.text)
        << c.x << " width " << c.width << " decimals " << c.decimals;
}

// The digits of a fixed-point text as one integer ("12.34" gives 1234).
long long DigitsWithoutPoint(const ShortText& t) {
  std::string out;
  for (char ch : t.Bytes())
    if (ch != '.') out += ch;
  return std::stoll(out);
}

TEST(NumberToText, RoundsExactlyAtEveryPlace) {
  // The doubles on either side of k + 0.5 units of the last place round to k + 1 and to k.
  for (int decimals = 0; decimals <= 12; ++decimals) {
    const double scale = std::pow(10.0, decimals);
    for (long long k : {0LL, 1LL, 2LL, 7LL, 12LL, 99LL, 123456LL}) {
      const double half = (static_cast<double>(k) + 0.5) / scale;
      const ShortText above = NumberToText(std::nextafter(half, 1e300), 0, decimals);
      const ShortText below = NumberToText(std::nextafter(half, 0.0), 0, decimals);
      EXPECT_EQ(DigitsWithoutPoint(above), k + 1) << half << " at " << decimals;
      EXPECT_EQ(DigitsWithoutPoint(below), k) << half << " at " << decimals;
    }
  }
}

TEST(NumberToText, WidthAndLimits) {
  EXPECT_EQ(NumberToText(5, 80, 0), Spaces(79) + "5"_t);
  EXPECT_EQ(NumberToText(5, 200, 0), Spaces(79) + "5"_t);  // never past 80 characters
  EXPECT_EQ(NumberToText(-1, -3, 0), "-1"_t);
  EXPECT_EQ(NumberToText(1.25, 0, -2), "1"_t);  // negative decimals act as none
  // Magnitudes far past any field still give a text of at most 80 characters.
  const double extremes[] = {1e36,
                             -1e300,
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::denorm_min(),
                             -std::numeric_limits<double>::min(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()};
  for (double x : extremes) {
    const ShortText t = NumberToText(x, 10, 18);
    EXPECT_LE(t.Length(), 80) << x;
    EXPECT_GE(t.Length(), 3) << x;
  }
  // 1e36 is held as 1000000000000000042420637374017961984.
  EXPECT_EQ(NumberToText(1e36, 0, 0).ToUtf8(), "100000000000000004" + std::string(19, '0'));
  EXPECT_EQ(NumberToText(std::numeric_limits<double>::denorm_min(), 0, 18).ToUtf8(),
            "0.000000000000000000");
  EXPECT_EQ(NumberToTrimmedText(3.14159, 8, 2), "3.14"_t);
  EXPECT_EQ(ZeroFill(NumberToText(5, 3, 0)), "005"_t);
}

// Whole numbers are written digit by digit rather than through the exact conversion: the same
// texts, at every count of decimals, up to the largest whole number that takes that way.
TEST(NumberToText, WholeNumbersAtEveryCountOfDecimals) {
  std::vector<double> wholes = {0,
                                -0.0,
                                1,
                                -1,
                                9,
                                10,
                                99,
                                100,
                                4096,
                                -32000,
                                999999999999999,
                                -999999999999999,
                                1e15,
                                -1e15,
                                123456789012345678.0};
  std::mt19937_64 random(7);
  for (int i = 0; i < 300; ++i) {
    const auto x = static_cast<double>(random() % 1000000000000000ULL);
    wholes.push_back(i % 2 == 0 ? x : -x);
  }
  for (const double x : wholes) {
    for (int decimals = 0; decimals <= 18; ++decimals) {
      char expected[64];
      std::snprintf(expected, sizeof expected, "%.*f", decimals, x == 0 ? 0.0 : x);
      std::string want = expected;
      if (std::fabs(x) >= 1e18) continue;  // rounded to 18 digits: covered above
      EXPECT_EQ(NumberToText(x, 0, decimals).ToUtf8(), want) << x << " " << decimals;
    }
  }
}

TEST(TextToReal, AcceptsExactlyDecimalNumbers) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {
      {"  12.5  ", 12.5}, {".5", 0.5},    {"5.", 5},     {"-12", -12},  {"1E3", 1000},
      {"2.5e-2", 0.025},  {"+7", 7},      {"-.5", -0.5}, {"1e+2", 100}, {"007", 7},
      {"0.1", 0.1},       {"1.5E0", 1.5}, {"", 0},       {".", 0},      {"1,5", 0},
      {"12,5", 0},        {"12a", 0},     {"1 000", 0},  {"   ", 0},    {"+", 0},
      {"-", 0},           {"+-1", 0},     {"--1", 0},    {"1e", 0},     {"1e+", 0},
      {"e5", 0},          {".e5", 0},     {"1.2.3", 0},  {"1e5.5", 0},  {"1e2e3", 0},
      {"0x1A", 0},        {"inf", 0},     {"nan", 0},    {"1d3", 0},    {"\t1", 0},
      {"1\t", 0},         {"- 1", 0},     {"1 e3", 0},   {"1e 3", 0},   {"١", 0},
      {"1_000", 0},       {"1..", 0},     {"..1", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(TextToReal(ShortText::FromUtf8(c.text)), c.value) << c.text;
  // A zero byte ends nothing: the text is not a number.
  EXPECT_EQ(TextToReal(Text(std::string("12\0", 3))), 0);
}

TEST(TextToReal, IsCorrectlyRoundedAndSurvivesExtremes) {
  struct Case {
    std::string text;
    double value;
  };
  const double max = std::numeric_limits<double>::max();
  const Case cases[] = {
      {"0.30000000000000004", 0.30000000000000004},
      {"9007199254740993", 9007199254740992.0},  // half way between doubles: to even
      {"1.7976931348623157e308", max},
      {"2.2250738585072014e-308", std::numeric_limits<double>::min()},
      {"4.9e-324", std::numeric_limits<double>::denorm_min()},
      {"1e400", max},  // past the range: the largest double of that sign
      {"-1e400", -max},
      {"1e-400", 0},  // too small to hold: 0
      {"1e99999999999999999999999999999", max},
      {"1e-99999999999999999999999999999", 0},
      {"0e99999999999999999999999999999", 0},
      {"0." + std::string(240, '0') + "1e241", 1},
      {"0." + std::string(250, '0') + "1e251", 1e-249},  // cut at 255: the exponent is 2
      {std::string(200, '9'), 1e200},
      {"1" + std::string(253, '0'), 1e253},
      {std::string(254, '0') + "5", 5},
      {"." + std::string(253, '3'), 1.0 / 3},
  };
  for (const auto& c : cases) EXPECT_EQ(TextToReal(Text(c.text)), c.value) << c.text;
}

TEST(TextToReal, NeverFailsOnAnyShortInput) {
  // Every text of up to three characters from an alphabet of the grammar's pieces.
  const std::string alphabet = "09+-.eE x";
  std::string s;
  for (char a : alphabet)
    for (char b : alphabet)
      for (char c : alphabet) {
        s = {a, b, c};
        const double v = TextToReal(Text(s));
        EXPECT_TRUE(std::isfinite(v)) << s;
      }
  EXPECT_EQ(TextToReal(Text("9e9")), 9e9);
  EXPECT_EQ(TextToReal(Text("-.0")), 0);
}

TEST(TextToInteger, TruncatesTowardZero) {
  struct Case {
    const char* text;
    std::int32_t value;
  };
  const Case cases[] = {
      {"-7.9", -7},
      {"7.9", 7},
      {"-0.5", 0},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"1e12", 2147483647},  // out of range: held at the limits
      {"-1e12", -2147483647 - 1},
      {"1e400", 2147483647},
      {"abc", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TextToInteger(ShortText::FromUtf8(c.text)), c.value) << c.text;
}

TEST(NumericHelpers, MinMaxAndTrunc) {
  EXPECT_EQ(MinReal(1, 2), 1);
  EXPECT_EQ(MinReal(2, 1), 1);
  EXPECT_EQ(MaxReal(1, 2), 2);
  EXPECT_EQ(MaxReal(-1, -2), -1);
  EXPECT_EQ(MinTrunc(37, 12), 12);
  EXPECT_EQ(MinTrunc(2.9, 7), 2);
  EXPECT_EQ(MinTrunc(-2.9, 7), -2);
  EXPECT_EQ(MaxTrunc(-2.9, -7), -2);
  EXPECT_EQ(MaxTrunc(80.7, 1), 80);
  EXPECT_EQ(MaxTrunc(1e20, 0), 2147483647);
  EXPECT_EQ(TruncToInt32(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(TruncToInt32(-1e20), -2147483647 - 1);
}

TEST(NumericHelpers, BitOf) {
  EXPECT_EQ(BitOf(0x8000, 15), 1);
  EXPECT_EQ(BitOf(0x8000, 7), 0);
  EXPECT_EQ(BitOf(0x0001, 0), 1);
  EXPECT_EQ(BitOf(0x0001, 1), 0);
  for (int bit = 0; bit <= 15; ++bit) EXPECT_EQ(BitOf(0xA5C3, bit), (0xA5C3 >> bit) & 1) << bit;
  EXPECT_EQ(BitOf(0xFFFF, 16), 0);
  EXPECT_EQ(BitOf(0xFFFF, -1), 0);
}

TEST(RoundHalfEvenTest, HalvesGoToTheEvenNeighbour) {
  const struct {
    double x;
    int rounded;
  } cases[] = {{28.5, 28}, {29.5, 30}, {9.5, 10},         {25.5, 26},
               {-1.5, -2}, {-0.5, 0},  {3.4, 3},          {3.6, 4},
               {2.5, 2},   {-2.5, -2}, {3e9, 2147483647}, {-3e9, -2147483647 - 1}};
  for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.x), c.rounded) << c.x;
}

}  // namespace
}  // namespace talmor
