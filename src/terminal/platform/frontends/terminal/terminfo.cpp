#include "platform/frontends/terminal/terminfo.h"

#include <curses.h>
#include <term.h>

#include <cstdlib>

namespace talmor::terminal {

namespace {

// tputs hands its bytes to a callback without context: they go into this string meanwhile.
std::string* g_padded = nullptr;

int AppendPadded(int byte) {
  g_padded->push_back(static_cast<char>(byte));
  return byte;
}

// The string with its padding turned into what the terminal needs (pad bytes, or nothing for a
// terminal with flow control), as tputs writes it.
std::string Padded(const char* text) {
  std::string out;
  g_padded = &out;
  tputs(text, 1, AppendPadded);
  g_padded = nullptr;
  return out;
}

}  // namespace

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

bool TerminfoFlag(const char* name) {
  return TerminfoLoaded() && tigetflag(const_cast<char*>(name)) > 0;
}

std::string TerminfoOutput(const char* name) {
  const std::string value = TerminfoString(name);
  return value.empty() ? value : Padded(value.c_str());
}

std::string TerminfoFormat(const std::string& format, int first, int second) {
  if (format.empty()) return {};
  const char* s = tiparm(format.c_str(), first, second);
  return s ? Padded(s) : "";
}

}  // namespace talmor::terminal
