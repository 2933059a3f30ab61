/*
 * Converts lengths between the user's unit and base units, as numbers and as field texts of a
 * given width. The factor is worked out from UnitName and BaseUnitsPerCm at each conversion, so a
 * change to either applies from the next call. The unit name "trace" switches conversion off.
 */
#include "text/units.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "text/blanks.h"
#include "text/numbers.h"

namespace talmor {

namespace {

// 10^0 .. 10^38.
constexpr std::array<double, 39> kPowersOfTen = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11, 1e12,
    1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22, 1e23, 1e24, 1e25,
    1e26, 1e27, 1e28, 1e29, 1e30, 1e31, 1e32, 1e33, 1e34, 1e35, 1e36, 1e37, 1e38};

double PowerOfTen(int n) {
  return kPowersOfTen[static_cast<std::size_t>(std::clamp(n, 0, 38))];
}

bool IsTrace() {
  return UnitName == "trace"_t;
}

}  // namespace

long double UnitFactor() {
  const long double per_cm = BaseUnitsPerCm;
  // Only the first letter counts; an unlisted one leaves values unscaled.
  switch (UnitName.AtPosition(1)) {
    case 'c':
    case 'C':
      return per_cm;
    case 'i':
    case 'I':
      return per_cm * 2.54L;
    case 'p':
    case 'P':
      return per_cm * 0.4233L;
    case 'd':
    case 'D':
      return per_cm * 0.4512L;
    default:
      return 1;
  }
}

double ToBaseUnits(double x, int width) {
  if (IsTrace()) return x;
  if (x == 0) return 0;
  width = std::max(width, 1);
  const long double factor = UnitFactor();
  // Width 4 gives 10^4, so anything that would convert to about 9900 or more is returned as 9999,
  // the largest number that fits.
  const double top = PowerOfTen(MinTrunc(width, 37));
  if (x > 0 && x >= 0.99L * top / factor) return top - 1;
  // The minus sign takes one column, so width 4 stops at -999.
  const double bottom = -PowerOfTen(MinTrunc(width, 38) - 1);
  if (x < 0 && x <= 0.99L * bottom / factor) return bottom + 1;
  return static_cast<double>(x * factor);
}

double FromBaseUnits(double x) {
  if (IsTrace()) return x;
  return static_cast<double>(x / UnitFactor());
}

ShortText UnitTextToBaseText(ShortText s, int width) {
  if (IsTrace() || s.Length() >= 39) return s;
  const double base = ToBaseUnits(TextToReal(s), width);
  return AlignLeft(NumberToText(base, width, 0));
}

ShortText BaseTextToUnitText(ShortText s, int width) {
  const ShortText padded = PadLeft(s, width);
  const double value = TextToReal(s);
  // A value of 0 also covers text that does not parse, which is therefore kept as typed, only
  // padded.
  if (IsTrace() || s.Length() >= 40 || value == 0) return padded;
  const double u = FromBaseUnits(value);
  // Room taken by the integer part as written: -0.3 has the integer part '0', so its
  // minus sign is not counted and the text may come out one character longer.
  const int integer_length = NumberToTrimmedText(std::trunc(u), 40, 0).Length();
  // Up to three decimals, fewer when the integer part and the point leave less room: 12.5 gets
  // three at width 8 but one at width 4.
  const int decimals = std::max(MinTrunc(3, width - integer_length - 1), 0);
  return AlignRight(NumberToText(u, width, decimals));
}

}  // namespace talmor
