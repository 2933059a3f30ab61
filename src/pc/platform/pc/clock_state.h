// The clock's part of the machine's state (clock.cpp).
#pragma once

#include <cstdint>

namespace talmor::pc {

struct ClockState {
  // The clock reads anchor_clock_ms at machine time anchor_machine_ms (boot, or the last time
  // the program set the clock) and advances from there in whole timer ticks.
  std::int64_t anchor_clock_ms = 0;  // ms since 1970-01-01, local time
  std::int64_t anchor_machine_ms = 0;
  // The tick count of the BIOS at the anchor, so that it runs in step with the time of day.
  std::int64_t anchor_ticks_of_day = 0;
  // The program's last reading, and how many readings in a row found its tick with no other
  // service called in between.
  bool read_before = false;
  std::int64_t last_tick = 0;
  int same_tick_readings = 0;
  std::uint64_t service_calls_at_reading = 0;
};

}  // namespace talmor::pc
