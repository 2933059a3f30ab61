// The clock. Machine time is the front end's NowMs(); the clock adds it to the start time (and to
// whatever the program set), and reads it through the 18.2 Hz tick.
#include "platform/pc/clock.h"

#include <algorithm>
#include <ctime>

#include "platform/pc/civil_dates.h"
#include "platform/pc/machine.h"
#include "platform/pc/machine_state.h"
#include "platform/pc/memory.h"
#include "platform/pc/power_on.h"

namespace talmor::pc {

namespace {

constexpr std::int64_t kMsPerDay = 86'400'000;
// The timer ticks 1193180 / 65536 times a second.
constexpr std::int64_t kTickNumerator = 1'193'180;
constexpr std::int64_t kTickDenominatorMs = 65'536'000;

ClockState& State() {
  return Machine().clock;
}

DosDate DosDateOfDay(std::int64_t day) {
  const CivilDate civil = CivilFromDays(day);
  DosDate date;
  date.year = static_cast<std::uint16_t>(civil.year);
  date.month = static_cast<std::uint8_t>(civil.month);
  date.day = static_cast<std::uint8_t>(civil.day);
  date.day_of_week = static_cast<std::uint8_t>(civil.day_of_week);
  return date;
}

bool ValidDate(int year, int month, int day) {
  if (year < 1980 || year > 2099 || month < 1 || month > 12 || day < 1) return false;
  const std::int64_t first = DaysFromCivil(year, month, 1);
  const std::int64_t next =
      month == 12 ? DaysFromCivil(year + 1, 1, 1) : DaysFromCivil(year, month + 1, 1);
  return day <= next - first;
}

struct Reading {
  std::int64_t tick;  // whole ticks since the anchor
  std::int64_t day;   // days since 1970-01-01
  std::int64_t ms_of_day;
};

Reading Read() {
  const std::int64_t elapsed = static_cast<std::int64_t>(NowMs()) - State().anchor_machine_ms;
  Reading r;
  r.tick = elapsed * kTickNumerator / kTickDenominatorMs;
  const std::int64_t clock = State().anchor_clock_ms + r.tick * kTickDenominatorMs / kTickNumerator;
  r.day = FloorDiv(clock, kMsPerDay);
  r.ms_of_day = clock - r.day * kMsPerDay;
  return r;
}

// Machine time at which the tick after this one begins.
std::uint64_t NextTickMachineMs(const Reading& r) {
  const std::int64_t ticks = r.tick + 1;
  return static_cast<std::uint64_t>(State().anchor_machine_ms +
                                    (ticks * kTickDenominatorMs + kTickNumerator - 1) /
                                        kTickNumerator);
}

// The BIOS tick count of a reading: ticks since the anchor on the anchor's day, and from the
// first tick of the day afterwards, so that it goes back to 0 with the date.
std::int64_t TicksOfDay(const Reading& r) {
  const std::int64_t day_start = r.day * kMsPerDay;
  std::int64_t ticks = State().anchor_ticks_of_day + r.tick;
  if (day_start > State().anchor_clock_ms) {
    const std::int64_t first_tick =
        ((day_start - State().anchor_clock_ms) * kTickNumerator + kTickDenominatorMs - 1) /
        kTickDenominatorMs;
    ticks = r.tick - first_tick;
  }
  return std::min<std::int64_t>(ticks, kTicksPerDay - 1);
}

DosTime TimeOf(const Reading& r) {
  const std::int64_t hundredths = r.ms_of_day / 10;
  DosTime t;
  t.hour = static_cast<std::uint8_t>(hundredths / 360'000);
  t.minute = static_cast<std::uint8_t>(hundredths / 6'000 % 60);
  t.second = static_cast<std::uint8_t>(hundredths / 100 % 60);
  t.hundredths = static_cast<std::uint8_t>(hundredths % 100);
  return t;
}

void Anchor(std::int64_t clock_ms, std::int64_t machine_ms) {
  ClockState& clock = State();
  clock.anchor_clock_ms = clock_ms;
  clock.anchor_machine_ms = machine_ms;
  const std::int64_t ms_of_day = clock_ms - FloorDiv(clock_ms, kMsPerDay) * kMsPerDay;
  clock.anchor_ticks_of_day = ms_of_day * kTickNumerator / kTickDenominatorMs;
  clock.read_before = false;
}

// A reading by the program. A loop that keeps finding the same tick and calls nothing else
// plainly waits for the next one, so it is idled until then; any other loop gets its reading
// at once.
Reading ProgramReading() {
  ClockState& clock = State();
  Reading r = Read();
  const bool same_tick = clock.read_before && r.tick == clock.last_tick &&
                         ServiceCallCount() == clock.service_calls_at_reading;
  clock.same_tick_readings = same_tick ? clock.same_tick_readings + 1 : 0;
  if (clock.same_tick_readings >= kSameTickReadingsBeforeIdle) {
    clock.same_tick_readings = 0;
    IdleUntil(NextTickMachineMs(r));
    r = Read();
  }
  clock.read_before = true;
  clock.last_tick = r.tick;
  clock.service_calls_at_reading = ServiceCallCount();
  return r;
}

std::int64_t StartFromHost() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const std::int64_t days = DaysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  const int second = std::min(local.tm_sec, 59);
  return days * kMsPerDay + ((local.tm_hour * 60 + local.tm_min) * 60 + second) * 1000LL;
}

}  // namespace

void PowerOnClock(const MachineConfig& config) {
  std::int64_t start_ms = 0;
  if (config.clock_start) {
    const DateTime& s = *config.clock_start;
    start_ms = DaysFromCivil(s.year, s.month, s.day) * kMsPerDay +
               ((s.hour * 60LL + s.minute) * 60 + s.second) * 1000;
  } else {
    start_ms = StartFromHost();
  }
  Anchor(start_ms, 0);  // machine time counts from the boot
}

DosDate GetDate() {
  return DosDateOfDay(ProgramReading().day);
}

DosTime GetTime() {
  return TimeOf(ProgramReading());
}

void RefreshTickCount() {
  const Reading r = ProgramReading();
  const auto count = static_cast<std::uint32_t>(TicksOfDay(r));
  PokeWord({kBiosDataSegment, kTickCountOffset}, static_cast<std::uint16_t>(count & 0xFFFF));
  PokeWord({kBiosDataSegment, kTickCountOffset + 2}, static_cast<std::uint16_t>(count >> 16));
}

DosDateTime ClockNow() {
  const Reading r = Read();
  return DosDateTime{DosDateOfDay(r.day), TimeOf(r)};
}

bool SetDate(std::uint16_t year, std::uint8_t month, std::uint8_t day) {
  if (!ValidDate(year, month, day)) return false;
  const Reading r = Read();
  Anchor(DaysFromCivil(year, month, day) * kMsPerDay + r.ms_of_day,
         static_cast<std::int64_t>(NowMs()));
  return true;
}

bool SetTime(const DosTime& time) {
  if (time.hour > 23 || time.minute > 59 || time.second > 59 || time.hundredths > 99) {
    return false;
  }
  const std::int64_t wanted =
      ((time.hour * 60LL + time.minute) * 60 + time.second) * 1000 + time.hundredths * 10LL;
  Anchor(Read().day * kMsPerDay + wanted, static_cast<std::int64_t>(NowMs()));
  return true;
}

void DosClockFunction(Registers& r) {
  switch (r.ah()) {
    case 0x2A: {
      const DosDate d = GetDate();
      r.cx = d.year;
      r.set_dh(d.month);
      r.set_dl(d.day);
      r.set_al(d.day_of_week);
      break;
    }
    case 0x2B:
      r.set_al(SetDate(r.cx, r.dh(), r.dl()) ? 0x00 : 0xFF);
      break;
    case 0x2C: {
      const DosTime t = GetTime();
      r.set_ch(t.hour);
      r.set_cl(t.minute);
      r.set_dh(t.second);
      r.set_dl(t.hundredths);
      break;
    }
    case 0x2D:
      r.set_al(SetTime(DosTime{r.ch(), r.cl(), r.dh(), r.dl()}) ? 0x00 : 0xFF);
      break;
    default:
      break;
  }
}

void DelayMs(std::uint32_t ms) {
  const std::uint64_t deadline = NowMs() + ms;
  while (NowMs() < deadline) IdleUntil(deadline);
}

}  // namespace talmor::pc
