// Day counts of the proleptic Gregorian calendar, for the clock and for file times.
#pragma once

#include <cstdint>

namespace talmor::pc {

// a / b rounded towards minus infinity (b > 0).
std::int64_t FloorDiv(std::int64_t a, std::int64_t b);

// Days since 1970-01-01 (negative before it) of year, month 1..12, day 1..31.
std::int64_t DaysFromCivil(std::int64_t year, int month, int day);

struct CivilDate {
  std::int64_t year = 1970;
  int month = 1;
  int day = 1;
  int day_of_week = 4;  // 0 = Sunday; 1970-01-01 was a Thursday
};
CivilDate CivilFromDays(std::int64_t days);

}  // namespace talmor::pc
