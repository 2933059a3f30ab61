// The clock: DOS date and time from the front end's machine time, and the millisecond delay.
//
// The time of day starts at MachineConfig::clock_start (the host's local time at boot when none)
// and advances with FrontEnd::NowMs(); dates advance at midnight. As on a PC, the time moves in
// steps of the 18.2 Hz timer tick (counted from the boot or from the last setting of the clock),
// so hundredths go up by 5 or 6.
//
// GetTime is how the program reads the clock, and a program that waits reads it in a loop: a
// reading that would give the same tick as the previous reading first waits for the next tick
// (IdleUntil), so such a loop sees time pass and costs the host nothing.
#pragma once

#include <cstdint>

#include "platform/pc/registers.h"

namespace talmor::pc {

struct DosDate {
  std::uint16_t year = 1980;
  std::uint8_t month = 1;
  std::uint8_t day = 1;
  std::uint8_t day_of_week = 2;  // 0 = Sunday
  friend constexpr bool operator==(const DosDate&, const DosDate&) = default;
};

struct DosTime {
  std::uint8_t hour = 0;
  std::uint8_t minute = 0;
  std::uint8_t second = 0;
  std::uint8_t hundredths = 0;
  friend constexpr bool operator==(const DosTime&, const DosTime&) = default;
};

DosDate GetDate();
DosTime GetTime();

// Date and time together, without the wait for the next tick (for time stamps of files).
struct DosDateTime {
  DosDate date;
  DosTime time;
};
DosDateTime ClockNow();

// Set the clock (the DOS set-date and set-time services). False, and nothing changed, for a
// date outside 1980..2099 or not in the calendar, or a time out of range.
bool SetDate(std::uint16_t year, std::uint8_t month, std::uint8_t day);
bool SetTime(const DosTime& time);

// Interrupt 21h functions 2Ah get date (CX year, DH month, DL day, AL day of week), 2Bh set date
// (AL 0, or FFh when invalid), 2Ch get time (CH hours, CL minutes, DH seconds, DL hundredths),
// 2Dh set time (AL 0 or FFh). Other functions leave the registers unchanged.
void DosClockFunction(Registers& registers);

// Pauses the program for ms milliseconds of machine time (the front end waits or advances).
void DelayMs(std::uint32_t ms);

}  // namespace talmor::pc
