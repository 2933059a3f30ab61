// PROBE.EXE: the platform probe as a DOS program (its keys come from the key script).
#include "platform/pc/machine.h"
#include "platform_probe.h"

int main() {
  talmor::pc::Halt(talmor::probe::RunPlatformProbe());
}
