// The run time's start-up calls this before the static constructors, which may enter overlays.
#include "overlay_manager.h"
#include "runtime/dos_runtime.h"

extern "C" void DosBeforeConstructors() {
  __ovl_start(dos_runtime::PspSegment());
}
