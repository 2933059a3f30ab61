// The directories the toolkit records at start-up, set once by InitProgramPaths and only read
// afterwards.
#pragma once

#include "base/run_state.h"
#include "base/short_text.h"

namespace talmor {

inline char StartDrive = 0;  // the current drive's letter at start-up
TALMOR_RESET_EACH_RUN(StartDrive);
inline ShortText StartDirectory;  // the current directory: drive, path, closing backslash
TALMOR_RESET_EACH_RUN(StartDirectory);
inline ShortText ProgramDirectory;  // the running program's directory, closing backslash
TALMOR_RESET_EACH_RUN(ProgramDirectory);
inline ShortText OverlayDirectory;  // where the program's overlay file was found
TALMOR_RESET_EACH_RUN(OverlayDirectory);

// Sets the four globals from the current drive and directory and the program's own path.
void InitProgramPaths();

}  // namespace talmor
