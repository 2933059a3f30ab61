// The multiplex interrupt (2Fh): the Windows identification, function 160Ah.
#pragma once

#include "platform/pc/registers.h"

namespace talmor::pc {

// AX=160Ah under Windows: AX=0, BH major and BL minor version, CX=3 (enhanced mode). Without
// Windows, and for every other function, the registers come back unchanged.
void MultiplexInterrupt(Registers& registers);

}  // namespace talmor::pc
