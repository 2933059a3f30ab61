// The kernel's power-on steps: what a run left marked temporary is deleted, and the drive table
// and the environment are built from the configuration. The rest of the kernel's state starts as
// the fresh machine's does (machine_state.h): no file open, no search, no listing or name
// given, no pending result, no child run.
#include "platform/pc/dos_kernel.h"

#include "platform/pc/dos_drives.h"
#include "platform/pc/dos_environment.h"
#include "platform/pc/dos_temporary_files.h"
#include "platform/pc/machine.h"
#include "platform/pc/power_on.h"

namespace talmor::pc {

void DosGetTrueVersion(std::uint8_t& major, std::uint8_t& minor) {
  major = Config().true_version_major;
  minor = Config().true_version_minor;
}

void PowerOnDos(const MachineConfig& config) {
  DeleteTemporaryFiles();  // a run that ended without EndRun leaves none either
  PowerOnDrives(config);
  PowerOnEnvironment(config);
}

}  // namespace talmor::pc
