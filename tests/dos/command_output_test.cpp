#include "dos/command_output.h"

#include <gtest/gtest.h>

#include "dos/confined_drives.h"

namespace talmor {
namespace {

class CommandOutputTest : public testing::ConfinedDrives {};

// The output file appears on the host at a given time after the reader started; the reader
// waits 350 ms, then up to 60 rounds of 50 ms while it is missing, and looks once more after.
TEST_F(CommandOutputTest, WaitsForTheOutputFileThenReadsAndErasesIt) {
  constexpr std::uint64_t kNever = ~std::uint64_t{0};
  const struct {
    std::uint64_t appears_at;
    bool read;
    std::uint64_t waited;
  } cases[] = {
      {0, true, 350},        {1000, true, 1000},
      {3300, true, 3300},    {3350, true, 3350},  // during the last round's wait: still read
      {kNever, false, 3350},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.appears_at);
    std::filesystem::remove(Host('C', "OUTPUT"));
    Boot();
    const std::uint64_t start = front_end_.now_ms;
    const auto appear = [&] { WriteFile('C', "OUTPUT", "first\r\n   last  \r\n\r\n"); };
    if (c.appears_at == 0) appear();
    bool written = c.appears_at == 0;
    front_end_.on_wait = [&] {
      if (!written && front_end_.now_ms - start >= c.appears_at) {
        appear();
        written = true;
      }
    };
    std::vector<ShortText> lines;
    EXPECT_EQ(ReadCommandOutput("C:\\OUTPUT"_t, lines), c.read);
    EXPECT_EQ(front_end_.now_ms - start, c.waited);
    front_end_.on_wait = nullptr;
    if (c.read) {
      EXPECT_EQ(lines, (std::vector<ShortText>{"first"_t, "last  "_t, ""_t}));
      EXPECT_FALSE(Exists('C', "OUTPUT"));
    } else {
      EXPECT_TRUE(lines.empty());
    }
  }
}

}  // namespace
}  // namespace talmor
