// The program's environment: variables, the search path, and a program looked for along it.
#pragma once

#include <array>

#include "base/short_text.h"

namespace talmor {

// The variable's value (at most 255 characters), "" when it is not set. The name is compared
// upper-cased.
ShortText GetEnvironment(const ShortText& name);

// The running program's own path, as the system gave it at start.
ShortText ProgramPath();

inline constexpr int kMaxPathEntries = 79;
using PathEntries = std::array<ShortText, kMaxPathEntries>;

// Splits "PATH" into its directories, keeping their order (two semicolons in a row yield an empty
// entry); under an NT-family DOS box the system directories that exist are added. Returns how
// many entries were stored.
int PathList(PathEntries& list);

// The name itself when that file exists, else the first directory of the search path holding a
// file of that name and extension, else the name as given.
ShortText FindProgram(const ShortText& name);

}  // namespace talmor
