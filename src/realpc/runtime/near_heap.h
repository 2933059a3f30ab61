// The near heap: the data segment's bytes between the end of .bss and the stack, handed out
// first fit from a free list kept in address order, so that freeing merges neighbours.
// Plain C++ over the bytes it is given, so the host build tests the same code; c_heap.cpp gives
// it the C names.
#pragma once

#include <cstddef>

namespace dos_runtime {

// Hands the bytes [start, end) to the heap (forgetting any earlier ones).
void StartHeap(char* start, const char* end);
// A block of `count` bytes, 4-byte aligned; nullptr when no free block is large enough.
void* Allocate(std::size_t count);
// Gives back a block from Allocate (nullptr does nothing).
void Release(void* p);

// Bytes not allocated, and the largest block Allocate could give now.
std::size_t HeapFreeBytes();
std::size_t HeapLargestBlock();

}  // namespace dos_runtime
