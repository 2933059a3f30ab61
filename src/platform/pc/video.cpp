// Placeholder until the service is written.
#include "platform/pc/services.h"

namespace talmor::pc {

void ResetVideo(const MachineConfig&) {}

}  // namespace talmor::pc
