// The clock: DOS date and time (with hundredths) from the front end's machine time, and the
// millisecond delay.
#pragma once

#include <cstdint>

namespace talmor::pc {

struct DosDate {
  std::uint16_t year = 1980;
  std::uint8_t month = 1;
  std::uint8_t day = 1;
  std::uint8_t day_of_week = 2;  // 0 = Sunday
};

struct DosTime {
  std::uint8_t hour = 0;
  std::uint8_t minute = 0;
  std::uint8_t second = 0;
  std::uint8_t hundredths = 0;
};

DosDate GetDate();
DosTime GetTime();
// Pauses the program for ms milliseconds of machine time (the front end waits or advances).
void DelayMs(std::uint32_t ms);

}  // namespace talmor::pc
