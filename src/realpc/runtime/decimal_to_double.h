// Decimal text to the nearest double (halves to even), by exact integer arithmetic: what
// strtod does, without a C library. Plain C++, so the host build tests the same code.
#pragma once

namespace dos_runtime {

// Reads spaces, an optional sign, digits with an optional point and an optional exponent
// (E or e, optional sign, digits) from `text`. Gives the nearest double, infinity past the
// largest one, and sets `end` after the last character used (`text` itself when there is no
// number). Infinity and NaN spellings and hexadecimal numbers are not read.
double DecimalToDouble(const char* text, const char** end);

}  // namespace dos_runtime
