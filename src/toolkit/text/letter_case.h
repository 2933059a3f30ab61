// Case conversion of the plain Latin letters. Accented letters and every other character are
// left as they are.
#pragma once

#include <cstdint>

#include "base/short_text.h"

namespace talmor {

// a..z become A..Z.
ShortText UpperCase(ShortText s);
// Lower case for the ASCII capitals only; accented and other bytes pass through.
std::uint8_t LowerChar(std::uint8_t ch);
// LowerChar of each character.
ShortText LowerCase(ShortText s);

}  // namespace talmor
