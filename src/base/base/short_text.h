// ShortText: the toolkit's text value, 0..255 bytes of code page 437 with their length, held
// inline (no heap). Results that would pass 255 bytes are cut, never an error. Positions given
// to the 1-based helpers (At, Sub, Find, Insert, Delete) count from 1, like the rest of the
// toolkit; operator[] is the plain 0-based byte access.
//
// Literals are written in UTF-8 and converted at compile time: "hors mémoire : "_t is the CP437
// byte string; a character that code page 437 lacks does not compile.
#pragma once

#include <algorithm>
#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/cp437.h"

namespace talmor {

class ShortText {
 public:
  static constexpr int kMaxLength = 255;

  constexpr ShortText() = default;
  // Making a text never fails (nor allocates), so constants of it are safe to build before main.
  constexpr ShortText(const std::uint8_t* bytes, int count) noexcept { Append(bytes, count); }

  // Raw CP437 bytes (no conversion), cut at 255.
  static constexpr ShortText FromBytes(std::string_view bytes) noexcept {
    ShortText t;
    for (char c : bytes) t.Append(static_cast<std::uint8_t>(c));
    return t;
  }
  // A text of one character.
  static constexpr ShortText Of(std::uint8_t ch) noexcept {
    ShortText t;
    t.Append(ch);
    return t;
  }
  // UTF-8 at run time: characters that code page 437 lacks become '?'.
  static ShortText FromUtf8(std::string_view utf8) noexcept {
    ShortText t;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
      const int code = cp437::FromUnicode(cp437::DecodeUtf8(utf8, pos));
      t.Append(static_cast<std::uint8_t>(code < 0 ? '?' : code));
    }
    return t;
  }

  constexpr int Length() const { return length_; }
  constexpr bool Empty() const { return length_ == 0; }
  constexpr const std::uint8_t* Data() const { return bytes_.data(); }
  constexpr std::uint8_t* Data() { return bytes_.data(); }

  // Two ways to reach a character. Positions count from 1, as everywhere in this class (Sub,
  // Find, Delete, Insert): AtPosition gives 0 outside the text. Indexes count from 0, as in the
  // byte array: AtIndex is unchecked, for loops over 0..Length() - 1.
  constexpr std::uint8_t AtPosition(int position) const {
    return position >= 1 && position <= length_ ? bytes_[static_cast<std::size_t>(position - 1)]
                                                : 0;
  }
  constexpr std::uint8_t AtIndex(int index) const {
    return bytes_[static_cast<std::size_t>(index)];
  }
  constexpr std::uint8_t& AtIndex(int index) { return bytes_[static_cast<std::size_t>(index)]; }

  // Sets the length (clamped to 0..255); bytes uncovered at the end are zero.
  constexpr void SetLength(int n) {
    n = std::clamp(n, 0, kMaxLength);
    for (int i = length_; i < n; ++i) bytes_[static_cast<std::size_t>(i)] = 0;
    length_ = static_cast<std::uint8_t>(n);
  }

  constexpr ShortText& Append(std::uint8_t ch) {
    if (length_ < kMaxLength) bytes_[length_++] = ch;
    return *this;
  }
  constexpr ShortText& Append(const std::uint8_t* bytes, int count) {
    const int n = std::min(count, kMaxLength - static_cast<int>(length_));
    if (n <= 0) return *this;
    std::copy_n(bytes, n, bytes_.data() + length_);
    length_ = static_cast<std::uint8_t>(length_ + n);
    return *this;
  }
  constexpr ShortText& Append(const ShortText& other) {
    return Append(other.Data(), other.Length());
  }
  constexpr ShortText& operator+=(const ShortText& other) { return Append(other); }
  constexpr ShortText& operator+=(std::uint8_t ch) { return Append(ch); }

  friend constexpr ShortText operator+(ShortText a, const ShortText& b) { return a.Append(b); }
  friend constexpr ShortText operator+(ShortText a, std::uint8_t ch) { return a.Append(ch); }

  // count characters from a 1-based position; a position below 1 counts from 1, past the end
  // gives the empty text, and the count is cut at the end.
  constexpr ShortText Sub(int position, int count) const {
    if (position < 1) position = 1;
    if (position > length_) return ShortText();
    return ShortText(bytes_.data() + position - 1, std::min(count, length_ - position + 1));
  }

  // 1-based position of the first occurrence of needle at or after from, 0 when absent. The empty
  // needle is never found.
  constexpr int Find(const ShortText& needle, int from = 1) const {
    if (needle.Empty()) return 0;
    const std::uint8_t first = needle.AtIndex(0);
    const int last_start = length_ - needle.length_ + 1;
    // Only where the first character is found can the needle start.
    for (int start = Find(first, from); start > 0 && start <= last_start;
         start = Find(first, start + 1)) {
      int j = 1;
      while (j < needle.length_ && AtIndex(start - 1 + j) == needle.AtIndex(j)) ++j;
      if (j == needle.length_) return start;
    }
    return 0;
  }
  constexpr int Find(std::uint8_t ch, int from = 1) const {
    const int start = std::max(from, 1);
    if (start > length_) return 0;
    if (!std::is_constant_evaluated()) {
      const int count = length_ - start + 1;
      const void* at = std::memchr(bytes_.data() + start - 1, ch, static_cast<std::size_t>(count));
      return at == nullptr
                 ? 0
                 : static_cast<int>(static_cast<const std::uint8_t*>(at) - bytes_.data()) + 1;
    }
    for (int i = start; i <= length_; ++i)
      if (bytes_[static_cast<std::size_t>(i - 1)] == ch) return i;
    return 0;
  }

  // Removes count characters from a 1-based position (nothing when the position is outside).
  constexpr void Delete(int position, int count) {
    if (position < 1 || position > length_ || count <= 0) return;
    *this = Sub(1, position - 1) + Sub(position + count, kMaxLength);
  }
  // Inserts a text before a 1-based position (1..length + 1; past the end appends), cut at 255.
  constexpr void Insert(const ShortText& text, int position) {
    position = std::clamp(position, 1, length_ + 1);
    *this = Sub(1, position - 1) + text + Sub(position, kMaxLength);
  }

  std::string_view View() const { return {reinterpret_cast<const char*>(bytes_.data()), length_}; }
  std::string Bytes() const { return std::string(View()); }
  // The glyphs as UTF-8, as the screen shows them (for messages, dumps and test output).
  std::string ToUtf8() const {
    std::string out;
    for (int i = 0; i < length_; ++i) cp437::AppendUtf8(out, cp437::kGlyphs[bytes_[i]]);
    return out;
  }

  friend constexpr bool operator==(const ShortText& a, const ShortText& b) {
    if (a.length_ != b.length_) return false;
    for (int i = 0; i < a.length_; ++i)
      if (a.AtIndex(i) != b.AtIndex(i)) return false;
    return true;
  }
  friend constexpr std::strong_ordering operator<=>(const ShortText& a, const ShortText& b) {
    const int common = std::min(a.length_, b.length_);
    for (int i = 0; i < common; ++i)
      if (a.AtIndex(i) != b.AtIndex(i)) return a.AtIndex(i) <=> b.AtIndex(i);
    return a.length_ <=> b.length_;
  }

 private:
  std::uint8_t length_ = 0;
  std::array<std::uint8_t, kMaxLength> bytes_{};
};

namespace detail {
template <std::size_t N>
struct Utf8Literal {
  char chars[N];
  consteval Utf8Literal(const char (&text)[N]) noexcept {  // NOLINT(google-explicit-constructor)
    for (std::size_t i = 0; i < N; ++i) chars[i] = text[i];
  }
};
void CharacterNotInCodePage437();  // never defined: calling it in a constant expression fails
void LiteralLongerThan255();
}  // namespace detail

namespace literals {
// "é"_t: a UTF-8 literal turned into CP437 at compile time.
template <detail::Utf8Literal L>
consteval ShortText operator""_t() noexcept {
  ShortText t;
  const std::string_view utf8(L.chars, sizeof(L.chars) - 1);
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const int code = cp437::FromUnicode(cp437::DecodeUtf8(utf8, pos));
    if (code < 0) detail::CharacterNotInCodePage437();
    if (t.Length() == ShortText::kMaxLength) detail::LiteralLongerThan255();
    t.Append(static_cast<std::uint8_t>(code));
  }
  return t;
}
}  // namespace literals

using namespace literals;  // NOLINT(google-build-using-namespace): the literal is used everywhere

}  // namespace talmor
