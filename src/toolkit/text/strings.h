// The toolkit's string utilities in one include: blanks and alignment, case, parts and words,
// numbers, and the screen character reader.
#pragma once

#include "text/blanks.h"
#include "text/letter_case.h"
#include "text/numbers.h"
#include "text/screen_char.h"
#include "text/text_parts.h"
