// Whole-file scans of the manual, each reading it from its first line: a text's line, the start
// of a page, and the start-up check that the manual reads.
#pragma once

#include <cstdint>

#include "base/short_text.h"

namespace talmor {

// Offset of the first line at or after from that holds text, and the page breaks before it in
// breaks; -1 (breaks 0) when none does. An empty text gives 0 without reading.
std::int32_t FindTextLine(const ShortText& path, const ShortText& text, std::int32_t from,
                          std::int32_t& breaks);
// Offset just past the n-th page-break line; n becomes the number of page breaks passed.
std::int32_t FindPageStart(const ShortText& path, std::int32_t& n);
// Reads the manual's first line; a failure is shown to the user and its code returned. A missing
// manual gives 0.
std::uint16_t CheckManual();

}  // namespace talmor
