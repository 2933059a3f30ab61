// The run-time descrambler for the few texts the toolkit keeps scrambled in the program file
// (the names behind its command runs): a key gives a seed, a generator gives one amount per
// character, and each amount is taken off its character.
#pragma once

#include "base/short_text.h"

namespace talmor {

// The plain text of a scrambled text under a key of at most 10 characters. The length is kept.
ShortText Descramble(const ShortText& text, const ShortText& key);

}  // namespace talmor
