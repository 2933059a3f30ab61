/*
 * Turns a failed heap request into a message and the program's end, so callers can use the
 * returned block without a null test.
 */
#include "memory/heap_blocks.h"

#include <string>

#include "platform/pc/machine.h"

namespace talmor {

pc::FarPtr AllocateOrHalt(std::uint32_t bytes, const char* what) {
  const pc::FarPtr block = pc::HeapAllocate(bytes);
  if (!block.IsNull()) return block;
  pc::WriteStandardOutput("Runtime error 203: heap overflow (" + std::to_string(bytes) +
                          " bytes for " + what + ")\r\n");
  pc::Halt(kHeapOverflowExitCode);
}

}  // namespace talmor
