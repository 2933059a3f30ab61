#include "decimal_to_double.h"

#include <bit>
#include <cstdint>

namespace dos_runtime {

namespace {

// A non-negative integer of up to 4096 bits, least significant word first. Wide enough for the
// largest case: 801 significant digits over 10^1126, shifted for 55 quotient bits.
class BigNumber {
 public:
  static constexpr int kWords = 128;

  explicit BigNumber(std::uint32_t value = 0) {
    if (value != 0) words_[used_++] = value;
  }

  // this = this * factor + addend.
  void MultiplyAdd(std::uint32_t factor, std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (int i = 0; i < used_; ++i) {
      const std::uint64_t t = static_cast<std::uint64_t>(words_[i]) * factor + carry;
      words_[i] = static_cast<std::uint32_t>(t);
      carry = t >> 32;
    }
    if (carry != 0 && used_ < kWords) words_[used_++] = static_cast<std::uint32_t>(carry);
  }

  void MultiplyByPowerOfTen(int exponent) {
    for (; exponent >= 9; exponent -= 9) MultiplyAdd(1000000000u, 0);
    std::uint32_t rest = 1;
    for (; exponent > 0; --exponent) rest *= 10;
    if (rest != 1) MultiplyAdd(rest, 0);
  }

  void ShiftLeft(int bits) {
    if (used_ == 0 || bits == 0) return;
    const int words = bits / 32;
    const int rest = bits % 32;
    int top = used_ + words;
    if (top >= kWords) top = kWords - 1;
    words_[top] = 0;
    for (int i = top - 1; i >= words; --i) {
      const std::uint32_t w = words_[i - words];
      if (rest != 0) words_[i + 1] |= w >> (32 - rest);
      words_[i] = w << rest;
    }
    for (int i = 0; i < words; ++i) words_[i] = 0;
    used_ = top + 1;
    Trim();
  }

  void ShiftRightOne() {
    for (int i = 0; i < used_; ++i) {
      words_[i] >>= 1;
      if (i + 1 < used_) words_[i] |= words_[i + 1] << 31;
    }
    Trim();
  }

  int BitLength() const {
    if (used_ == 0) return 0;
    return used_ * 32 - std::countl_zero(words_[used_ - 1]);
  }

  bool IsZero() const { return used_ == 0; }

  bool AtLeast(const BigNumber& other) const {
    if (used_ != other.used_) return used_ > other.used_;
    for (int i = used_ - 1; i >= 0; --i) {
      if (words_[i] != other.words_[i]) return words_[i] > other.words_[i];
    }
    return true;
  }

  // this -= other, where this >= other.
  void Subtract(const BigNumber& other) {
    std::uint32_t borrow = 0;
    for (int i = 0; i < used_; ++i) {
      const std::uint32_t b = i < other.used_ ? other.words_[i] : 0;
      const std::uint64_t t = static_cast<std::uint64_t>(words_[i]) - b - borrow;
      words_[i] = static_cast<std::uint32_t>(t);
      borrow = static_cast<std::uint32_t>(t >> 63);
    }
    Trim();
  }

 private:
  void Trim() {
    while (used_ > 0 && words_[used_ - 1] == 0) --used_;
  }

  std::uint32_t words_[kWords] = {};
  int used_ = 0;
};

constexpr int kMaxDigits = 800;  // a midpoint between two doubles has at most 767 digits
constexpr std::uint64_t kHidden = std::uint64_t{1} << 52;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The significant digits of a number (no leading zeros) and the power of ten they are scaled
// by: value = digits x 10^exponent.
struct DecimalDigits {
  char digit[kMaxDigits + 1];
  int count = 0;
  int exponent = 0;
};

// The nearest double to digits x 10^exponent, for count > 0 and no trailing zero digit.
double Nearest(const DecimalDigits& d) {
  const int magnitude = d.count + d.exponent;  // 10^(magnitude-1) <= value < 10^magnitude
  if (magnitude > 310) return __builtin_huge_val();
  if (magnitude < -325) return 0.0;  // below half the smallest subnormal

  BigNumber num;
  for (int i = 0; i < d.count; ++i)
    num.MultiplyAdd(10, static_cast<std::uint32_t>(d.digit[i] - '0'));
  BigNumber den(1);
  if (d.exponent >= 0) {
    num.MultiplyByPowerOfTen(d.exponent);
  } else {
    den.MultiplyByPowerOfTen(-d.exponent);
  }

  // value lies in [2^e2, 2^(e2+2)). The result is q x 2^scale with q of 53 bits (fewer below
  // the normal range, where the scale stays at that of the smallest subnormal).
  const int e2 = num.BitLength() - den.BitLength() - 1;
  int scale = e2 - 52 < -1074 ? -1074 : e2 - 52;
  // One quotient bit more than kept, for rounding: q2 = floor(value / 2^(scale-1)).
  if (scale - 1 < 0) {
    num.ShiftLeft(1 - scale);
  } else {
    den.ShiftLeft(scale - 1);
  }
  constexpr int kQuotientBits = 55;  // q2 < 2^55 by the choice of scale
  den.ShiftLeft(kQuotientBits - 1);
  std::uint64_t q2 = 0;
  for (int i = 0; i < kQuotientBits; ++i) {
    q2 <<= 1;
    if (num.AtLeast(den)) {
      num.Subtract(den);
      q2 |= 1;
    }
    den.ShiftRightOne();
  }
  bool sticky = !num.IsZero();
  if (q2 >= (std::uint64_t{1} << 54)) {  // the value had its top bit one place higher
    sticky = sticky || (q2 & 1) != 0;
    q2 >>= 1;
    ++scale;
  }
  const bool half = (q2 & 1) != 0;
  std::uint64_t q = q2 >> 1;
  if (half && (sticky || (q & 1) != 0)) ++q;
  if (q == 2 * kHidden) {
    q = kHidden;
    ++scale;
  }
  if (scale > 1023 - 52) return __builtin_huge_val();
  if (q < kHidden) return std::bit_cast<double>(q);  // subnormal: the stored bits are q
  const int biased = scale + 1075;
  return std::bit_cast<double>((static_cast<std::uint64_t>(biased) << 52) | (q - kHidden));
}

}  // namespace

double DecimalToDouble(const char* text, const char** end) {
  const char* p = text;
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';

  DecimalDigits d;
  bool any_digit = false;
  bool dropped_nonzero = false;
  bool point = false;
  for (;; ++p) {
    if (*p == '.' && !point) {
      point = true;
      continue;
    }
    if (!IsDigit(*p)) break;
    any_digit = true;
    if (d.count == 0 && *p == '0') {
      if (point) --d.exponent;  // a leading zero after the point
      continue;
    }
    if (d.count < kMaxDigits) {
      d.digit[d.count++] = *p;
      if (point) --d.exponent;
    } else {
      // Past the digits that can matter: remembered only as "something more".
      dropped_nonzero = dropped_nonzero || *p != '0';
      if (!point) ++d.exponent;
    }
  }
  if (!any_digit) {
    if (end != nullptr) *end = text;
    return 0.0;
  }
  if (*p == 'e' || *p == 'E') {
    const char* q = p + 1;
    bool exponent_negative = false;
    if (*q == '+' || *q == '-') exponent_negative = *q++ == '-';
    if (IsDigit(*q)) {
      int exponent = 0;
      for (; IsDigit(*q); ++q) {
        if (exponent < 100000) exponent = exponent * 10 + (*q - '0');
      }
      d.exponent += exponent_negative ? -exponent : exponent;
      p = q;
    }
  }
  if (end != nullptr) *end = p;

  if (dropped_nonzero) {
    // A digit 1 after the kept ones rounds as the dropped digits do: no halfway point lies
    // between them.
    d.digit[d.count++] = '1';
    --d.exponent;
  }
  while (d.count > 0 && d.digit[d.count - 1] == '0') {
    --d.count;
    ++d.exponent;
  }
  const double value = d.count == 0 ? 0.0 : Nearest(d);
  return negative ? -value : value;
}

}  // namespace dos_runtime
