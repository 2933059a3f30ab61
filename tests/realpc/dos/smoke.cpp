// The run time's smoke test, run in DOSBox (tests/realpc/run_dosbox.sh): output through
// int 21h, static constructors, the near heap, the C++ library's containers, the 64-bit
// division helpers and the toolkit's number conversions. The expected values are what the host
// build gives. Prints one line per failure and "smoke passed"; exits 42 when all pass, 1 if not.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/dos_runtime.h"
#include "runtime/near_heap.h"
#include "text/numbers.h"

namespace {

using talmor::ShortText;

int g_failures = 0;

void Say(const std::string& line) {
  dos_runtime::WriteText((line + "\r\n").c_str());
}

void Check(bool ok, const std::string& what) {
  if (ok) return;
  ++g_failures;
  Say("FAIL " + what);
}

std::string Hex(std::uint64_t v) {
  std::string s = "0x";
  for (int shift = 60; shift >= 0; shift -= 4) s += "0123456789abcdef"[(v >> shift) & 15];
  return s;
}

std::string Text(const ShortText& t) {
  return std::string(reinterpret_cast<const char*>(t.Data()), static_cast<std::size_t>(t.Length()));
}

// Set by a constructor that runs before main: a value the compiler cannot fold.
volatile int g_seed = 1234;
[[gnu::noinline]] int FromSeed() {
  return g_seed * 2;
}
int g_from_constructor = FromSeed();

void StaticConstructors() {
  Check(g_from_constructor == 2468,
        "static constructor: got " + std::to_string(g_from_constructor) + ", want 2468");
}

void NearHeap() {
  // Each figure is read before its message is made: the message takes heap too.
  const std::size_t free_at_start = dos_runtime::HeapFreeBytes();
  const std::size_t largest_at_start = dos_runtime::HeapLargestBlock();
  Check(free_at_start == largest_at_start, "heap: free bytes not in one block");
  Check(free_at_start > 8000, "heap: only " + std::to_string(free_at_start) + " bytes");

  // Blocks of many sizes, each filled with its own byte; every other one freed and the holes
  // filled again: no block may overlap another.
  constexpr int kBlocks = 60;
  std::vector<unsigned char*> blocks(kBlocks);
  std::vector<int> sizes(kBlocks);
  for (int i = 0; i < kBlocks; ++i) {
    sizes[i] = 1 + (i * 37) % 300;
    blocks[i] = new unsigned char[sizes[i]];
    std::fill(blocks[i], blocks[i] + sizes[i], static_cast<unsigned char>(i));
  }
  for (int i = 0; i < kBlocks; i += 2) delete[] blocks[i];
  for (int i = 0; i < kBlocks; i += 2) {
    sizes[i] = 1 + (i * 53) % 200;
    blocks[i] = new unsigned char[sizes[i]];
    std::fill(blocks[i], blocks[i] + sizes[i], static_cast<unsigned char>(i));
  }
  for (int i = 0; i < kBlocks; ++i) {
    const bool intact =
        std::all_of(blocks[i], blocks[i] + sizes[i], [i](unsigned char b) { return b == i; });
    Check(intact, "heap: block " + std::to_string(i) + " overwritten");
  }
  // Freed in an order that leaves holes on both sides of later frees.
  for (int i = kBlocks - 1; i >= 0; i -= 3) delete[] blocks[i];
  for (int i = 0; i < kBlocks; ++i) {
    if ((kBlocks - 1 - i) % 3 != 0) delete[] blocks[i];
  }
  // (shrink_to_fit does nothing without exceptions)
  std::vector<unsigned char*>().swap(blocks);
  std::vector<int>().swap(sizes);
  // Freed neighbours merge: everything is one block again.
  const std::size_t largest_at_end = dos_runtime::HeapLargestBlock();
  Check(largest_at_end == free_at_start, "heap: largest block " + std::to_string(largest_at_end) +
                                             " after freeing all, want " +
                                             std::to_string(free_at_start));
  Check(std::malloc(70000) == nullptr, "heap: a block larger than the segment");
  void* all = std::malloc(free_at_start);
  const bool got_all = all != nullptr;
  std::free(all);
  Check(got_all, "heap: the whole free space in one block");
}

// The start-up gave back the memory past the data segment: DOS can hand out blocks (int 21h
// AH=48h, asked for 1 MB, answers with the largest free block in BX).
void DosMemoryGivenBack() {
  std::uint16_t ax = 0x4800;
  std::uint16_t bx = 0xFFFF;
  asm volatile("int $0x21" : "+a"(ax), "+b"(bx) : : "cc", "memory");
  const std::uint32_t free_bytes = std::uint32_t{bx} * 16;
  Check(free_bytes >= 256 * 1024, "DOS memory: largest free block " + std::to_string(free_bytes));
}

void Containers() {
  // i * 7919 mod 3001 (a prime) for i below 3000: every value 0..3000 but the one for i = 3000,
  // 1084.
  std::vector<std::int32_t> v;
  for (int i = 0; i < 3000; ++i) v.push_back((i * 7919) % 3001);
  std::sort(v.begin(), v.end());
  std::int32_t sum = 0;
  for (std::int32_t x : v) sum += x;
  Check(std::is_sorted(v.begin(), v.end()) && v.front() == 0 && v.back() == 3000 &&
            sum == 3000 * 3001 / 2 - 1084,
        "vector: sum " + std::to_string(sum));
  std::string s = "n=" + std::to_string(-40961) + ";" + std::to_string(4000000000u);
  Check(s == "n=-40961;4000000000", "string: " + s);
}

struct SignedCase {
  std::int64_t n, d, q, r;
};
struct UnsignedCase {
  std::uint64_t n, d, q, r;
};

void Division() {
  static const SignedCase kSigned[] = {
      {1311768467463790320LL, 74565LL, 17592281465349LL, 42135LL},
      {-1311768467463790320LL, 3LL, -437256155821263440LL, 0LL},
      {1000000000000LL, -1000000007LL, -999LL, 999993007LL},
      {-7LL, 2LL, -3LL, -1LL},
      {7LL, -2LL, -3LL, 1LL},
      {9223372036854775807LL, 4294967297LL, 2147483647LL, 2147483648LL},
      {INT64_MIN, 2147483647LL, -4294967298LL, -2LL},
      {99999999999LL, -99999999999LL, -1LL, 0LL},
  };
  static const UnsignedCase kUnsigned[] = {
      {0xffffffffffffffffull, 0xffffffffull, 0x100000001ull, 0x0ull},
      {0xffffffffffffffffull, 0x100000000ull, 0xffffffffull, 0xffffffffull},
      {0x8000000000000000ull, 0xffffffffffffffffull, 0x0ull, 0x8000000000000000ull},
      {0x2bdc545d6b4b87ull, 0xaull, 0x462d53c8abac0ull, 0x7ull},
      {0x1234567800000000ull, 0x12345679ull, 0xfffffff1ull, 0x11111117ull},
  };
  // volatile: the divisions happen at run time, through the helpers.
  for (const auto& c : kSigned) {
    volatile std::int64_t n = c.n;
    volatile std::int64_t d = c.d;
    const std::int64_t q = n / d;
    const std::int64_t r = n % d;
    Check(q == c.q && r == c.r,
          "signed " + Hex(c.n) + " / " + Hex(c.d) + " gave " + Hex(q) + " rest " + Hex(r));
  }
  for (const auto& c : kUnsigned) {
    volatile std::uint64_t n = c.n;
    volatile std::uint64_t d = c.d;
    const std::uint64_t q = n / d;
    const std::uint64_t r = n % d;
    Check(q == c.q && r == c.r,
          "unsigned " + Hex(c.n) + " / " + Hex(c.d) + " gave " + Hex(q) + " rest " + Hex(r));
  }
}

void NumberTexts() {
  struct Parse {
    const char* text;
    std::uint64_t bits;
  };
  static const Parse kParses[] = {
      {"0.1", 0x3fb999999999999aull},
      {"2.2250738585072011e-308", 0x000fffffffffffffull},
      {"2.2250738585072014e-308", 0x0010000000000000ull},
      {"4.9406564584124654e-324", 0x0000000000000001ull},
      {"2.4703282292062328e-324", 0x0000000000000001ull},
      {"2.4703282292062327e-324", 0x0000000000000000ull},
      {"1.7976931348623157e308", 0x7fefffffffffffffull},
      {"1.7976931348623158e308", 0x7fefffffffffffffull},
      {"9007199254740993", 0x4340000000000000ull},
      {"9007199254740995", 0x4340000000000002ull},
      {"123456789012345678901234567890", 0x45f8ee90ff6c373eull},
      {"0.000001", 0x3eb0c6f7a0b5ed8dull},
      {"1e23", 0x44b52d02c7e14af6ull},
      {"-8.6e-7", 0xbeacdb57fff13c6eull},
      {"3.141592653589793238462643383279502884197169399375105820974944592307816406286",
       0x400921fb54442d18ull},
      {"1e400", 0x7fefffffffffffffull},
      {"1e-400", 0x0000000000000000ull},
      {"  42  ", 0x4045000000000000ull},
      {"12.5e", 0x0000000000000000ull},
  };
  for (const auto& c : kParses) {
    const double v = talmor::TextToReal(ShortText::FromBytes(c.text));
    const auto bits = std::bit_cast<std::uint64_t>(v);
    Check(bits == c.bits,
          std::string("TextToReal(") + c.text + ") gave " + Hex(bits) + ", want " + Hex(c.bits));
  }
  struct Print {
    const char* text;
    int width, decimals;
    const char* want;
  };
  static const Print kPrints[] = {
      {"0.1", 0, 18, "0.100000000000000006"},
      {"2.5", 0, 0, "3"},
      {"-2.5", 6, 0, "    -3"},
      {"123.456", 10, 3, "   123.456"},
      {"1e21", 0, 2, "1000000000000000000000.00"},
      {"0.000125", 0, 4, "0.0001"},
      {"-0.004", 0, 2, "-0.00"},
      {"9.995", 0, 2, "9.99"},
      {"1.7976931348623157e308", 0, 0,
       "17976931348623157100000000000000000000000000000000000000000000000000000000000000"},
  };
  for (const auto& c : kPrints) {
    const std::string got = Text(talmor::NumberToText(
        talmor::TextToReal(ShortText::FromBytes(c.text)), c.width, c.decimals));
    Check(got == c.want, std::string("NumberToText(") + c.text + ") gave \"" + got + "\"");
  }
  // floor, through the toolkit's rounding.
  Check(talmor::RoundHalfEven(2.5) == 2 && talmor::RoundHalfEven(-2.5) == -2 &&
            talmor::RoundHalfEven(3.5) == 4 && talmor::RoundHalfEven(-0.75) == -1,
        "RoundHalfEven");
}

}  // namespace

int main() {
  Say("smoke: run time of the DOS build");
  StaticConstructors();
  NearHeap();
  DosMemoryGivenBack();
  Containers();
  Division();
  NumberTexts();
  if (g_failures != 0) {
    Say(std::to_string(g_failures) + " failed");
    return 1;
  }
  Say("smoke passed");
  return 42;
}
