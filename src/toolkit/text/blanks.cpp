/*
 * Trims, pads and aligns texts by counting the run of one character at an end, then cutting or
 * adding that many. Each function works on its own copy and returns it, so the caller's text stays
 * as it was. AtIndex counts from 0 but Sub from 1, hence the + 1 wherever a leading run is
 * skipped.
 */
#include "text/blanks.h"

#include <algorithm>

namespace talmor {

namespace {
constexpr std::uint8_t kSpace = ' ';

// Number of characters of ch at the end (start) of s.
int TrailingRun(const ShortText& s, std::uint8_t ch) {
  int n = 0;
  while (n < s.Length() && s.AtIndex(s.Length() - 1 - n) == ch) ++n;
  return n;
}
int LeadingRun(const ShortText& s, std::uint8_t ch) {
  int n = 0;
  while (n < s.Length() && s.AtIndex(n) == ch) ++n;
  return n;
}
}  // namespace

ShortText RepeatChar(int count, std::uint8_t ch) {
  ShortText t;
  // A negative count ends up as an empty text, so callers can pass a plain difference such as
  // width minus length without testing it first.
  count = std::clamp(count, 0, ShortText::kMaxLength);
  for (int i = 0; i < count; ++i) t.Append(ch);
  return t;
}

ShortText Spaces(int count) {
  return RepeatChar(count, kSpace);
}

ShortText TrimRightChar(ShortText s, std::uint8_t ch) {
  s.SetLength(s.Length() - TrailingRun(s, ch));
  return s;
}

ShortText TrimLeftChar(ShortText s, std::uint8_t ch) {
  return s.Sub(LeadingRun(s, ch) + 1, ShortText::kMaxLength);
}

ShortText TrimRight(ShortText s) {
  return TrimRightChar(s, kSpace);
}
ShortText TrimLeft(ShortText s) {
  return TrimLeftChar(s, kSpace);
}

ShortText PadRight(ShortText s, int width) {
  if (width > s.Length()) s += Spaces(width - s.Length());
  return s;
}

ShortText PadLeft(ShortText s, int width) {
  if (width > s.Length()) return Spaces(width - s.Length()) + s;
  return s;
}

ShortText AlignLeft(ShortText s) {
  const int lead = LeadingRun(s, kSpace);
  return s.Sub(lead + 1, ShortText::kMaxLength) + Spaces(lead);
}

ShortText AlignRight(ShortText s) {
  const int trail = TrailingRun(s, kSpace);
  // For '12  ' trail is 2: two spaces, then the first 4 - 2 characters.
  return Spaces(trail) + s.Sub(1, s.Length() - trail);
}

ShortText ZeroFill(ShortText s) {
  for (int i = 0; i < s.Length(); ++i)
    if (s.AtIndex(i) == kSpace) s.AtIndex(i) = '0';
  return s;
}

}  // namespace talmor
