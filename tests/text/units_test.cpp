#include "text/units.h"

#include <gtest/gtest.h>

#include "text/blanks.h"

namespace talmor {
namespace {

// Each test sets the unit it needs; the start-up values come back afterwards.
class UnitsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    UnitName = "trace"_t;
    BaseUnitsPerCm = 400;
  }
};

TEST_F(UnitsTest, StartUpValues) {
  EXPECT_EQ(UnitName, "trace"_t);
  EXPECT_EQ(BaseUnitsPerCm, 400);
}

TEST_F(UnitsTest, FactorsFromTheFirstCharacter) {
  struct Case {
    ShortText name;
    double factor;
  };
  const Case cases[] = {
      {"cm"_t, 400},       {"inch"_t, 1016}, {"pica"_t, 169.32},
      {"douze"_t, 180.48}, {"c"_t, 400},     {"ixxxx"_t, 1016},
  };
  for (const auto& c : cases) {
    UnitName = c.name;
    EXPECT_NEAR(static_cast<double>(UnitFactor()), c.factor, 1e-12) << c.name.ToUtf8();
    EXPECT_NEAR(FromBaseUnits(ToBaseUnits(1, 8)), 1, 1e-15) << c.name.ToUtf8();
  }
  UnitName = "zz"_t;  // a name the toolkit never sets still gives a usable factor
  EXPECT_NE(UnitFactor(), 0);
}

TEST_F(UnitsTest, TraceConvertsNothing) {
  UnitName = "trace"_t;
  EXPECT_EQ(ToBaseUnits(123456789.25, 3), 123456789.25);
  EXPECT_EQ(FromBaseUnits(2.5), 2.5);
  EXPECT_EQ(UnitTextToBaseText("2.5"_t, 8), "2.5"_t);
  EXPECT_EQ(UnitTextToBaseText("abc"_t, 8), "abc"_t);
  EXPECT_EQ(BaseTextToUnitText("1000"_t, 8), "    1000"_t);
  EXPECT_EQ(BaseTextToUnitText("123456789"_t, 4), "123456789"_t);
}

TEST_F(UnitsTest, ToBaseUnitsClampsToTheFieldDigits) {
  struct Case {
    const char* unit;
    double x;
    int width;
    double base;
  };
  const Case cases[] = {
      {"cm", 2.5, 3, 999},    // 2.5 >= 0.99 x 1000 / 400
      {"cm", 2.475, 3, 999},  // the one per cent margin itself
      {"cm", 2.4, 3, 960},
      {"cm", -0.25, 3, -99},  // -0.25 <= 0.99 x -100 / 400
      {"cm", -0.24, 3, -96},
      {"cm", 0, 3, 0},
      {"cm", 1e300, 8, 99999999},
      {"cm", -1e300, 8, -9999999},
      {"cm", 1, 1, 9},   // one digit: 0.99 x 10 / 400 is already below 1 cm
      {"cm", -1, 1, 0},  // and no room beside the minus sign
      {"inch", 1, 8, 1016},
      {"inch", 98, 5, 99999},      // 98 x 1016 is past five digits
      {"cm", 1e40, 50, 1e37 - 1},  // widths past 37 digits stop growing the limit
  };
  for (const auto& c : cases) {
    UnitName = ShortText::FromBytes(c.unit);
    EXPECT_DOUBLE_EQ(ToBaseUnits(c.x, c.width), c.base)
        << c.unit << " " << c.x << " in " << c.width;
  }
}

TEST_F(UnitsTest, UnitTextToBaseText) {
  struct Case {
    const char* unit;
    ShortText text;
    int width;
    ShortText base;
  };
  const Case cases[] = {
      {"cm", "2.5"_t, 8, "1000    "_t},
      {"inch", "1"_t, 8, "1016    "_t},
      {"cm", "2.5"_t, 3, "999"_t},
      {"cm", "-0.25"_t, 3, "-99"_t},
      {"cm", "  2.4  "_t, 3, "960"_t},
      {"cm", "0.0013"_t, 4, "1   "_t},  // 0.52 base units round to 1
      {"cm", "0.001"_t, 4, "0   "_t},
      {"cm", "abc"_t, 4, "0   "_t},  // not a number: 0
      {"cm", ""_t, 2, "0 "_t},
      {"pica", "10"_t, 8, "1693    "_t},   // 1693.2
      {"douze", "10"_t, 8, "1805    "_t},  // 1804.8
      {"cm", "2.5"_t, 2, "99"_t},
  };
  for (const auto& c : cases) {
    UnitName = ShortText::FromBytes(c.unit);
    EXPECT_EQ(UnitTextToBaseText(c.text, c.width), c.base)
        << c.unit << " '" << c.text.ToUtf8() << "' in " << c.width;
  }
  UnitName = "cm"_t;
  const ShortText long_text = RepeatChar(39, '1');
  EXPECT_EQ(UnitTextToBaseText(long_text, 8), long_text);  // 39 characters: left as it is
  EXPECT_EQ(UnitTextToBaseText(RepeatChar(38, '0'), 8), "0       "_t);
}

TEST_F(UnitsTest, BaseTextToUnitText) {
  struct Case {
    const char* unit;
    ShortText text;
    int width;
    ShortText shown;
  };
  const Case cases[] = {
      {"cm", "1000"_t, 8, "   2.500"_t},
      {"cm", "1000"_t, 3, "2.5"_t},  // room for one decimal after '2'
      {"cm", "1000"_t, 4, "2.50"_t},
      {"cm", "1000"_t, 2, " 3"_t},  // no room for the point: rounded to a whole number
      {"cm", "1000"_t, 1, "3"_t},
      {"cm", "0"_t, 5, "    0"_t},    // 0 is left unconverted
      {"cm", "abc"_t, 5, "  abc"_t},  // and so is a text that is not a number
      {"cm", "1000  "_t, 8, "   2.500"_t},
      {"cm", "-1000"_t, 8, "  -2.500"_t},
      {"cm", "-1000"_t, 4, "-2.5"_t},
      {"cm", "-120"_t, 5, "-0.300"_t},  // the integer part '0' leaves room for three decimals
      {"cm", "-100"_t, 4, "-0.25"_t},   // and the minus sign makes the text longer
      {"cm", "120"_t, 5, "0.300"_t},
      {"cm", "400000"_t, 6, "1000.0"_t},
      {"cm", "4000000"_t, 4, "10000"_t},  // wider than the field: a longer text
      {"inch", "1016"_t, 8, "   1.000"_t},
      {"inch", "1000"_t, 8, "   0.984"_t},
      {"pica", "1693"_t, 8, "   9.999"_t},
      {"douze", "1805"_t, 8, "  10.001"_t},
  };
  for (const auto& c : cases) {
    UnitName = ShortText::FromBytes(c.unit);
    EXPECT_EQ(BaseTextToUnitText(c.text, c.width), c.shown)
        << c.unit << " '" << c.text.ToUtf8() << "' in " << c.width;
  }
  UnitName = "cm"_t;
  const ShortText long_text = "1"_t + RepeatChar(39, '0');
  EXPECT_EQ(BaseTextToUnitText(long_text, 8), long_text);  // 40 characters: left as it is
  EXPECT_EQ(BaseTextToUnitText(RepeatChar(39, '0'), 8).Length(), 39);
}

TEST_F(UnitsTest, RoundTripThroughTheFieldTexts) {
  UnitName = "cm"_t;
  for (const ShortText& typed : {"1.25"_t, "0.5"_t, "12.345"_t, "-3.2"_t, "0.003"_t}) {
    const ShortText stored = UnitTextToBaseText(typed, 8);
    EXPECT_EQ(TrimLeft(BaseTextToUnitText(TrimRight(stored), 8)).Sub(1, typed.Length()), typed)
        << typed.ToUtf8() << " stored as " << stored.ToUtf8();
  }
}

}  // namespace
}  // namespace talmor
