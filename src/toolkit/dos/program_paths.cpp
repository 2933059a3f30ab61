#include "dos/program_paths.h"

#include "dos/environment.h"
#include "dos/path_names.h"
#include "dos/paths.h"
#include "text/letter_case.h"

namespace talmor {

void InitProgramPaths() {
  StartDrive = CurrentDriveLetter();
  StartDirectory =
      (ShortText::Of(static_cast<std::uint8_t>(StartDrive)) + ":\\"_t + CurrentDirectory("0"_t))
          .Sub(1, 127);
  if (StartDirectory.Length() != 3) StartDirectory = (StartDirectory + "\\"_t).Sub(1, 127);

  const ShortText program = UpperCase(ProgramPath());
  // The overlay file has the program's name with the extension ".OVR" (a program without an
  // extension keeps its whole name).
  const PathParts parts = SplitPath(program);
  const ShortText overlay = parts.directory + parts.name + ".OVR"_t;
  OverlayDirectory = SplitPath(FindProgram(overlay)).directory.Sub(1, 127);
  ProgramDirectory = parts.directory.Sub(1, 127);
}

}  // namespace talmor
