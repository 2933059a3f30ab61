// Speed of the PC's memory access: byte reads and writes and block copies, in conventional
// memory and through the EMS page frame (logical pages mapped into the four physical pages).
// Prints nanoseconds per byte for each, the median of several runs.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

#include "platform/frontend.h"
#include "platform/pc/machine.h"
#include "platform/pc/memory.h"
#include "platform/pc/registers.h"

namespace {

using namespace talmor;
using Clock = std::chrono::steady_clock;

class IdleFrontEnd : public pc::FrontEnd {
 public:
  std::uint64_t NowMs() override { return 0; }
  void Idle(pc::IdleKind, std::optional<std::uint64_t>) override {}
};

constexpr int kRuns = 7;
constexpr std::uint32_t kBytes = 65536;  // the frame's size, and as much conventional memory

// Nanoseconds per byte of `step`, which touches kBytes bytes from `start`: median of kRuns.
template <typename Step>
double Median(pc::FarPtr start, Step step) {
  std::vector<double> runs;
  for (int run = 0; run < kRuns; ++run) {
    const auto begin = Clock::now();
    constexpr int kRepeats = 50;
    for (int repeat = 0; repeat < kRepeats; ++repeat) step(start);
    const std::chrono::duration<double, std::nano> took = Clock::now() - begin;
    runs.push_back(took.count() / (double(kBytes) * kRepeats));
  }
  std::sort(runs.begin(), runs.end());
  return runs[runs.size() / 2];
}

volatile std::uint32_t g_sink = 0;

pc::FarPtr At(pc::FarPtr start, std::uint32_t i) {
  const std::uint32_t linear = pc::Linear(start) + i;
  return {static_cast<std::uint16_t>(linear >> 4), static_cast<std::uint16_t>(linear & 15)};
}

void Measure(const char* where, pc::FarPtr start) {
  const double read = Median(start, [](pc::FarPtr s) {
    std::uint32_t sum = 0;
    for (std::uint32_t i = 0; i < kBytes; ++i) sum += pc::PeekByte(At(s, i));
    g_sink = sum;
  });
  const double write = Median(start, [](pc::FarPtr s) {
    for (std::uint32_t i = 0; i < kBytes; ++i) pc::PokeByte(At(s, i), static_cast<std::uint8_t>(i));
  });
  static std::vector<std::uint8_t> buffer(kBytes);
  const double copy_out = Median(start, [](pc::FarPtr s) {
    pc::CopyFromMemory(buffer.data(), s, kBytes);
    g_sink = buffer[kBytes / 2];
  });
  const double copy_in =
      Median(start, [](pc::FarPtr s) { pc::CopyToMemory(s, buffer.data(), kBytes); });
  std::printf("%-22s read %.3f  write %.3f  copy out %.4f  copy in %.4f  ns/byte\n", where, read,
              write, copy_out, copy_in);
}

}  // namespace

int main() {
  IdleFrontEnd front_end;
  pc::MachineConfig config;
  pc::Boot(config, front_end);
  pc::Registers r;
  r.set_ah(0x43);
  r.bx = 4;
  pc::Interrupt(0x67, r);
  const std::uint16_t handle = r.dx;
  for (std::uint8_t page = 0; page < 4; ++page) {
    pc::Registers map;
    map.set_ah(0x44);
    map.set_al(page);
    map.bx = page;
    map.dx = handle;
    pc::Interrupt(0x67, map);
  }
  Measure("conventional 2000:0000", {0x2000, 0});
  Measure("EMS frame E000:0000", {pc::kEmsFrameSegment, 0});
  return 0;
}
