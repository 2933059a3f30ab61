#include "text/numbers.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <locale.h>  // NOLINT(modernize-deprecated-headers): newlocale is POSIX
#include <stdlib.h>  // NOLINT(modernize-deprecated-headers): strtod_l is not in <cstdlib>

#include "text/blanks.h"

namespace talmor {

namespace {

constexpr int kSignificantDigits = 18;
constexpr int kMaxDecimals = 18;
constexpr int kMaxNumberText = 80;

// A positive magnitude as 18 significant decimal digits: value = 0.d1 d2 ... d18 x 10^point.
// Digits past the eighteenth are zero.
struct Digits18 {
  std::array<std::uint8_t, kSignificantDigits> digit{};
  int point = 0;

  // The digit at a 0-based position from the first significant one (zeros outside).
  int At(int i) const { return i >= 0 && i < kSignificantDigits ? digit[i] : 0; }
};

// Exact decimal expansion of a finite non-zero |x|. A double is m x 2^e with m below 2^53, so
// |x| is m x 2^e (e >= 0) or m x 5^-e / 10^-e (e < 0): at most 767 digits either way.
class ExactDecimal {
 public:
  explicit ExactDecimal(double x) {
    // m and e straight from the bits of the double (rather than through frexp, which would
    // bring in the maths library for this alone): 52 stored bits below an implicit leading 1,
    // or the stored bits alone for a subnormal.
    const auto bits = std::bit_cast<std::uint64_t>(x);
    const int biased_exponent = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
    int e = -1074;
    if (biased_exponent != 0) {
      m |= std::uint64_t{1} << 52;
      e = biased_exponent - 1075;
    }
    while (m != 0 && (m & 1) == 0) {  // fewer digits to carry around
      m >>= 1;
      ++e;
    }
    while (m != 0) {
      little_[count_++] = static_cast<std::uint8_t>(m % 10);
      m /= 10;
    }
    if (e > 0) {
      MultiplyByPower(2, e, 28);
    } else if (e < 0) {
      MultiplyByPower(5, -e, 13);
      fraction_digits_ = -e;
    }
  }

  // Rounded to 18 significant digits, a following digit of 5 or more raising the last one.
  Digits18 Rounded() const {
    Digits18 r;
    r.point = count_ - fraction_digits_;
    for (int i = 0; i < kSignificantDigits && i < count_; ++i) r.digit[i] = TopDigit(i);
    if (count_ > kSignificantDigits && TopDigit(kSignificantDigits) >= 5) RaiseLast(r, 17);
    return r;
  }

  // Adds one in the place of position `last` of r, carrying to the left; a carry out of the
  // first digit makes it 1 followed by zeros, one place higher.
  static void RaiseLast(Digits18& r, int last) {
    for (int i = last; i >= 0; --i) {
      if (r.digit[i] < 9) {
        ++r.digit[i];
        return;
      }
      r.digit[i] = 0;
    }
    r.digit.fill(0);
    r.digit[0] = 1;
    ++r.point;
  }

 private:
  static constexpr int kCapacity = 800;

  int TopDigit(int i) const { return little_[count_ - 1 - i]; }

  // Multiplies by base^exponent, `chunk` powers at a time (base^chunk stays below 2^32).
  void MultiplyByPower(std::uint64_t base, int exponent, int chunk) {
    while (exponent > 0) {
      const int step = std::min(exponent, chunk);
      std::uint64_t factor = 1;
      for (int i = 0; i < step; ++i) factor *= base;
      std::uint64_t carry = 0;
      for (int i = 0; i < count_; ++i) {
        const std::uint64_t t = little_[i] * factor + carry;
        little_[i] = static_cast<std::uint8_t>(t % 10);
        carry = t / 10;
      }
      while (carry != 0 && count_ < kCapacity) {
        little_[count_++] = static_cast<std::uint8_t>(carry % 10);
        carry /= 10;
      }
      exponent -= step;
    }
  }

  std::array<std::uint8_t, kCapacity> little_{};  // least significant digit first
  int count_ = 0;
  int fraction_digits_ = 0;  // digits after the decimal point
};

// Rounds r at `decimals` places after the point: the digits from there on are dropped, and the
// last kept one raised when the first dropped one is 5 or more.
void RoundAtDecimals(Digits18& r, int decimals) {
  const int keep = r.point + decimals;  // significant digits that stay
  if (keep >= kSignificantDigits) return;
  if (keep < 0) {
    r.digit.fill(0);
    return;
  }
  const bool up = r.digit[keep] >= 5;
  for (int i = keep; i < kSignificantDigits; ++i) r.digit[i] = 0;
  if (!up) return;
  if (keep == 0) {  // everything was dropped: the result is one in the last kept place
    r.digit[0] = 1;
    ++r.point;
    return;
  }
  ExactDecimal::RaiseLast(r, keep - 1);
}

// A bounded writer for the number's characters (before the 80 cut).
class NumberBuffer {
 public:
  void Put(std::uint8_t ch) {
    if (length_ < kCapacity) bytes_[length_++] = ch;
  }
  void Put(const char* s) {
    while (*s != '\0') Put(static_cast<std::uint8_t>(*s++));
  }
  int Length() const { return length_; }
  std::uint8_t operator[](int i) const { return bytes_[i]; }

 private:
  static constexpr int kCapacity = 400;  // 309 integer digits, point, 18 decimals, sign
  std::array<std::uint8_t, kCapacity> bytes_{};
  int length_ = 0;
};

void WriteFixed(NumberBuffer& out, double x, int decimals) {
  if (std::isnan(x)) {
    out.Put("NAN");
    return;
  }
  if (x < 0) out.Put('-');
  if (std::isinf(x)) {
    out.Put("INF");
    return;
  }
  if (std::fabs(x) < 1e15 && x == std::trunc(x)) {
    // A whole number (a page number, a count): its digits as they are, without the exact
    // conversion, which rounding at the decimals would not change.
    auto n = static_cast<std::uint64_t>(std::fabs(x));
    std::uint8_t digits[16];
    int count = 0;
    do {
      digits[count++] = static_cast<std::uint8_t>('0' + n % 10);
      n /= 10;
    } while (n != 0);
    while (count > 0) out.Put(digits[--count]);
    if (decimals > 0) out.Put('.');
    for (int i = 0; i < decimals; ++i) out.Put('0');
    return;
  }
  Digits18 r;  // zero: no significant digit
  if (x != 0) r = ExactDecimal(x).Rounded();
  RoundAtDecimals(r, decimals);
  if (r.point <= 0) {
    out.Put('0');
  } else {
    for (int i = 0; i < r.point; ++i) out.Put(static_cast<std::uint8_t>('0' + r.At(i)));
  }
  if (decimals > 0) {
    out.Put('.');
    for (int i = 0; i < decimals; ++i) out.Put(static_cast<std::uint8_t>('0' + r.At(r.point + i)));
  }
}

bool IsDigit(std::uint8_t ch) {
  return ch >= '0' && ch <= '9';
}

}  // namespace

ShortText NumberToText(double x, int width, int decimals) {
  decimals = std::clamp(decimals, 0, kMaxDecimals);
  NumberBuffer number;
  WriteFixed(number, x, decimals);
  ShortText t = Spaces(std::min(width, kMaxNumberText) - number.Length());
  for (int i = 0; i < number.Length() && t.Length() < kMaxNumberText; ++i) t.Append(number[i]);
  return t;
}

ShortText NumberToTrimmedText(double x, int width, int decimals) {
  return TrimLeft(NumberToText(x, width, decimals));
}

double TextToReal(ShortText s) {
  s = TrimLeft(TrimRight(s));
  const int n = s.Length();
  int i = 0;
  bool negative = false;
  if (i < n && (s.AtIndex(i) == '+' || s.AtIndex(i) == '-')) negative = s.AtIndex(i++) == '-';
  const int mantissa_start = i;

  int digits = 0;
  bool nonzero = false;
  bool point = false;
  for (; i < n; ++i) {
    if (IsDigit(s.AtIndex(i))) {
      ++digits;
      nonzero = nonzero || s.AtIndex(i) != '0';
    } else if (s.AtIndex(i) == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0) return 0;

  if (i < n && (s.AtIndex(i) == 'E' || s.AtIndex(i) == 'e')) {
    ++i;
    if (i < n && (s.AtIndex(i) == '+' || s.AtIndex(i) == '-')) ++i;
    if (i >= n || !IsDigit(s.AtIndex(i))) return 0;
    while (i < n && IsDigit(s.AtIndex(i))) ++i;
  }
  if (i != n) return 0;
  if (!nonzero) return negative ? -0.0 : 0.0;

  // The text is in the C library's grammar now, so strtod_l in the "C" locale (a point, whatever
  // the user's locale) rounds it correctly. (Not std::from_chars: for doubles it brings in the
  // maths library, some 300 KB of resident memory for this one function.)
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t{});
  char text[ShortText::kMaxLength + 1];
  const auto length = static_cast<std::size_t>(n - mantissa_start);
  std::memcpy(text, s.Data() + mantissa_start, length);
  text[length] = '\0';
  double value = strtod_l(text, nullptr, c_locale);
  // Past the range strtod gives infinity; below it, 0 or the nearest subnormal.
  if (std::isinf(value)) value = std::numeric_limits<double>::max();
  return negative ? -value : value;
}

std::int32_t TruncToInt32(double x) {
  if (std::isnan(x)) return 0;
  if (x >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (x <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(x);
}

std::int32_t TextToInteger(ShortText s) {
  return TruncToInt32(TextToReal(s));
}

double MinReal(double a, double b) {
  return b >= a ? a : b;
}
double MaxReal(double a, double b) {
  return a >= b ? a : b;
}
std::int32_t MinTrunc(double a, double b) {
  return TruncToInt32(MinReal(a, b));
}
std::int32_t MaxTrunc(double a, double b) {
  return TruncToInt32(MaxReal(a, b));
}

std::int32_t RoundHalfEven(double x) {
  if (std::isnan(x)) return 0;
  if (x >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (x <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  const double low = std::floor(x);
  const double rest = x - low;
  auto result = static_cast<std::int64_t>(low);
  if (rest > 0.5 || (rest == 0.5 && result % 2 != 0)) ++result;
  return static_cast<std::int32_t>(result);
}

int BitOf(std::uint16_t w, int bit) {
  return bit >= 0 && bit <= 15 ? (w >> bit) & 1 : 0;
}

}  // namespace talmor
