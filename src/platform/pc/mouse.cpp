// Placeholder until the service is written.
#include "platform/pc/services.h"

namespace talmor::pc {

void ResetMouse(const MachineConfig&) {}

}  // namespace talmor::pc
