/*
 * Prints to standard output and answers zero for both counters.
 */
#include <cstdio>

#include "demo.h"

void Print(const char* text) {
  std::fputs(text, stdout);
}

std::uint32_t TimerTicks() {
  return 0;
}

std::uint32_t OverlayLoadsSoFar() {
  return 0;
}
