/*
 * Checks the conversion between calendar dates and day numbers counted from 1 January 1970, in
 * both directions. Fixed dates pin the numbering and the weekday; the round trip then covers the
 * days between them.
 */
#include "platform/pc/civil_dates.h"

#include <gtest/gtest.h>

namespace talmor::pc {
namespace {

// Weekdays count from Sunday as 0, so 1970-01-01, a Thursday, is 4; earlier dates have negative
// day numbers.
TEST(CivilDatesTest, KnownDays) {
  const struct {
    int year, month, day;
    std::int64_t days;
    int day_of_week;
  } cases[] = {
      {1970, 1, 1, 0, 4},       {1980, 1, 1, 3652, 2},    {2000, 2, 29, 11016, 2},
      {2000, 3, 1, 11017, 3},   {1900, 3, 1, -25508, 4},  {1601, 1, 1, -134774, 1},
      {2026, 12, 25, 20812, 5}, {2099, 12, 31, 47481, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
    EXPECT_EQ(DaysFromCivil(c.year, c.month, c.day), c.days);
    const CivilDate back = CivilFromDays(c.days);
    EXPECT_EQ(back.year, c.year);
    EXPECT_EQ(back.month, c.month);
    EXPECT_EQ(back.day, c.day);
    EXPECT_EQ(back.day_of_week, c.day_of_week);
  }
}

// Spans two full 400-year Gregorian cycles; ASSERT stops at the first mismatch.
TEST(CivilDatesTest, EveryDayFrom1600To2400RoundTrips) {
  for (std::int64_t days = DaysFromCivil(1600, 1, 1); days < DaysFromCivil(2400, 1, 1); ++days) {
    const CivilDate d = CivilFromDays(days);
    ASSERT_EQ(DaysFromCivil(d.year, d.month, d.day), days);
  }
}

}  // namespace
}  // namespace talmor::pc
