#include "platform/frontends/terminal/terminfo.h"

#include <curses.h>
#include <term.h>

#include <cstdlib>

namespace talmor::terminal {

bool LoadTerminfo(int fd) {
  if (std::getenv("TERM") == nullptr) return false;
  int error = 0;
  return setupterm(nullptr, fd, &error) == OK;
}

bool TerminfoLoaded() {
  return cur_term != nullptr;
}

std::string TerminfoString(const char* name) {
  if (!TerminfoLoaded()) return {};
  char* value = tigetstr(const_cast<char*>(name));
  // (char*)-1 is how tigetstr says the name is not a string capability.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

int TerminfoNumber(const char* name) {
  if (!TerminfoLoaded()) return -1;
  return tigetnum(const_cast<char*>(name));
}

std::string TerminfoFormat(const std::string& format, int first, int second) {
  if (format.empty()) return {};
  const char* s = tiparm(format.c_str(), first, second);
  return s ? s : "";
}

}  // namespace talmor::terminal
