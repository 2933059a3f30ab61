// Small tests on path texts that the DOS services share.
#pragma once

#include <cstdint>

#include "base/short_text.h"

namespace talmor {

// The text's last character is ch (false for an empty text).
bool EndsWith(const ShortText& text, std::uint8_t ch);
// The text ends with a backslash or a drive's colon.
bool EndsWithSeparator(const ShortText& text);
// The text holds a '?' or '*'.
bool HasWildcard(const ShortText& path);

}  // namespace talmor
