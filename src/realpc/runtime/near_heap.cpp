// The near heap: the data segment's bytes between the end of .bss and the stack, handed out
// first fit from a free list kept in address order, so that freeing merges neighbours.
#include "near_heap.h"

#include <cstdint>

namespace dos_runtime {

namespace {

// Every block starts with its size (header included); a free block also links to the next one.
struct FreeBlock {
  std::size_t size;
  FreeBlock* next;
};

constexpr std::size_t kHeader = sizeof(std::size_t);
constexpr std::size_t kAlign = sizeof(std::size_t);

FreeBlock* g_free_list;

char* End(FreeBlock* b) {
  return reinterpret_cast<char*>(b) + b->size;
}

}  // namespace

void StartHeap(char* start, const char* end) {
  g_free_list = nullptr;
  const std::size_t skip = (kAlign - reinterpret_cast<std::uintptr_t>(start) % kAlign) % kAlign;
  if (end - start < static_cast<std::ptrdiff_t>(skip + sizeof(FreeBlock))) return;
  g_free_list = reinterpret_cast<FreeBlock*>(start + skip);
  g_free_list->size = static_cast<std::size_t>(end - start) - skip;
  g_free_list->size &= ~(kAlign - 1);
  g_free_list->next = nullptr;
}

std::size_t HeapFreeBytes() {
  std::size_t total = 0;
  for (FreeBlock* b = g_free_list; b != nullptr; b = b->next) total += b->size - kHeader;
  return total;
}

std::size_t HeapLargestBlock() {
  std::size_t largest = 0;
  for (FreeBlock* b = g_free_list; b != nullptr; b = b->next) {
    if (b->size - kHeader > largest) largest = b->size - kHeader;
  }
  return largest;
}

void* Allocate(std::size_t count) {
  if (count > 0xFFF0)
    return nullptr;  // more than a segment; also keeps the sum below from wrapping
  std::size_t need = (count + kHeader + kAlign - 1) & ~(kAlign - 1);
  if (need < sizeof(FreeBlock)) need = sizeof(FreeBlock);
  FreeBlock** link = &g_free_list;
  for (FreeBlock* b = g_free_list; b != nullptr; link = &b->next, b = b->next) {
    if (b->size < need) continue;
    if (b->size - need >= sizeof(FreeBlock)) {
      auto* rest = reinterpret_cast<FreeBlock*>(reinterpret_cast<char*>(b) + need);
      rest->size = b->size - need;
      rest->next = b->next;
      *link = rest;
      b->size = need;
    } else {
      *link = b->next;
    }
    return reinterpret_cast<char*>(b) + kHeader;
  }
  return nullptr;
}

void Release(void* p) {
  if (p == nullptr) return;
  auto* block = reinterpret_cast<FreeBlock*>(static_cast<char*>(p) - kHeader);
  FreeBlock* before = nullptr;
  FreeBlock* after = g_free_list;
  while (after != nullptr && after < block) {
    before = after;
    after = after->next;
  }
  block->next = after;
  if (after != nullptr && End(block) == reinterpret_cast<char*>(after)) {
    block->size += after->size;
    block->next = after->next;
  }
  if (before == nullptr) {
    g_free_list = block;
  } else if (End(before) == reinterpret_cast<char*>(block)) {
    before->size += block->size;
    before->next = block->next;
  } else {
    before->next = block;
  }
}

}  // namespace dos_runtime
