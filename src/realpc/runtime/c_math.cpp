// The <cmath> functions the toolkit calls, under their C names.
#include "rounding.h"

extern "C" {

double trunc(double x) {
  return dos_runtime::Trunc(x);
}
double floor(double x) {
  return dos_runtime::Floor(x);
}
double ceil(double x) {
  return dos_runtime::Ceil(x);
}
double fabs(double x) {
  return dos_runtime::Fabs(x);
}

}  // extern "C"
