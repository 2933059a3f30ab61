// Dates and times: the current date and time as display texts, validity tests, stepping a date
// by a day, and day counts (1 January 1980 as the usual origin). Dates are day, month (1..12) and
// a four-digit year; the display forms are "dd/mm/yyyy" and "hh:mm:ss".
#pragma once

#include <cstdint>

#include "base/short_text.h"

namespace talmor {

// Today from the DOS clock, as "dd/mm/yyyy".
ShortText DateText();
// The current time from the DOS clock, as "hh:mm:ss" (no hundredths).
ShortText TimeText();

// 0 <= hours <= 23, 0 <= minutes <= 59, 0 <= seconds <= 59.
bool IsValidTime(std::int16_t hours, std::int16_t minutes, std::int16_t seconds);
// Validates an "hh:mm:ss" text by its digit pairs at positions 1, 4 and 7; a pair that does not
// parse reads as 0 and the separators are ignored. All spaces is invalid.
bool IsValidTimeText(ShortText s);

// A real calendar date (Gregorian leap years); each argument is taken as its low 16 bits, signed.
bool IsValidDate(std::int32_t day, std::int32_t month, std::int32_t year);
// Advances the date to tomorrow and tells whether the month stayed the same; an impossible date
// jumps to day 1 of the following month.
bool NextDay(std::int32_t& day, std::int32_t& month, std::int32_t& year);

// A running day count, meaningful only in differences. month belongs in 1..12.
std::int32_t DayNumber(std::int32_t month, std::int32_t day, std::int32_t year);
// Signed distance in days from the first date to the second.
std::int32_t DaysBetween(std::int32_t day1, std::int32_t month1, std::int32_t year1,
                         std::int32_t day2, std::int32_t month2, std::int32_t year2);
// Days from 1 January 1980 (which gives 0).
std::int32_t DaysSince1980(std::int32_t day, std::int32_t month, std::int32_t year);
// The date `count` days after 1 January 1980.
void DateFromDays1980(std::int32_t count, std::int32_t& day, std::int32_t& month,
                      std::int32_t& year);

// "yyyymmdd" as "dd/mm/yyyy".
ShortText YmdTextToDate(ShortText s);
// The number ddmmyyyy (5031980 for 5 March 1980) as "dd/mm/yyyy".
ShortText NumberToDateText(std::int32_t number);

}  // namespace talmor
