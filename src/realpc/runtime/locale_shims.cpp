// The locale calls of the toolkit's number parsing. There is one locale, "C": newlocale gives a
// token for it, and strtod_l reads decimal numbers in it.
#include <locale.h>  // NOLINT(modernize-deprecated-headers): newlocale is POSIX
#include <stdlib.h>  // NOLINT(modernize-deprecated-headers): strtod_l is POSIX

#include "decimal_to_double.h"

namespace {

__locale_struct g_c_locale;

}  // namespace

extern "C" {

locale_t newlocale(int, const char*, locale_t) noexcept {
  return &g_c_locale;
}

void freelocale(locale_t) noexcept {}

double strtod_l(const char* text, char** end, locale_t) noexcept {
  const char* stop = nullptr;
  const double value = dos_runtime::DecimalToDouble(text, &stop);
  if (end != nullptr) *end = const_cast<char*>(stop);
  return value;
}

double strtod(const char* text, char** end) noexcept {
  return strtod_l(text, end, &g_c_locale);
}

}  // extern "C"
