// A program in three overlays (alpha, beta, gamma) around a resident main, built for DOS and
// for the host from the same source: both must print the same results.
#pragma once

#include <cstdint>

// The platform (demo_dos.cpp or demo_host.cpp).
void Print(const char* text);
std::uint32_t TimerTicks();         // BIOS clock ticks (18.2 per second); 0 on the host
std::uint32_t OverlayLoadsSoFar();  // 0 on the host

// Resident (demo_main.cpp).
void Record(std::uint32_t value);
extern std::uint32_t g_constructed;

using Transform = std::uint32_t (*)(std::uint32_t);

// Overlay alpha.
std::uint32_t AlphaChain(std::uint32_t depth, std::uint32_t x);
std::uint32_t AlphaLeaf(std::uint32_t x);
Transform AlphaTransform();
std::uint32_t AlphaPingPong(std::uint32_t rounds);
std::uint32_t AlphaSameOverlay(std::uint32_t x);
std::uint32_t AlphaStubCalls(std::uint32_t rounds);
std::uint32_t AlphaDeep(std::uint32_t depth);

// Overlay beta.
struct Shape {
  virtual std::uint32_t Area(std::uint32_t scale) const = 0;
  virtual double Ratio() const = 0;
};
std::uint32_t BetaChain(std::uint32_t depth, std::uint32_t x);
const Shape& BetaSquare();
double BetaMean(const double* values, int count);
std::uint32_t BetaPong(std::uint32_t x);
std::uint32_t BetaApply(Transform transform, std::uint32_t x);
std::uint32_t BetaDeep(std::uint32_t depth);

// Overlay gamma.
std::uint32_t GammaChain(std::uint32_t depth, std::uint32_t x);
std::uint64_t GammaWide(std::uint64_t a, std::uint32_t b);
std::int64_t GammaSigned(std::int32_t a);
std::uint32_t GammaArgs(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
                        std::uint32_t e);
double GammaArea(const Shape& shape);
std::uint32_t GammaRegistered();
std::uint32_t GammaSameOverlayLoads();
