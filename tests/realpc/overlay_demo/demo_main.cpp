#include "demo.h"

std::uint32_t g_constructed = 0;

namespace {

#ifdef DEMO_OTHER_BUILD
std::uint32_t g_record = 1;  // another build, for the signature check
#else
std::uint32_t g_record = 0x811C9DC5u;
#endif

void PrintHex(const char* label, std::uint32_t value) {
  char text[16];
  for (int i = 0; i < 8; ++i) text[i] = "0123456789abcdef"[(value >> (28 - 4 * i)) & 0xF];
  text[8] = 0;
  Print(label);
  Print(" ");
  Print(text);
  Print("\r\n");
}

void PrintDecimal(const char* label, std::uint32_t value) {
  char text[12];
  int at = 11;
  text[at] = 0;
  do {
    text[--at] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  Print(label);
  Print(" ");
  Print(text + at);
  Print("\r\n");
}

// Called from resident code: a table of pointers to overlay functions, in data.
const Transform g_transforms[] = {AlphaLeaf, BetaPong};

std::uint32_t Fixed(double value) {
  return static_cast<std::uint32_t>(value * 1024);
}

}  // namespace

void Record(std::uint32_t value) {
  g_record = (g_record ^ value) * 16777619u;
}

int main() {
#ifdef DEMO_DEEP
  // More calls that change the overlay in progress at once than the return stack holds.
  PrintHex("deep", AlphaDeep(DEMO_DEEP));
  return 0;
#endif
  const std::uint32_t start_loads = OverlayLoadsSoFar();
  PrintHex("constructed", g_constructed);
  PrintHex("registered", GammaRegistered());

  const std::uint32_t before_chain = OverlayLoadsSoFar();
  PrintHex("chain", AlphaChain(12, 5));
  const std::uint32_t chain_loads = OverlayLoadsSoFar() - before_chain;

  PrintHex("table", g_transforms[0](3) + g_transforms[1](4));
  const Transform scramble = AlphaTransform();
  PrintHex("pointer", scramble(0x1234));
  PrintHex("pointer-from-beta", BetaApply(scramble, 77));

  const Shape& square = BetaSquare();
  PrintHex("virtual", square.Area(3));
  PrintHex("virtual-double", Fixed(square.Ratio()));
  PrintHex("virtual-from-gamma", Fixed(GammaArea(square)));

  const double values[4] = {1.5, 2.25, 4.25, -0.5};
  PrintHex("double", Fixed(BetaMean(values, 4)));

  const std::uint64_t wide = GammaWide(0x123456789ABCull, 1000);
  PrintHex("wide-high", static_cast<std::uint32_t>(wide >> 32));
  PrintHex("wide-low", static_cast<std::uint32_t>(wide));
  const std::int64_t negative = GammaSigned(-77777);
  PrintHex("signed-high", static_cast<std::uint32_t>(static_cast<std::uint64_t>(negative) >> 32));
  PrintHex("signed-low", static_cast<std::uint32_t>(negative));
  PrintHex("stack-arguments", GammaArgs(1, 2, 3, 4, 5));
  PrintHex("record", g_record);

  // The figures of the overlay manager itself (zero on the host, not compared).
  // Calls through stubs into the current overlay load nothing; a call into another overlay
  // loads it, and the caller's overlay again on the way back.
  const std::uint32_t same_loads = GammaSameOverlayLoads();
  const std::uint32_t before_other = OverlayLoadsSoFar();
  AlphaSameOverlay(1);
  const std::uint32_t other_loads = OverlayLoadsSoFar() - before_other;

#ifndef DEMO_ROUNDS
#define DEMO_ROUNDS 5000
#endif
  constexpr std::uint32_t kRounds = DEMO_ROUNDS;
  const std::uint32_t fast_start = TimerTicks();
  AlphaStubCalls(kRounds);
  const std::uint32_t fast_ticks = TimerTicks() - fast_start;
  const std::uint32_t before_ping = OverlayLoadsSoFar();
  const std::uint32_t start = TimerTicks();
  AlphaPingPong(kRounds);
  const std::uint32_t ticks = TimerTicks() - start;
  PrintDecimal("loads-start", start_loads);
  PrintDecimal("loads-chain", chain_loads);
  PrintDecimal("loads-same-overlay", same_loads);
  PrintDecimal("loads-other-overlay", other_loads);
  PrintDecimal("loads-ping-pong", OverlayLoadsSoFar() - before_ping);
  PrintDecimal("ping-pong-ticks", ticks);
  PrintDecimal("stub-calls-ticks", fast_ticks);
  PrintDecimal("loads-total", OverlayLoadsSoFar());
  return 0;
}
