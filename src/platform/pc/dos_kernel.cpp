// The kernel's power-on state: the drive table, no file open, no search, no pending result.
#include "platform/pc/dos_kernel.h"

#include "platform/pc/dos_drives.h"
#include "platform/pc/dos_files.h"
#include "platform/pc/dos_search.h"
#include "platform/pc/dos_text_files.h"
#include "platform/pc/services.h"

namespace talmor::pc {

void ResetDos(const MachineConfig& config) {
  ResetFileHandles();
  ResetSearches();
  ResetTextFiles();
  ResetDrives(config);
}

}  // namespace talmor::pc
