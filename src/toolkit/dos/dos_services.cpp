#include "dos/dos_services.h"

#include "dos/files.h"
#include "dos/program_paths.h"
#include "dos/random_numbers.h"
#include "dos/system_inspection.h"

namespace talmor {

// Puts state that lives in several modules back to its start values in one call.
void ResetDosServices() {
  DosErrorCode = 0;
  StartDrive = 0;
  StartDirectory = ProgramDirectory = OverlayDirectory = ShortText();
  RandomSeed = 0;
  ForgetSubstTarget();
}

}  // namespace talmor
