// TALMOR: starts the program in the terminal, or headless with --headless.
#include <cstdio>

int main() {
  std::puts("TALMOR: the program is being built.");
  return 0;
}
