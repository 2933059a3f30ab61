// The kernel's power-on state: the drive table, the environment, no file open or marked
// temporary, no search, no pending result, no child run.
#include "platform/pc/dos_kernel.h"

#include "platform/pc/dos_devices.h"
#include "platform/pc/dos_directory.h"
#include "platform/pc/dos_drives.h"
#include "platform/pc/dos_environment.h"
#include "platform/pc/dos_exec.h"
#include "platform/pc/dos_files.h"
#include "platform/pc/dos_search.h"
#include "platform/pc/dos_temporary_files.h"
#include "platform/pc/dos_text_files.h"
#include "platform/pc/machine.h"
#include "platform/pc/power_on.h"

namespace talmor::pc {

void DosGetTrueVersion(std::uint8_t& major, std::uint8_t& minor) {
  major = Config().true_version_major;
  minor = Config().true_version_minor;
}

void PowerOnDos(const MachineConfig& config) {
  DeleteTemporaryFiles();  // a run that ended without EndRun leaves none either
  ResetSearches();
  ForgetHostNames();
  PowerOnDrives(config);
  PowerOnEnvironment(config);
}

}  // namespace talmor::pc
