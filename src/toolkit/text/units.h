// Units of length. Lengths are stored in base units (BaseUnitsPerCm to the centimetre) and shown
// and typed in the current unit: "cm", "inch", "pica" or "douze", recognised by the first
// character. "trace" means values are already in base units and nothing is converted.
#pragma once

#include <cstdint>

#include "base/run_state.h"
#include "base/short_text.h"

namespace talmor {

// The current unit of length (at most 5 characters).
inline ShortText UnitName = "trace"_t;
TALMOR_RESET_EACH_RUN(UnitName);
// Base units in one centimetre.
inline std::uint16_t BaseUnitsPerCm = 400;
TALMOR_RESET_EACH_RUN(BaseUnitsPerCm);

// Base units in one of the current unit: centimetre 1, inch 2.54, pica 0.4233 and douze 0.4512
// times BaseUnitsPerCm; 1 for a name that starts otherwise.
long double UnitFactor();

// x in the unit as base units, not rounded, clamped to what a field of `width` characters shows:
// a value within one per cent of 10^width gives 10^width - 1, one within one per cent of
// -10^(width - 1) gives -10^(width - 1) + 1.
double ToBaseUnits(double x, int width);
// x in base units as a value in the unit (never clamped).
double FromBaseUnits(double x);

// Converts a value typed in the current unit to base units (rounded to a whole number), padded on
// the right to `width`. Non-numeric input reads as 0; input of 39 characters or longer is
// returned untouched.
ShortText UnitTextToBaseText(ShortText s, int width);
// The text of a value in base units as a value in the unit, right-aligned in `width` characters,
// with up to three decimals as room allows. A text of 40 characters or more, or one whose value
// is 0 or that is not a number, is only padded on the left to width.
ShortText BaseTextToUnitText(ShortText s, int width);

}  // namespace talmor
