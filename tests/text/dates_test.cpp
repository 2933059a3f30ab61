/*
 * Checks the calendar arithmetic, the validity rules for dates and times, and the conversions to
 * display text. Day counts take 1 January 1980 as day 0 and go negative before it. The conversions
 * are tested on fixed tables and then against each other, with NextDay walking the calendar one
 * day at a time. The last test boots a PC on a fake front end, whose time is set by hand, to read
 * the current date and time.
 */
#include "text/dates.h"

#include <gtest/gtest.h>

#include "platform/pc/machine.h"
#include "support/fake_front_end.h"

namespace talmor {
namespace {

// The fields are 32-bit and in the order day, month, year because NextDay and DateFromDays1980
// write their results straight into them.
struct Date {
  std::int32_t day, month, year;
  friend bool operator==(const Date&, const Date&) = default;
};

std::ostream& operator<<(std::ostream& out, const Date& d) {
  return out << d.day << '/' << d.month << '/' << d.year;
}

TEST(Dates, IsValidDate) {
  struct Case {
    Date date;
    bool valid;
  };
  // Century years are leap years only when 400 divides them, hence 2000 but not 1900. Year 0 is
  // accepted and year -1 is not.
  const Case cases[] = {
      {{29, 2, 2000}, true},
      {{29, 2, 1900}, false},
      {{29, 2, 1996}, true},
      {{29, 2, 1999}, false},
      {{28, 2, 1900}, true},
      {{31, 4, 1999}, false},
      {{30, 4, 1999}, true},
      {{0, 1, 1999}, false},
      {{31, 1, 1999}, true},
      {{32, 1, 1999}, false},
      {{31, 12, 1999}, true},
      {{31, 6, 2000}, false},
      {{31, 9, 2000}, false},
      {{31, 11, 2000}, false},
      {{31, 8, 2000}, true},
      {{1, 0, 1999}, false},
      {{1, 13, 1999}, false},
      {{1, 1, -1}, false},
      {{1, 1, 0}, true},
      {{-5, 3, 1980}, false},
      // Each argument counts by its low 16 bits, as a signed value.
      {{65536 + 5, 3, 1980}, true},
      {{5, 65536 + 3, 1980}, true},
      {{5, 3, 65536 + 1980}, true},
      {{5, 3, 32768}, false},
      {{65536, 3, 1980}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsValidDate(c.date.day, c.date.month, c.date.year), c.valid) << c.date;
}

TEST(Dates, NextDay) {
  struct Case {
    Date from, to;
    bool same_month;
  };
  // The result tells whether the month stayed the same. A following day that is not valid becomes
  // the first of the next month: 31/4 would give 32/4, so the date becomes 1/5. In the last case
  // 65541 has 5 in its low 16 bits, a valid day, and the full number is kept.
  const Case cases[] = {
      {{28, 2, 1999}, {1, 3, 1999}, false},
      {{28, 2, 2000}, {29, 2, 2000}, true},
      {{29, 2, 2000}, {1, 3, 2000}, false},
      {{31, 12, 1999}, {1, 1, 2000}, false},
      {{5, 3, 1980}, {6, 3, 1980}, true},
      {{30, 4, 1999}, {1, 5, 1999}, false},
      {{31, 4, 1999}, {1, 5, 1999}, false},  // an invalid date goes to the next month
      {{3, 13, 1999}, {1, 1, 2000}, false},  // as does a month past 12
      // The largest day or year wraps to the smallest, as 32-bit arithmetic does.
      {{2147483647, 3, 1999}, {1, 4, 1999}, false},
      {{2147483647, 12, 1999}, {1, 1, 2000}, false},
      {{31, 12, 2147483647}, {1, 1, -2147483647 - 1}, false},
      {{2147483647, 12, 2147483647}, {1, 1, -2147483647 - 1}, false},
      {{65540, 3, 1999}, {65541, 3, 1999}, true},  // only the low 16 bits are judged
  };
  for (const auto& c : cases) {
    // NextDay changes its arguments in place, so it works on a copy and the case stays intact for
    // the messages.
    Date d = c.from;
    EXPECT_EQ(NextDay(d.day, d.month, d.year), c.same_month) << c.from;
    EXPECT_EQ(d, c.to) << c.from;
  }
}

TEST(Dates, DayCounts) {
  struct Case {
    Date date;
    std::int32_t days;
  };
  const Case cases[] = {
      {{1, 1, 1980}, 0},     {{2, 1, 1980}, 1},     {{29, 2, 1980}, 59},  {{1, 3, 1980}, 60},
      {{31, 12, 1980}, 365}, {{1, 1, 1981}, 366},   {{1, 3, 1981}, 425},  {{1, 1, 2000}, 7305},
      {{1, 3, 2000}, 7365},  {{1, 3, 2100}, 43889}, {{31, 12, 1979}, -1}, {{1, 1, 1900}, -29219},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DaysSince1980(c.date.day, c.date.month, c.date.year), c.days) << c.date;
    EXPECT_EQ(DaysBetween(1, 1, 1980, c.date.day, c.date.month, c.date.year), c.days) << c.date;
  }
  // The count is negative when the second date is the earlier one; it is 366 days because 29
  // February 2000 lies between them.
  EXPECT_EQ(DaysBetween(1, 3, 2000, 1, 3, 1999), -366);
  // DayNumber takes the month before the day, unlike DaysBetween above, so these are 1 March and
  // 28 February.
  EXPECT_EQ(DayNumber(3, 1, 2000) - DayNumber(2, 28, 2000), 2);
  // The day count as written: 365 x year + days before the month + day + 1 + leap days, one
  // less in January and February of a leap year.
  EXPECT_EQ(DayNumber(1, 1, 1980), 365 * 1980 + 1 + 1 + 495 - 19 + 4 - 1);
  // The leap days are 1981 / 4 = 495, less 1981 / 100 = 19, plus 1981 / 400 = 4, in whole numbers.
  // The 59 is January and February, 31 + 28.
  EXPECT_EQ(DayNumber(3, 1, 1981), 365 * 1981 + 59 + 1 + 1 + 495 - 19 + 4);
}

TEST(Dates, DateFromDays1980) {
  struct Case {
    std::int32_t count;
    Date date;
  };
  const Case cases[] = {
      {0, {1, 1, 1980}},    {59, {29, 2, 1980}},    {60, {1, 3, 1980}},    {365, {31, 12, 1980}},
      {366, {1, 1, 1981}},  {7305, {1, 1, 2000}},   {7364, {29, 2, 2000}}, {43889, {1, 3, 2100}},
      {-1, {31, 12, 1979}}, {-29219, {1, 1, 1900}},
  };
  for (const auto& c : cases) {
    Date d{};
    DateFromDays1980(c.count, d.day, d.month, d.year);
    EXPECT_EQ(d, c.date) << c.count;
  }
}

TEST(Dates, DateFromDays1980InvertsTheDayCount) {
  // Every day from 1970 to 2250, one after the other.
  Date d{1, 1, 1970};
  // The count and the date advance together, so both conversions are held against NextDay's
  // calendar. The assertions stop at the first mismatch, since one slip would put the following
  // days wrong too.
  for (std::int32_t count = DaysSince1980(1, 1, 1970); d.year < 2250; ++count) {
    Date back{};
    DateFromDays1980(count, back.day, back.month, back.year);
    ASSERT_EQ(back, d) << count;
    ASSERT_EQ(DaysSince1980(d.day, d.month, d.year), count) << d;
    NextDay(d.day, d.month, d.year);
  }
}

TEST(Dates, DateFromDays1980ComesBackForAnyCount) {
  // For the extreme counts only a month in range is asked for, not a particular date.
  for (std::int32_t count : {2147483647, -2147483647 - 1, 100000000, -100000000}) {
    Date d{};
    DateFromDays1980(count, d.day, d.month, d.year);
    EXPECT_GE(d.month, 1) << count;
    EXPECT_LE(d.month, 12) << count;
  }
}

TEST(Dates, TimeChecks) {
  EXPECT_TRUE(IsValidTime(0, 0, 0));
  EXPECT_TRUE(IsValidTime(23, 59, 59));
  EXPECT_FALSE(IsValidTime(24, 0, 0));
  EXPECT_FALSE(IsValidTime(0, 60, 0));
  EXPECT_FALSE(IsValidTime(0, 0, 60));
  EXPECT_FALSE(IsValidTime(-1, 0, 0));
  EXPECT_FALSE(IsValidTime(0, -1, 0));
  EXPECT_FALSE(IsValidTime(0, 0, -1));

  struct Case {
    ShortText text;
    bool valid;
  };
  // The parts are read from fixed places, characters 1-2, 4-5 and 7-8. Parts that are missing or
  // are not numbers count as zero, so "9" is nine o'clock, yet an empty or blank text is refused.
  const Case cases[] = {
      {"23:59:59"_t, true},  {"24:00:00"_t, false},
      {"ab:cd:ef"_t, true},  // three zeros
      {"  "_t, false},       {""_t, false},
      {"12:60:00"_t, false}, {"12:00:60"_t, false},
      {"12x30y45"_t, true},                                // the separators are not looked at
      {"9"_t, true},         {"09:30:00garbage"_t, true},  // past 8 characters is not looked at
      {"-1:00:00"_t, false}, {" 9: 5: 3"_t, true},
  };
  for (const auto& c : cases) EXPECT_EQ(IsValidTimeText(c.text), c.valid) << c.text.ToUtf8();
}

TEST(Dates, StoredDatesToDisplayForm) {
  // The stored form is four digits of year, two of month and two of day.
  EXPECT_EQ(YmdTextToDate("19800305"_t), "05/03/1980"_t);
  EXPECT_EQ(YmdTextToDate("19991231xyz"_t), "31/12/1999"_t);
  EXPECT_EQ(YmdTextToDate("1999"_t), "//1999"_t);  // too short: the parts that are there
  EXPECT_EQ(YmdTextToDate(""_t), "//"_t);

  struct Case {
    std::int32_t number;
    ShortText text;
  };
  // The number reads as day, month, year in decimal and has lost its leading zero: 5031980 stands
  // for 05031980.
  const Case cases[] = {
      {5031980, "05/03/1980"_t},
      {31121999, "31/12/1999"_t},
      {1012000, "01/01/2000"_t},
      {0, "00/00/0000"_t},
  };
  for (const auto& c : cases) EXPECT_EQ(NumberToDateText(c.number), c.text) << c.number;
  // More than 8 digits, or negative: a text all the same.
  EXPECT_EQ(NumberToDateText(123456789), "12/34/5678"_t);
  EXPECT_EQ(NumberToDateText(-5031980).Length(), 10);
}

TEST(Dates, CurrentDateAndTimeFromTheClock) {
  testing::FakeFrontEnd front_end;
  pc::MachineConfig config;
  // Half a second into each start, away from the tick that straddles the whole second.
  config.clock_start = pc::DateTime{1980, 3, 5, 9, 7, 3};
  pc::Boot(config, front_end);
  front_end.now_ms = 500;
  EXPECT_EQ(DateText(), "05/03/1980"_t);
  EXPECT_EQ(TimeText(), "09:07:03"_t);

  config.clock_start = pc::DateTime{2026, 12, 31, 23, 59, 58};
  // Time goes back to 0 before the boot, so that 500 is again half a second after the start.
  front_end.now_ms = 0;
  pc::Boot(config, front_end);
  front_end.now_ms = 500;
  EXPECT_EQ(DateText(), "31/12/2026"_t);
  EXPECT_EQ(TimeText(), "23:59:58"_t);
  // 2.5 seconds after 23:59:58 is half a second into the new day, so the day, month and year must
  // all turn over with the time.
  front_end.now_ms = 2500;  // past midnight
  EXPECT_EQ(DateText(), "01/01/2027"_t);
  EXPECT_EQ(TimeText(), "00:00:00"_t);
}

}  // namespace
}  // namespace talmor
