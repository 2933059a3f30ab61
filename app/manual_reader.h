// `talmor --manual FILE`: the viewer on any manual file, as a program of its own.
#pragma once

#include <string>

namespace talmor {

// Pages the host file in the viewer from its start and ends when the viewer is left; the PC's
// drives must hold the file's directory (MachineConfig::document_host_directory).
int RunManualReader(const std::string& host_path);

}  // namespace talmor
