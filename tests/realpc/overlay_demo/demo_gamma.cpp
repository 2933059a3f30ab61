#include "demo.h"

namespace {

// A static constructor in an overlay object; it calls resident code.
struct Registrar {
  Registrar() {
    Record(0xC0FFEEu);
    ++g_constructed;
    value = 41 + g_constructed;
  }
  std::uint32_t value;
};

Registrar g_registrar;

}  // namespace

std::uint32_t GammaChain(std::uint32_t depth, std::uint32_t x) {
  if (depth == 0) return x;
  return AlphaChain(depth - 1, x + 7) - 3;
}

std::uint64_t GammaWide(std::uint64_t a, std::uint32_t b) {
  return a * b + (a >> 3);
}

std::int64_t GammaSigned(std::int32_t a) {
  return static_cast<std::int64_t>(a) * -1000003;
}

std::uint32_t GammaArgs(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
                        std::uint32_t e) {
  return a * 1 + b * 3 + c * 5 + d * 7 + e * 11;
}

// A virtual call from one overlay into another.
double GammaArea(const Shape& shape) {
  return shape.Area(2) + shape.Ratio();
}

std::uint32_t GammaRegistered() {
  return g_registrar.value;
}

// Pointers to this overlay's functions lead through stubs, which find it loaded already.
std::uint32_t GammaSameOverlayLoads() {
  using Wide = std::uint64_t (*)(std::uint64_t, std::uint32_t);
  volatile Wide wide = GammaWide;
  volatile Transform registered = [](std::uint32_t x) { return x + GammaRegistered(); };
  const std::uint32_t before = OverlayLoadsSoFar();
  const std::uint64_t sum = wide(3, 4) + registered(5);
  return OverlayLoadsSoFar() - before + static_cast<std::uint32_t>(sum) - 59;
}
