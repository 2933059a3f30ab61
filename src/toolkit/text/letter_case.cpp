/*
 * Shifts plain letters by the fixed distance between the two ASCII alphabets, independent of any
 * locale and without changing the text's length.
 */
#include "text/letter_case.h"

namespace talmor {

ShortText UpperCase(ShortText s) {
  for (int i = 0; i < s.Length(); ++i)
    if (s.AtIndex(i) >= 'a' && s.AtIndex(i) <= 'z')
      s.AtIndex(i) = static_cast<std::uint8_t>(s.AtIndex(i) - 'a' + 'A');
  return s;
}

std::uint8_t LowerChar(std::uint8_t ch) {
  return ch >= 'A' && ch <= 'Z' ? static_cast<std::uint8_t>(ch - 'A' + 'a') : ch;
}

ShortText LowerCase(ShortText s) {
  for (int i = 0; i < s.Length(); ++i) s.AtIndex(i) = LowerChar(s.AtIndex(i));
  return s;
}

}  // namespace talmor
