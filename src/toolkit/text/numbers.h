// Numbers and text: fixed-point formatting with exact decimal rounding, parsing of decimal
// numbers, and the small numeric helpers the toolkit clamps with.
#pragma once

#include <cstdint>

#include "base/short_text.h"

namespace talmor {

// The fixed-point text of x: the magnitude taken to 18 significant digits, rounded at the last
// of `decimals` decimal places (at most 18) with halves going away from zero; a minus sign for
// any negative x (-0.004 with 2 decimals gives "-0.00"), "0" before the point below 1, and
// spaces in front up to `width` characters (a minimum). Never longer than 80 characters.
ShortText NumberToText(double x, int width, int decimals);
// The same text without its leading spaces.
ShortText NumberToTrimmedText(double x, int width, int decimals);

// The value of a decimal number: surrounding spaces, an optional sign, digits with an optional
// point (at least one digit on either side) and an optional exponent (E or e, optional sign,
// digits). Any other text gives 0. A value past the double range gives the largest double of its
// sign, one too small for it gives 0.
double TextToReal(ShortText s);
// TextToReal truncated toward zero, held to the 32-bit range.
std::int32_t TextToInteger(ShortText s);

// a if b >= a, else b.
double MinReal(double a, double b);
// a if a >= b, else b.
double MaxReal(double a, double b);
// MinReal (MaxReal) truncated toward zero, held to the 32-bit range.
std::int32_t MinTrunc(double a, double b);
std::int32_t MaxTrunc(double a, double b);
// x truncated toward zero, held to the 32-bit range (NaN gives 0).
std::int32_t TruncToInt32(double x);

// The nearest integer, a half going to the even neighbour (2.5 gives 2, 3.5 gives 4); held to
// the 32-bit range. Menus centre with it and number fields round their value with it.
std::int32_t RoundHalfEven(double x);

// Bit number `bit` (0 is the lowest) of w: 0 or 1; 0 for a bit number outside 0..15.
int BitOf(std::uint16_t w, int bit);

}  // namespace talmor
