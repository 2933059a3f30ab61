// A program whose stack grows past its 16 KB into the heap and then returns normally: the run
// time must end it with "stack overflow" and exit code 255 rather than 0.
#include <cstdint>

namespace {

volatile std::uint8_t g_sink;

// 1 KB of stack per call, written so that the compiler keeps it.
[[gnu::noinline]] int Deep(int depth) {
  volatile std::uint8_t frame[1024];
  for (auto& b : frame) b = static_cast<std::uint8_t>(depth);
  const int below = depth > 0 ? Deep(depth - 1) : 0;
  g_sink = frame[depth % 1024];
  return below + 1;
}

}  // namespace

int main() {
  return Deep(24) == 25 ? 0 : 1;
}
