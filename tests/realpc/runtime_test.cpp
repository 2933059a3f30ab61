// The DOS run time's portable parts, on the host: the decimal parser against the C library's
// strtod, the 64-bit division against the compiler's, the rounding against <cmath>, and the
// near heap over an array. The same sources are compiled -m16 for the DOS build.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "decimal_to_double.h"
#include "divide64.h"
#include "near_heap.h"
#include "rounding.h"

namespace {

using dos_runtime::DecimalToDouble;

// Same bits (so -0 differs from 0) and the same end, as strtod reads it.
void ExpectAsStrtod(const std::string& text) {
  // Both parsers report where they stopped. For a text without a number, such as "abc", strtod
  // returns 0 and leaves the end at the start, and the offsets compared below catch a parser that
  // moves on.
  char* strtod_end = nullptr;
  const double want = std::strtod(text.c_str(), &strtod_end);
  const char* end = nullptr;
  const double got = DecimalToDouble(text.c_str(), &end);
  EXPECT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(want))
      << text << ": got " << std::hexfloat << got << ", strtod " << want;
  EXPECT_EQ(end - text.c_str(), strtod_end - text.c_str()) << text;
}

// The cases cover the grammar as well as the rounding. In "12.5e+" the exponent has no digits, so
// the number ends before the e; "0.0e99999" must stay zero in spite of its exponent.
TEST(DecimalToDouble, HardCasesRoundAsStrtod) {
  // 9007199254740993 is 2^53 + 1, halfway between two doubles, and goes down to the even ...992,
  // while ...995 goes up to ...996. The 2.47e-324 texts lie close to half the smallest subnormal:
  // just below it gives 0, just above it gives 4.94e-324. 1.7976931348623158e308 still rounds to
  // the largest double, and ...159e308 to infinity.
  const char* cases[] = {"0",
                         "-0",
                         "0.0e99999",
                         "1",
                         "+1",
                         "  \t-12.5e",
                         "12.5e+",
                         "3.",
                         ".5",
                         "abc",
                         "-",
                         "e5",
                         "0.1",
                         "0.2",
                         "0.3",
                         "1e23",
                         "8.6e-7",
                         "9007199254740993",
                         "9007199254740995",
                         "9007199254740992.000000000000000000000001",
                         "2.2250738585072011e-308",
                         "2.2250738585072012e-308",
                         "2.2250738585072014e-308",
                         "4.9406564584124654e-324",
                         "2.4703282292062327e-324",
                         "2.4703282292062328e-324",
                         "2.4703282292062327208828e-324",
                         "1e-324",
                         "1e-400",
                         "1.7976931348623157e308",
                         "1.7976931348623158e308",
                         "1.797693134862315807937289714053e308",
                         "1.7976931348623159e308",
                         "1e309",
                         "1e99999",
                         "123456789012345678901234567890",
                         "0.000000000000000000000000000000000001234"};
  for (const char* text : cases) ExpectAsStrtod(text);
  // 17 digits and 292 zeros make 309 digits before the point, the same size as
  // 1.7976931348623157e308 but without an exponent to lean on.
  ExpectAsStrtod("17976931348623157" + std::string(292, '0') + ".5");  // the largest, in full
}

// Halfway between two neighbouring doubles a text rounds to the even one; a last digit beyond
// the halfway point, or short of it, decides. The exact halfway points come from long double
// (64 bits of mantissa) printed with all their digits.
TEST(DecimalToDouble, HalfwayPointsRoundAsStrtod) {
  // The seed is fixed, so a failing value comes up again on the next run.
  std::mt19937_64 random(14);
  std::vector<double> values = {1.0,
                                0.1,
                                1e300,
                                1e-300,
                                5e-324,
                                2.2250738585072009e-308,
                                std::numeric_limits<double>::max() / 2};
  for (int i = 0; i < 300; ++i) {
    // The mask clears the sign and the lowest exponent bit. The exponent field is then at most
    // 0x7FE, so neither infinity nor NaN is drawn.
    const std::uint64_t bits = random() & 0x7FEFFFFFFFFFFFFFull;
    double d;
    std::memcpy(&d, &bits, sizeof d);
    values.push_back(d);
  }
  char buffer[1200];
  for (const double d : values) {
    const double next = std::nextafter(d, std::numeric_limits<double>::infinity());
    // The midpoint needs one bit more than a double holds: for 1.0 it is 1 + 2^-53. Widening d
    // before the addition keeps the sum from being rounded to one of the neighbours.
    const long double half = (static_cast<long double>(d) + next) / 2;
    std::snprintf(buffer, sizeof buffer, "%.800Le", half);
    std::string exact = buffer;
    ExpectAsStrtod(exact);
    // The extra digit must go in front of the exponent, so the text is split at the e.
    const std::size_t e = exact.find('e');
    // The 800 digits after the point hold the whole expansion: the last ones are zeros.
    ExpectAsStrtod(exact.substr(0, e) + "1" + exact.substr(e));
    std::string below = exact.substr(0, 40) + exact.substr(e);  // cut: just under halfway
    ExpectAsStrtod(below);
  }
}

// Up to 40 digits, more than the 17 that identify a double, with the point at a random place. When
// point is 0 or equal to digits no point is written, which gives plain integers too.
TEST(DecimalToDouble, RandomTextsRoundAsStrtod) {
  std::mt19937 random(1405);
  for (int i = 0; i < 20000; ++i) {
    std::string text;
    const int digits = 1 + static_cast<int>(random() % 40);
    const int point = static_cast<int>(random() % (digits + 1));
    for (int k = 0; k < digits; ++k) {
      if (k == point && k > 0) text += '.';
      text += static_cast<char>('0' + random() % 10);
    }
    // Exponents run from -350 to 349, past both ends of the range of double, so overflow and
    // underflow are reached. The cast to int comes before the subtraction, which would otherwise
    // wrap in unsigned arithmetic.
    if (random() % 4 != 0) text += "e" + std::to_string(static_cast<int>(random() % 700) - 350);
    ExpectAsStrtod(text);
  }
}

TEST(DecimalToDouble, ManyDigitsRoundAsStrtod) {
  // Past the 800 digits kept: what follows only says whether anything more is there.
  std::string halfway_one_ulp = "9007199254740993";
  ExpectAsStrtod(halfway_one_ulp + std::string(900, '0'));
  ExpectAsStrtod(halfway_one_ulp + std::string(900, '0') + "1");
  // The leading zeros and the exponent cancel out: the 1 stands at 10^-1001, and times 10^1000 the
  // value is 0.1. A parser that counted leading zeros as kept digits would lose the 1.
  ExpectAsStrtod("0." + std::string(1000, '0') + "1e1000");
  std::string long_fraction = "0.";
  // The digits repeat as 0741852963, so non-zero digits go on far beyond the ones kept.
  for (int i = 0; i < 1500; ++i) long_fraction += static_cast<char>('0' + (i * 7) % 10);
  ExpectAsStrtod(long_fraction);
}

// Every value is divided by every non-zero one. The fixed values sit around the 32-bit word
// boundary and the sign bit, where a division built from smaller words has its carries and
// borrows.
TEST(Divide64, AgreesWithTheCompiler) {
  std::vector<std::uint64_t> values = {1,
                                       2,
                                       3,
                                       7,
                                       10,
                                       0xFFFFFFFFull,
                                       0x100000000ull,
                                       0x100000001ull,
                                       0x123456789ull,
                                       0x7FFFFFFFFFFFFFFFull,
                                       0x8000000000000000ull,
                                       0xFFFFFFFFFFFFFFFFull,
                                       0xFFFFFFFF00000000ull};
  std::mt19937_64 random(64);
  // Shifting by 0 to 63 bits gives numbers of all widths, not mainly 64-bit ones. A long shift can
  // leave 0, hence the test for a zero divisor below.
  for (int i = 0; i < 200; ++i) values.push_back(random() >> (random() % 64));
  for (const std::uint64_t n : values) {
    for (const std::uint64_t d : values) {
      if (d == 0) continue;
      std::uint64_t r = 0;
      const std::uint64_t q = dos_runtime::DivideUnsigned64(n, d, r);
      ASSERT_EQ(q, n / d) << n << " / " << d;
      ASSERT_EQ(r, n % d) << n << " % " << d;
      // The same bits read as signed: 0xFFFFFFFFFFFFFFFF becomes -1 and 0x8000000000000000 the
      // smallest value, so negative operands need no list of their own.
      const auto sn = static_cast<std::int64_t>(n);
      const auto sd = static_cast<std::int64_t>(d);
      // The quotient would be 2^63, which int64_t cannot hold, and the host's own division below
      // would be undefined.
      if (sn == std::numeric_limits<std::int64_t>::min() && sd == -1) continue;  // overflows
      std::int64_t sr = 0;
      const std::int64_t sq = dos_runtime::DivideSigned64(sn, sd, sr);
      ASSERT_EQ(sq, sn / sd) << sn << " / " << sd;
      // C++ cuts the quotient towards zero and gives the remainder the sign of the dividend: -1 /
      // 2 is 0 with remainder -1.
      ASSERT_EQ(sr, sn % sd) << sn << " % " << sd;
    }
  }
}

TEST(Rounding, AgreesWithCmath) {
  // 0.49999999999999994 is the largest double below 0.5; adding 0.5 to it already rounds to 1.
  // 4503599627370495.5 is 2^52 - 0.5, the last place where a double has a fraction; from 2^52 on
  // every value is whole and must come back unchanged.
  std::vector<double> values = {0.0,
                                -0.0,
                                0.5,
                                -0.5,
                                1.0,
                                -1.0,
                                1.5,
                                -1.5,
                                2.5,
                                0.49999999999999994,
                                4503599627370495.5,
                                -4503599627370495.5,
                                4503599627370496.0,
                                9007199254740993.0,
                                5e-324,
                                -5e-324,
                                1e300,
                                -1e300,
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity()};
  std::mt19937_64 random(3);
  std::uniform_real_distribution<double> spread(-1e6, 1e6);
  for (int i = 0; i < 2000; ++i) values.push_back(spread(random));
  // == takes -0 and 0 for equal, but Trunc(-0.5) must give -0 as <cmath> does, so the bits are
  // compared.
  auto same = [](double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
  };
  for (const double x : values) {
    EXPECT_TRUE(same(dos_runtime::Trunc(x), std::trunc(x))) << x;
    EXPECT_TRUE(same(dos_runtime::Floor(x), std::floor(x))) << x;
    EXPECT_TRUE(same(dos_runtime::Ceil(x), std::ceil(x))) << x;
    EXPECT_TRUE(same(dos_runtime::Fabs(x), std::fabs(x))) << x;
  }
  // NaN has many bit patterns, so these checks ask for a NaN and not for particular bits.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(std::isnan(dos_runtime::Trunc(nan)));
  EXPECT_TRUE(std::isnan(dos_runtime::Floor(nan)));
  EXPECT_TRUE(std::isnan(dos_runtime::Ceil(nan)));
}

// A random mix of allocations and frees: blocks stay inside the heap, aligned, and apart (each
// keeps the bytes written into it); freeing everything leaves one block of the whole heap.
TEST(NearHeap, BlocksStayApartAndMergeWhenFreed) {
  alignas(16) static char arena[20000];
  dos_runtime::StartHeap(arena, arena + sizeof arena);
  // The free figure taken before any allocation is the reference for the end of the test. One
  // block of this size must be obtainable, so it counts usable bytes.
  const std::size_t whole = dos_runtime::HeapFreeBytes();
  ASSERT_EQ(dos_runtime::HeapLargestBlock(), whole);

  // The test's own record of a block in use: where it is, how many bytes were asked for, and the
  // byte it was filled with.
  struct Live {
    unsigned char* p;
    std::size_t size;
    unsigned char fill;
  };
  std::vector<Live> live;
  std::mt19937 random(48);
  int failed_allocations = 0;
  for (int step = 0; step < 20000; ++step) {
    // Three steps in five allocate, so the heap tends to fill up; with nothing live there is
    // nothing to free, and the step allocates.
    if (live.empty() || random() % 5 < 3) {
      // One request in eight may be as large as 2999 bytes and the others stay under 64, zero
      // included. The mix of sizes leaves gaps that have to be merged.
      const std::size_t size = random() % 8 == 0 ? random() % 3000 : random() % 64;
      auto* p = static_cast<unsigned char*>(dos_runtime::Allocate(size));
      if (p == nullptr) {
        ++failed_allocations;
        // A refusal is right only when no free block could hold the request, with less than a word
        // allowed for rounding. On a 64-bit host, a refused 100 bytes means the largest block is
        // under 108.
        EXPECT_LT(dos_runtime::HeapLargestBlock(), size + sizeof(std::size_t)) << size;
        continue;
      }
      ASSERT_GE(p, reinterpret_cast<unsigned char*>(arena));
      ASSERT_LE(p + size, reinterpret_cast<unsigned char*>(arena) + sizeof arena);
      ASSERT_EQ(reinterpret_cast<std::uintptr_t>(p) % sizeof(std::size_t), 0u);
      const auto fill = static_cast<unsigned char>(random());
      std::memset(p, fill, size);
      live.push_back({p, size, fill});
    } else {
      const std::size_t i = random() % live.size();
      const Live block = live[i];
      // The bytes are checked when the block is freed, after whatever later allocations wrote. An
      // overlapping block with another fill would show here.
      ASSERT_TRUE(std::all_of(block.p, block.p + block.size,
                              [&](unsigned char b) { return b == block.fill; }))
          << "a block of " << block.size << " bytes was overwritten";
      dos_runtime::Release(block.p);
      live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  // Without a single refusal the check on the largest block would never have run, and the test
  // would say less than it seems to.
  EXPECT_GT(failed_allocations, 0) << "the workload never filled the heap";
  for (const Live& block : live) dos_runtime::Release(block.p);
  // With everything released, equal totals show that no bytes were lost, and an equal largest
  // block shows that the neighbours were joined.
  EXPECT_EQ(dos_runtime::HeapFreeBytes(), whole);
  EXPECT_EQ(dos_runtime::HeapLargestBlock(), whole);
  EXPECT_EQ(dos_runtime::Allocate(whole + 1), nullptr);
  void* all = dos_runtime::Allocate(whole);
  EXPECT_NE(all, nullptr);
  EXPECT_EQ(dos_runtime::Allocate(0), nullptr);  // nothing left, not even a header
  dos_runtime::Release(all);
  // Releasing null must leave the heap as it is; the last check covers this and the release of the
  // full block together.
  dos_runtime::Release(nullptr);
  EXPECT_EQ(dos_runtime::HeapLargestBlock(), whole);
}

}  // namespace
