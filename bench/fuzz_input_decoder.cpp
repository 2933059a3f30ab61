// Fuzz target of the terminal input decoder: any bytes, split anywhere, at any moments, must
// decode without a crash, leave nothing waiting once the Esc delay has passed, and give mouse
// states inside their ranges.
//
// With libFuzzer:
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -DTALMOR_LIBFUZZER
//     -Isrc/base -Isrc/pc -Isrc/terminal bench/fuzz_input_decoder.cpp
//     src/terminal/platform/frontends/terminal/input_decoder.cpp
//     src/terminal/platform/frontends/terminal/named_keys.cpp src/base/base/pc_keys.cpp
//     -o fuzz_decoder
//   ./fuzz_decoder -max_total_time=60
// Built as a plain program (bench_fuzz_input_decoder), it runs a million random inputs.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "platform/frontends/terminal/input_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using talmor::terminal::InputDecoder;
  using talmor::terminal::InputEvent;
  if (size < 1) return 0;
  // The first byte chooses the mode and how the rest is split and timed.
  const std::uint8_t control = data[0];
  InputDecoder decoder(InputDecoder::Options{.utf8 = (control & 1) == 0});
  std::vector<InputEvent> out;
  std::uint64_t now = 0;
  std::size_t i = 1;
  const std::size_t step = 1 + (control >> 4);
  while (i < size) {
    const std::size_t n = std::min(step, size - i);
    decoder.Feed(std::string_view(reinterpret_cast<const char*>(data + i), n), now, out);
    now += (control >> 1) & 7 ? 10 : 50;
    decoder.Expire(now, out);
    i += n;
  }
  decoder.Expire(now + InputDecoder::kDefaultEscapeDelayMs, out);
  if (decoder.HasPending()) std::abort();
  for (const InputEvent& e : out) {
    if (e.kind == InputEvent::Kind::kMouse && (e.mouse.x < 0 || e.mouse.y < 0 || e.mouse.x > 8000 ||
                                               e.mouse.y > 8000 || e.mouse.buttons > 7)) {
      std::abort();
    }
  }
  return 0;
}

#ifndef TALMOR_LIBFUZZER
int main() {
  std::mt19937 random(1);
  const char pieces[] = "\x1B[O<M;~0123456789ABCDPQRSmHFZ^$@\xC3\xA9\xE2\x96\x91\x80\xFF\r";
  std::vector<std::uint8_t> data;
  for (int round = 0; round < 1000000; ++round) {
    data.assign(1 + random() % 64, 0);
    for (auto& b : data) {
      b = random() % 3 ? static_cast<std::uint8_t>(pieces[random() % (sizeof pieces - 1)])
                       : static_cast<std::uint8_t>(random());
    }
    LLVMFuzzerTestOneInput(data.data(), data.size());
  }
  std::puts("1000000 random inputs decoded");
  return 0;
}
#endif
