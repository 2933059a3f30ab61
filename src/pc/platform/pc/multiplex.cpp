#include "platform/pc/multiplex.h"

#include "platform/pc/machine.h"

namespace talmor::pc {

namespace {
constexpr std::uint16_t kIdentifyWindows = 0x160A;
constexpr std::uint16_t kEnhancedMode = 3;
}  // namespace

void MultiplexInterrupt(Registers& r) {
  const std::uint16_t version = Config().windows_version;
  if (r.ax != kIdentifyWindows || version == 0) return;
  r.ax = 0;
  r.bx = version;  // major in BH, minor in BL
  r.cx = kEnhancedMode;
}

}  // namespace talmor::pc
