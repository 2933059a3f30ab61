// The clock: DOS date and time from the front end's machine time, and the millisecond delay.
//
// The time of day starts at MachineConfig::clock_start (the host's local time at boot when none)
// and advances with FrontEnd::NowMs(); dates advance at midnight. As on a PC, the time moves in
// steps of the 18.2 Hz timer tick (counted from the boot or from the last setting of the clock),
// so hundredths go up by 5 or 6.
//
// GetTime and GetDate are how the program reads the clock, and a program that waits reads it in
// a loop. A reading on the same tick as the one before costs nothing and returns at once; only
// when kSameTickReadingsBeforeIdle of them come in a row with no other service of the PC called
// in between (see NoteServiceCall) is the loop taken to wait, and that reading waits for the next
// tick (IdleUntil), so such a loop sees time pass and costs the host nothing.
//
// The BIOS tick count at 0040:006C (ticks since midnight) is kept current the same way: reading
// it through the memory functions (PeekByte, PeekWord, CopyFromMemory) is a clock reading.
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

// Readings of the same tick in a row (no other service called) after which a reading waits for
// the next tick.
inline constexpr int kSameTickReadingsBeforeIdle = 8;

// The BIOS tick count: a doubleword at 0040:006C, 0 at midnight, 1800B0h ticks a day.
inline constexpr std::uint16_t kTickCountOffset = 0x6C;
inline constexpr std::uint32_t kTicksPerDay = 0x1800B0;
// Writes the current tick count into the BIOS data area; a reading of the clock like GetTime's.
void RefreshTickCount();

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
