// The terminfo database through ncurses, kept in this one file: its headers define macros named
// like ordinary words (lines, columns, bell, clear ...).
#pragma once

#include <string>

namespace talmor::terminal {

// Loads the entry of $TERM for the terminal on fd. False when there is none.
bool LoadTerminfo(int fd);
bool TerminfoLoaded();

// A string capability as the entry holds it ("" when the terminal lacks it): what the terminal
// sends for a key, or a format to fill in. Never written to the terminal as it stands.
std::string TerminfoString(const char* name);
// A number (-1 when the terminal lacks it).
int TerminfoNumber(const char* name);
// A boolean capability (false when the terminal lacks it).
bool TerminfoFlag(const char* name);

// The bytes to write for a string capability without parameters, or for a parameterised one
// with its values filled in: padding ("$<5>") applied by ncurses' rules, so that it is never
// shown on the screen.
std::string TerminfoOutput(const char* name);
std::string TerminfoFormat(const std::string& format, int first, int second = 0);

}  // namespace talmor::terminal
