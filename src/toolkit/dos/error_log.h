// Appends dated lines to a log named after the program (ProgramName with ".err"), kept in the
// current directory.
#pragma once

#include "base/short_text.h"

namespace talmor {

// Appends "dd/mm/yyyy à hh:mm:ss: message" and CR LF to the log (created on the first call).
// Nothing is written when the current drive has less than 400 bytes free; a write error ends in
// DosErrorCode only.
void AppendErrorLog(const ShortText& message);

}  // namespace talmor
