// Rounding a double to an integer value from its bits, with no floating-point control word
// changes. Plain C++, so the host build tests the same code (c_math.cpp gives it C names).
#pragma once

namespace dos_runtime {

double Trunc(double x);
double Floor(double x);
double Ceil(double x);
double Fabs(double x);

}  // namespace dos_runtime
