#include "dos/descramble.h"

#include <cmath>
#include <cstdint>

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

// A part of the key as a whole number; a part that is not all digits counts 0.
double KeyPart(const ShortText& part) {
  if (part.Empty()) return 0;
  double value = 0;
  for (int i = 0; i < part.Length(); ++i) {
    if (part[i] < '0' || part[i] > '9') return 0;
    value = value * 10 + (part[i] - '0');
  }
  return value;
}

double KeyToSeed(const ShortText& key) {
  const ShortText cut = key.Sub(1, 10);
  const double sum = KeyPart(cut.Sub(7, 4)) / kLastPartDivisor +
                     KeyPart(cut.Sub(4, 2)) / kMiddlePartDivisor +
                     KeyPart(cut.Sub(1, 2)) / kFirstPartDivisor;
  return sum / kSeedDivisor;
}

}  // namespace

ShortText Descramble(const ShortText& text, const ShortText& key) {
  double state = KeyToSeed(key);
  ShortText plain = text;
  for (int i = 0; i < plain.Length(); ++i) {
    state = Fraction(state * kMultiplier + kAddend);
    int code = plain[i];
    if (code < kSmallCode) code += 255;
    state = std::trunc(state * kSteps) / kSteps;
    code -= static_cast<int>(std::trunc(state * kScale));
    if (code > 255) code -= 255;
    plain[i] = static_cast<std::uint8_t>(code & 0xFF);
  }
  return plain;
}

}  // namespace talmor
