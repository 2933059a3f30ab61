// Names for temporary and probe files: eight random capital letters, drawn without disturbing
// the program's other random draws.
#pragma once

#include <cstdint>

#include "base/short_text.h"

namespace talmor {

// Eight capital letters from the program's generator seeded with the time of day (in
// hundredths) plus n; the generator's state is put back afterwards.
ShortText RandomName8(std::uint16_t n);

// An eight-letter name (no extension) that does not exist in the directory.
ShortText UniqueFileNameIn(const ShortText& directory);

}  // namespace talmor
