// The drive table's part of the machine's state (dos_drives.cpp). Booting fills it from the
// configuration.
#pragma once

#include <string>
#include <vector>

#include "platform/pc/dos_drives.h"

namespace talmor::pc {

struct DrivesState {
  std::vector<DosDrive> drives;  // in letter order
  char current_drive = 'C';
  std::vector<std::string> read_only_paths;        // resolved host paths
  std::vector<std::string> write_protected_paths;  // resolved host paths
  char system_drive = 0;                           // 0: none
  char scratch_drive = 0;
  char program_drive = 0;
};

}  // namespace talmor::pc
