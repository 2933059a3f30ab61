/*
 * Turns calendar dates into day numbers and back with integer arithmetic alone. Both directions
 * move to years that begin in March and split them into 400-year eras of 146097 days, where
 * FloorDiv keeps the offset within an era from going negative.
 */
#include "platform/pc/civil_dates.h"

namespace talmor::pc {

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Counted in 400-year eras starting on 1 March, so that the leap day ends each year.
std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
  year -= month <= 2;
  const std::int64_t era = FloorDiv(year, 400);
  const std::int64_t year_of_era = year - era * 400;
  // Counts months from March: April is 1, so (153 + 2) / 5 gives the 31 days before it; January is
  // 10 and gives 306.
  const std::int64_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t day_of_era =
      year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + day_of_era - 719468;
}

CivilDate CivilFromDays(std::int64_t days) {
  CivilDate date;
  // The remainder is made non-negative before Thursday's 4 is added: day -1 gives 6, then 10 % 7 =
  // 3, a Wednesday.
  date.day_of_week = static_cast<int>(((days % 7 + 7) % 7 + 4) % 7);
  days += 719468;
  const std::int64_t era = FloorDiv(days, 146097);
  const std::int64_t day_of_era = days - era * 146097;
  const std::int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const std::int64_t day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const std::int64_t month_from_march = (5 * day_of_year + 2) / 153;
  date.day = static_cast<int>(day_of_year - (153 * month_from_march + 2) / 5 + 1);
  date.month =
      static_cast<int>(month_from_march < 10 ? month_from_march + 3 : month_from_march - 9);
  date.year = year_of_era + era * 400 + (date.month <= 2);
  return date;
}

}  // namespace talmor::pc
