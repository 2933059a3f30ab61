// Trimming, padding and aligning texts. "Blank" means the space character only: a tab or a zero
// byte is kept like any other character.
#pragma once

#include <cstdint>

#include "base/short_text.h"

namespace talmor {

// count spaces (0..255; anything outside gives as many as the range allows).
ShortText Spaces(int count);
// count copies of ch.
ShortText RepeatChar(int count, std::uint8_t ch);

// s without its trailing (leading) spaces.
ShortText TrimRight(ShortText s);
ShortText TrimLeft(ShortText s);
// s without its trailing (leading) run of ch.
ShortText TrimRightChar(ShortText s, std::uint8_t ch);
ShortText TrimLeftChar(ShortText s, std::uint8_t ch);

// s followed (preceded) by spaces up to width characters; never shortened.
ShortText PadRight(ShortText s, int width);
ShortText PadLeft(ShortText s, int width);

// The leading spaces moved to the end ('  12' gives '12  '); the length is kept.
ShortText AlignLeft(ShortText s);
// The trailing spaces moved to the front ('12  ' gives '  12'); the length is kept.
ShortText AlignRight(ShortText s);

// Every space replaced by the digit zero (' 7' gives '07').
ShortText ZeroFill(ShortText s);

}  // namespace talmor
