// The terminfo database through ncurses, kept in this one file: its headers define macros named
// like ordinary words (lines, columns, bell, clear ...).
#pragma once

#include <string>

namespace talmor::terminal {

// Loads the entry of $TERM for the terminal on fd. False when there is none.
bool LoadTerminfo(int fd);
bool TerminfoLoaded();

// A string capability ("" when the terminal lacks it) and a number (-1 when it lacks it).
std::string TerminfoString(const char* name);
int TerminfoNumber(const char* name);

// A parameterised string with its values filled in.
std::string TerminfoFormat(const std::string& format, int first, int second = 0);

}  // namespace talmor::terminal
