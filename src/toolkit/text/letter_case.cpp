#include "text/letter_case.h"

namespace talmor {

ShortText UpperCase(ShortText s) {
  for (int i = 0; i < s.Length(); ++i)
    if (s[i] >= 'a' && s[i] <= 'z') s[i] = static_cast<std::uint8_t>(s[i] - 'a' + 'A');
  return s;
}

std::uint8_t LowerChar(std::uint8_t ch) {
  return ch >= 'A' && ch <= 'Z' ? static_cast<std::uint8_t>(ch - 'A' + 'a') : ch;
}

ShortText LowerCase(ShortText s) {
  for (int i = 0; i < s.Length(); ++i) s[i] = LowerChar(s[i]);
  return s;
}

}  // namespace talmor
