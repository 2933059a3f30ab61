// Blocks of the PC's heap that the program cannot do without: a heap that cannot supply one ends
// the program with the heap-overflow run-time error, before anything is written through a null
// pointer.
#pragma once

#include <cstdint>

#include "platform/pc/memory.h"

namespace talmor {

// The exit code of the heap-overflow run-time error.
inline constexpr int kHeapOverflowExitCode = 203;

// A block of bytes from the heap; when none is free, the message
// "Runtime error 203: heap overflow (<bytes> bytes for <what>)" goes to the standard output and
// the program ends with exit code 203.
pc::FarPtr AllocateOrHalt(std::uint32_t bytes, const char* what);

}  // namespace talmor
