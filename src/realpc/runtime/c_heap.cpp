// malloc and free under their C names, over the near heap.
#include <cstddef>

#include "near_heap.h"

extern "C" {

void* malloc(std::size_t count) {
  return dos_runtime::Allocate(count);
}

void free(void* p) {
  dos_runtime::Release(p);
}

}  // extern "C"
