#include "demo.h"

namespace {

// Its address leaves the overlay (AlphaTransform): it is reached through a stub.
std::uint32_t Scramble(std::uint32_t x) {
  return (x << 5) ^ (x >> 3) ^ 0x9E3779B9u;
}

std::uint32_t Fold(std::uint32_t x, int times) {
  return times == 0 ? x : Fold(x * 7 + 1, times - 1);
}

}  // namespace

std::uint32_t AlphaLeaf(std::uint32_t x) {
  return Fold(x, 3) + 11;
}

// Alpha -> beta -> gamma -> alpha ...: each return comes back into an overlay that the call
// replaced.
std::uint32_t AlphaChain(std::uint32_t depth, std::uint32_t x) {
  if (depth == 0) return x;
  const std::uint32_t inner = BetaChain(depth - 1, x * 3 + 1);
  return inner + AlphaLeaf(x);
}

Transform AlphaTransform() {
  return Scramble;
}

std::uint32_t AlphaPingPong(std::uint32_t rounds) {
#ifdef DEMO_PAD
  // Code jumped over that makes alpha DEMO_PAD bytes larger, for timing loads of a big overlay.
  asm volatile("jmp 1f\n\t.fill " DEMO_PAD ", 1, 0x90\n1:");
#endif
  std::uint32_t sum = 0;
  for (std::uint32_t i = 0; i < rounds; ++i) sum += BetaPong(i);
  return sum;
}

std::uint32_t AlphaSameOverlay(std::uint32_t x) {
  return AlphaLeaf(x) + Scramble(x);
}

// Two calls a round through stubs into this overlay, loaded already: what the ping-pong costs
// without its loads.
std::uint32_t AlphaStubCalls(std::uint32_t rounds) {
  volatile Transform leaf = AlphaLeaf;
  std::uint32_t sum = 0;
  for (std::uint32_t i = 0; i < rounds; ++i) sum += leaf(i) + leaf(i + 1);
  return sum;
}

// Alpha and beta calling each other `depth` times: each call loads the other overlay.
std::uint32_t AlphaDeep(std::uint32_t depth) {
  return depth == 0 ? 0 : BetaDeep(depth - 1) + 1;
}
