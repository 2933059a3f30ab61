#include "text/text_parts.h"

#include <algorithm>

namespace talmor {

namespace {
constexpr std::uint8_t kSpace = ' ';

// The text whose every space closes a word.
ShortText WithClosingSpace(ShortText s) {
  if (!s.Empty() && s.AtIndex(s.Length() - 1) != kSpace) s.Append(kSpace);
  return s;
}

// Enough for any replacement pair that terminates on a 255-character text (a same-length pair
// such as "ab" by "ba" needs up to 127 x 128 steps); a pair that cycles stops here.
constexpr int kMaxReplacements = 1 << 16;
}  // namespace

ShortText RightPart(ShortText s, int n) {
  if (n >= s.Length()) return s;
  if (n <= 0) return {};
  return s.Sub(s.Length() - n + 1, n);
}

ShortText ReplaceAt(ShortText s, int pos, int count, ShortText repl) {
  pos = std::clamp(pos, 1, s.Length() + 1);
  count = std::clamp(count, 0, ShortText::kMaxLength);
  return s.Sub(1, pos - 1) + repl + s.Sub(pos + count, ShortText::kMaxLength);
}

ShortText ReplaceAll(ShortText s, ShortText find, ShortText repl) {
  if (find == repl) return s;
  for (int i = 0; i < kMaxReplacements; ++i) {
    const int at = s.Find(find);
    if (at == 0) break;
    const ShortText next = ReplaceAt(s, at, find.Length(), repl);
    if (next == s) break;  // the 255 cut keeps giving the same text back
    s = next;
  }
  return s;
}

ShortText WordAt(ShortText s, int n) {
  s = WithClosingSpace(s);
  int word = 1;
  int start = 1;
  for (int i = 1; i <= s.Length(); ++i) {
    if (s.AtPosition(i) != kSpace) continue;
    if (word == n) return s.Sub(start, i - start);
    ++word;
    start = i + 1;
  }
  return {};
}

std::uint8_t WordCount(ShortText s) {
  s = WithClosingSpace(s);
  int spaces = 0;
  for (int i = 0; i < s.Length(); ++i) spaces += s.AtIndex(i) == kSpace;
  return static_cast<std::uint8_t>(spaces);
}

}  // namespace talmor
