/*
 * Checks, steps and counts calendar dates, and rearranges digit texts into display dates. The
 * counting rests on one closed formula worked in 64 bits, which the public functions narrow to 32
 * bits on return. The way back from a count to a date has no formula: it guesses an early date and
 * walks forward a day at a time, using the same validity test that decides where a month ends.
 */
#include "text/dates.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "text/blanks.h"
#include "text/numbers.h"

namespace talmor {

namespace {

// Cumulative day counts at the start of each month, for a common (non-leap) year.
constexpr std::array<int, 12> kDaysBeforeMonth = {0,   31,  59,  90,  120, 151,
                                                  181, 212, 243, 273, 304, 334};

bool IsLeapYear(std::int64_t year) {
  return year % 4 == 0 && (year % 400 == 0 || year % 100 != 0);
}

// DayNumber without the 32-bit wrap, so that day counts keep growing with the date.
std::int64_t WideDayNumber(std::int64_t month, std::int64_t day, std::int64_t year) {
  // Keeps the table index in range: month 0 counts as January and 13 as December.
  const auto index = static_cast<std::size_t>(std::clamp<std::int64_t>(month, 1, 12) - 1);
  std::int64_t n =
      365 * year + kDaysBeforeMonth[index] + day + 1 + year / 4 - year / 100 + year / 400;
  // The year / 4 - year / 100 + year / 400 terms already include this year's leap day, which
  // January and February have not reached. In 1980, 29 February adds 31 + 29 + 1 - 1 = 60 and 1
  // March adds 59 + 1 + 1 = 61, one day apart.
  if (IsLeapYear(year) && month <= 2) --n;
  return n;
}

std::int64_t WideDaysSince1980(std::int64_t day, std::int64_t month, std::int64_t year) {
  return WideDayNumber(month, day, year) - WideDayNumber(1, 1, 1980);
}

// One more, wrapping from the largest value to the smallest as 32-bit registers do.
std::int32_t WrappingIncrement(std::int32_t n) {
  // The sum is done unsigned because signed overflow is undefined in C++.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(n) + 1U);
}

}  // namespace

bool IsValidTime(std::int16_t hours, std::int16_t minutes, std::int16_t seconds) {
  return hours >= 0 && hours <= 23 && minutes >= 0 && minutes <= 59 && seconds >= 0 &&
         seconds <= 59;
}

bool IsValidTimeText(ShortText s) {
  s = s.Sub(1, 8);
  // Without this test a blank text would parse as 0, 0, 0 and pass as midnight.
  if (TrimRight(s).Empty()) return false;
  return IsValidTime(static_cast<std::int16_t>(TextToInteger(s.Sub(1, 2))),
                     static_cast<std::int16_t>(TextToInteger(s.Sub(4, 2))),
                     static_cast<std::int16_t>(TextToInteger(s.Sub(7, 2))));
}

bool IsValidDate(std::int32_t day32, std::int32_t month32, std::int32_t year32) {
  const auto day = static_cast<std::int16_t>(day32);
  const auto month = static_cast<std::int16_t>(month32);
  const auto year = static_cast<std::int16_t>(year32);
  if (day < 1 || month < 1 || month > 12 || year < 0) return false;
  switch (month) {
    case 4:
    case 6:
    case 9:
    case 11:
      return day <= 30;
    case 2:
      return day <= (IsLeapYear(year) ? 29 : 28);
    default:
      return day <= 31;
  }
}

bool NextDay(std::int32_t& day, std::int32_t& month, std::int32_t& year) {
  day = WrappingIncrement(day);
  // The raised day is tested against the old month: 30 April becomes 31 April, fails, and turns
  // into 1 May with false returned.
  if (IsValidDate(day, month, year)) return true;
  day = 1;
  if (month >= 12) {
    month = 1;
    year = WrappingIncrement(year);
  } else {
    ++month;
  }
  return false;
}

std::int32_t DayNumber(std::int32_t month, std::int32_t day, std::int32_t year) {
  return static_cast<std::int32_t>(WideDayNumber(month, day, year));
}

std::int32_t DaysBetween(std::int32_t day1, std::int32_t month1, std::int32_t year1,
                         std::int32_t day2, std::int32_t month2, std::int32_t year2) {
  return static_cast<std::int32_t>(WideDayNumber(month2, day2, year2) -
                                   WideDayNumber(month1, day1, year1));
}

std::int32_t DaysSince1980(std::int32_t day, std::int32_t month, std::int32_t year) {
  return static_cast<std::int32_t>(WideDaysSince1980(day, month, year));
}

void DateFromDays1980(std::int32_t count, std::int32_t& day, std::int32_t& month,
                      std::int32_t& year) {
  // A first guess that never lies after the answer. Before 1980 the guess steps back whole years
  // (a year has at most 366 days) and starts on 1 January.
  day = 1;
  if (count >= 0) {
    // Dividing by 366 and 32, more than any year or month has, can only guess too early. Count 400
    // gives 1981 and month 34 / 32 + 1 = 2, so 1 February (day 397), and three steps reach 4
    // February.
    year = 1980 + count / 366;
    month = (count % 366) / 32 + 1;
  } else {
    // Division truncates toward zero, so -1 / 365 is 0; without the - 1 the guess would be 1
    // January 1980, past the answer, and the loop only moves forward.
    year = 1980 + count / 365 - 1;
    month = 1;
  }
  while (WideDaysSince1980(day, month, year) < count) NextDay(day, month, year);
}

ShortText YmdTextToDate(ShortText s) {
  s = s.Sub(1, 8);
  return s.Sub(7, 2) + '/' + s.Sub(5, 2) + '/' + s.Sub(1, 4);
}

ShortText NumberToDateText(std::int32_t number) {
  // Filling to 8 digits fixes the positions cut below: 5031980 becomes 05031980.
  const ShortText digits = ZeroFill(NumberToText(number, 8, 0));
  return digits.Sub(1, 2) + '/' + digits.Sub(3, 2) + '/' + digits.Sub(5, 4);
}

}  // namespace talmor
