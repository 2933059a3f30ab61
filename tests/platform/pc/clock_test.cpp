#include "platform/pc/clock.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/pc/machine.h"
#include "platform/pc/memory.h"
#include "platform/pc/registers.h"
#include "platform/pc/video.h"
#include "support/fake_front_end.h"

namespace talmor::pc {
namespace {

class ClockTest : public ::testing::Test {
 protected:
  void BootAt(DateTime start) {
    MachineConfig config;
    config.clock_start = start;
    Boot(config, front_end_);
  }
  void SetUp() override { BootAt(DateTime{2026, 1, 1, 0, 0, 0}); }

  static int HundredthsOfDay(const DosTime& t) {
    return ((t.hour * 60 + t.minute) * 60 + t.second) * 100 + t.hundredths;
  }

  testing::FakeFrontEnd front_end_;
};

TEST_F(ClockTest, StartsAtTheConfiguredTime) {
  BootAt(DateTime{2031, 7, 14, 9, 30, 15});
  EXPECT_EQ(GetDate(), (DosDate{2031, 7, 14, 1}));  // a Monday
  EXPECT_EQ(GetTime(), (DosTime{9, 30, 15, 0}));
}

TEST_F(ClockTest, TimeAdvancesInTimerTicks) {
  // Readings lag machine time by less than one tick (55 ms) and step by 5 or 6 hundredths.
  int previous = -1;
  for (std::uint64_t ms = 0; ms <= 3000; ms += 11) {
    front_end_.now_ms = ms;
    const int reading = ClockNow().time.hundredths + ClockNow().time.second * 100;
    EXPECT_LE(reading * 10, static_cast<int>(ms)) << ms;
    EXPECT_GT(reading * 10 + 55, static_cast<int>(ms)) << ms;
    if (previous >= 0 && reading != previous) {
      EXPECT_TRUE(reading - previous == 5 || reading - previous == 6) << ms;
    }
    previous = reading;
  }
  front_end_.now_ms = 1000;  // tick 18 of the second
  EXPECT_EQ(GetTime(), (DosTime{0, 0, 0, 98}));
  front_end_.now_ms = 90'500;
  EXPECT_EQ(GetTime(), (DosTime{0, 1, 30, 46}));  // tick 1647
}

TEST_F(ClockTest, DaysRollOverAtMidnight) {
  const struct {
    DateTime start;
    std::uint64_t after_ms;
    DosDate date;
    DosTime time;
  } cases[] = {
      {{2026, 3, 10, 23, 59, 59}, 1500, {2026, 3, 11, 3}, {0, 0, 0, 48}},
      {{2025, 12, 31, 23, 59, 59}, 1100, {2026, 1, 1, 4}, {0, 0, 0, 9}},
      {{2024, 2, 28, 23, 0, 0}, 3'600'100, {2024, 2, 29, 4}, {0, 0, 0, 9}},
      {{2023, 2, 28, 12, 0, 0}, 43'200'100, {2023, 3, 1, 3}, {0, 0, 0, 5}},
      {{2026, 1, 1, 0, 0, 0}, 40ull * 86'400'000 + 3'600'100, {2026, 2, 10, 2}, {1, 0, 0, 6}},
  };
  for (const auto& c : cases) {
    BootAt(c.start);
    front_end_.now_ms = c.after_ms;
    const DosDateTime now = ClockNow();
    EXPECT_EQ(now.date, c.date) << c.start.year << "-" << c.start.month << "-" << c.start.day;
    EXPECT_EQ(now.time, c.time) << c.start.year << "-" << c.start.month << "-" << c.start.day;
  }
}

TEST_F(ClockTest, TheLastTickOfTheDayIsBeforeMidnight) {
  BootAt(DateTime{2026, 5, 5, 23, 59, 59});
  front_end_.now_ms = 999;
  EXPECT_EQ(GetTime(), (DosTime{23, 59, 59, 98}));
  EXPECT_EQ(GetDate().day, 5);
}

TEST_F(ClockTest, ReadingsOfOneTickWaitOnlyOnceTheLoopPlainlyWaits) {
  // Readings of the same tick come back at once; the reading that makes
  // kSameTickReadingsBeforeIdle of them in a row waits for the next tick.
  front_end_.now_ms = 100;
  const DosTime first = GetTime();
  const std::uint64_t idles = IdleCount();
  for (int k = 1; k < kSameTickReadingsBeforeIdle; ++k) EXPECT_EQ(GetTime(), first) << k;
  EXPECT_EQ(IdleCount(), idles);
  EXPECT_EQ(front_end_.now_ms, 100u);
  const DosTime next = GetTime();
  EXPECT_EQ(IdleCount(), idles + 1);
  EXPECT_EQ(HundredthsOfDay(next) - HundredthsOfDay(first), 5);
  EXPECT_EQ(front_end_.now_ms, 110u);  // tick 2 begins at 109.9 ms

  // So a loop that reads the clock until half a second has passed ends at the first tick that
  // shows it (hundredths are cut, so that tick may come up to 10 ms early in machine time).
  const int start = HundredthsOfDay(GetTime());
  const std::uint64_t begun = front_end_.now_ms;
  while (HundredthsOfDay(GetTime()) - start < 50) {
  }
  EXPECT_GE(front_end_.now_ms - begun, 490u);
  EXPECT_LT(front_end_.now_ms - begun, 500u + 55);
}

TEST_F(ClockTest, AnyOtherServiceBetweenReadingsKeepsTheLoopRunning) {
  const struct {
    const char* between;
    std::function<void()> call;
    bool waits;
  } cases[] = {
      {"nothing", [] {}, true},
      {"a date reading", [] { GetDate(); }, true},
      {"a mouse reading",
       [] {
         Registers r;
         r.ax = 0x0003;
         Interrupt(0x33, r);
       },
       true},
      {"a DOS call",
       [] {
         Registers r;
         r.ax = 0x3000;  // version
         Interrupt(0x21, r);
       },
       false},
      {"a write to the screen", [] { WriteCell(0, 0, 'x', 0x07); }, false},
  };
  for (const auto& c : cases) {
    BootAt(DateTime{2026, 1, 1, 0, 0, 0});
    front_end_.now_ms = 100;
    front_end_.max_polls = 1000;  // the mouse driver also looks for input in such a loop
    for (int k = 0; k < 4 * kSameTickReadingsBeforeIdle; ++k) {
      GetTime();
      c.call();
    }
    EXPECT_EQ(front_end_.now_ms > 100, c.waits) << c.between;
  }
}

TEST_F(ClockTest, TheBiosTickCountFollowsTheClock) {
  const struct {
    DateTime start;
    std::uint64_t after_ms;
    std::uint32_t count;
  } cases[] = {
      {{2026, 1, 1, 0, 0, 0}, 0, 0},
      {{2026, 1, 1, 0, 0, 0}, 1000, 18},
      {{2026, 1, 1, 12, 0, 0}, 0, 786'520},  // 43 200 s of 18.2065 ticks
      {{2026, 1, 1, 23, 59, 59}, 999, 1'573'042 - 1},
      {{2026, 1, 1, 23, 59, 59}, 1100, 1},  // 00:00:00.09, the day's second tick
      // Counted from the day's first tick, at 00:00:00.0x for a clock started at 23:00.
      {{2026, 1, 1, 23, 0, 0}, 3'600'000 + 60'000, 1091},
  };
  for (const auto& c : cases) {
    BootAt(c.start);
    front_end_.now_ms = c.after_ms;
    const std::uint32_t low = PeekWord({kBiosDataSegment, kTickCountOffset});
    const std::uint32_t high = PeekWord({kBiosDataSegment, kTickCountOffset + 2});
    EXPECT_EQ(high << 16 | low, std::min(c.count, kTicksPerDay - 1))
        << c.start.hour << ":" << c.start.minute << " + " << c.after_ms << " ms";
  }
}

TEST_F(ClockTest, ALoopOnTheBiosTickCountSeesItAdvance) {
  // As a program waits a second: until the count has gone up by 18, reading it byte by byte.
  front_end_.now_ms = 200;
  const auto count = [] {
    std::uint8_t bytes[4];
    CopyFromMemory(bytes, {kBiosDataSegment, kTickCountOffset}, 4);
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | bytes[3] << 24;
  };
  const int start = count();
  while (count() - start < 18) {
  }
  EXPECT_GT(front_end_.now_ms - 200, 17 * 55u);  // 200 ms is in the middle of a tick
  EXPECT_LE(front_end_.now_ms - 200, 18 * 55u);
  const std::uint8_t low = PeekByte({kBiosDataSegment, kTickCountOffset});
  while (PeekByte({kBiosDataSegment, kTickCountOffset}) == low) {
  }
  EXPECT_EQ(count(), start + 19);
}

TEST_F(ClockTest, DelayAdvancesMachineTime) {
  front_end_.now_ms = 1234;
  const std::uint64_t idles = IdleCount();
  DelayMs(250);
  EXPECT_EQ(front_end_.now_ms, 1484u);
  EXPECT_EQ(IdleCount(), idles + 1);
  DelayMs(0);
  EXPECT_EQ(front_end_.now_ms, 1484u);
  EXPECT_EQ(IdleCount(), idles + 1);
}

TEST_F(ClockTest, DosServicesGiveAndSetTheDateAndTime) {
  BootAt(DateTime{2026, 6, 30, 18, 45, 10});
  front_end_.now_ms = 2000;
  Registers r;
  r.ax = 0x2A00;
  Interrupt(0x21, r);
  EXPECT_EQ(r.cx, 2026);
  EXPECT_EQ(r.dh(), 6);
  EXPECT_EQ(r.dl(), 30);
  EXPECT_EQ(r.al(), 2);  // a Tuesday
  r = Registers{};
  r.ax = 0x2C00;
  Interrupt(0x21, r);
  EXPECT_EQ(r.ch(), 18);
  EXPECT_EQ(r.cl(), 45);
  EXPECT_EQ(r.dh(), 11);
  EXPECT_EQ(r.dl(), 97);

  const struct {
    std::uint16_t ax, cx, dx;
    std::uint8_t al;
  } sets[] = {
      {0x2B00, 2028, 0x021D, 0x00},  // 29 February 2028
      {0x2B00, 2027, 0x021D, 0xFF},  // not a leap year
      {0x2B00, 1979, 0x0101, 0xFF},   {0x2B00, 2026, 0x0D01, 0xFF},
      {0x2B00, 2026, 0x0100, 0xFF},   {0x2D00, 0x0702, 0x0300, 0x00},  // 07:02:03.00
      {0x2D00, 0x1800, 0x0000, 0xFF}, {0x2D00, 0x003C, 0x0000, 0xFF},
      {0x2D00, 0x0000, 0x0064, 0xFF},
  };
  for (const auto& s : sets) {
    r = Registers{};
    r.ax = s.ax;
    r.cx = s.cx;
    r.dx = s.dx;
    Interrupt(0x21, r);
    EXPECT_EQ(r.al(), s.al) << std::hex << s.ax << " " << s.cx << " " << s.dx;
  }
  EXPECT_EQ(ClockNow().date, (DosDate{2028, 2, 29, 2}));
  EXPECT_EQ(ClockNow().time, (DosTime{7, 2, 3, 0}));
  front_end_.now_ms += 60'000;  // 1092 ticks later
  EXPECT_EQ(ClockNow().time, (DosTime{7, 3, 2, 97}));
  EXPECT_EQ(ClockNow().date, (DosDate{2028, 2, 29, 2}));
}

TEST_F(ClockTest, WithoutAStartTheClockShowsTheHostsDate) {
  Boot(MachineConfig{}, front_end_);
  EXPECT_GE(GetDate().year, 2024);
}

}  // namespace
}  // namespace talmor::pc
