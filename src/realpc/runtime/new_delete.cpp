// operator new and delete over the near heap. Without exceptions a failed allocation ends the
// program with a message.
#include <cstddef>
#include <cstdlib>
#include <new>

#include "dos_runtime.h"

namespace {

void* AllocateOrFail(std::size_t count) {
  void* p = std::malloc(count == 0 ? 1 : count);
  if (p == nullptr) dos_runtime::Fail("out of memory");
  return p;
}

}  // namespace

void* operator new(std::size_t count) {
  return AllocateOrFail(count);
}
void* operator new[](std::size_t count) {
  return AllocateOrFail(count);
}
void* operator new(std::size_t count, const std::nothrow_t&) noexcept {
  return std::malloc(count == 0 ? 1 : count);
}
void* operator new[](std::size_t count, const std::nothrow_t&) noexcept {
  return std::malloc(count == 0 ? 1 : count);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
