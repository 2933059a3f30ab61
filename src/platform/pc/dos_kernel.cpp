// Placeholder until the service is written.
#include "platform/pc/services.h"

namespace talmor::pc {

void ResetDos(const MachineConfig&) {}

}  // namespace talmor::pc
