#include "dos/descramble.h"

#include <cmath>
#include <cstdint>

#include "text/numbers.h"

namespace talmor {

namespace {

// The generator's fixed values. Changing any of them changes every scrambled text.
constexpr double kLastPartDivisor = 9973.0;  // key characters 7..10
constexpr double kMiddlePartDivisor = 97.0;  // key characters 4..5
constexpr double kFirstPartDivisor = 89.0;   // key characters 1..2
constexpr double kSeedDivisor = 3.7;
constexpr double kMultiplier = 997.0;
constexpr double kAddend = 0.211;
constexpr double kSteps = 4096.0;
constexpr double kScale = 96.0;
constexpr int kSmallCode = 32;

double Fraction(double x) {
  return x - std::trunc(x);
}

// Three numbers read from the key (a part that is not a number counts 0) give the seed.
double KeyToSeed(const ShortText& key) {
  const ShortText cut = key.Sub(1, 10);
  const double sum = TextToReal(cut.Sub(7, 4)) / kLastPartDivisor +
                     TextToReal(cut.Sub(4, 2)) / kMiddlePartDivisor +
                     TextToReal(cut.Sub(1, 2)) / kFirstPartDivisor;
  return sum / kSeedDivisor;
}

}  // namespace

ShortText Descramble(const ShortText& text, const ShortText& key) {
  double state = KeyToSeed(key);
  ShortText plain = text;
  for (int i = 0; i < plain.Length(); ++i) {
    state = Fraction(state * kMultiplier + kAddend);
    int code = plain.AtIndex(i);
    if (code < kSmallCode) code += 255;
    state = std::trunc(state * kSteps) / kSteps;
    code -= static_cast<int>(std::trunc(state * kScale));
    if (code > 255) code -= 255;
    plain.AtIndex(i) = static_cast<std::uint8_t>(code & 0xFF);
  }
  return plain;
}

}  // namespace talmor
