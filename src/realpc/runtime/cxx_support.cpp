// What compiled C++ expects from its support library, for a program without exceptions, RTTI
// or threads: the library's error paths print a message and end the program.
#include <bits/functexcept.h>
#include <cstdlib>

#include "dos_runtime.h"

namespace std {

[[noreturn]] void __throw_bad_alloc() {
  dos_runtime::Fail("out of memory");
}
[[noreturn]] void __throw_bad_array_new_length() {
  dos_runtime::Fail("bad array length");
}
[[noreturn]] void __throw_length_error(const char* what) {
  dos_runtime::Fail(what);
}
[[noreturn]] void __throw_out_of_range(const char* what) {
  dos_runtime::Fail(what);
}
// The format's %-fields stay unfilled: the text says which check failed.
[[noreturn]] void __throw_out_of_range_fmt(const char* format, ...) {
  dos_runtime::Fail(format);
}
[[noreturn]] void __throw_logic_error(const char* what) {
  dos_runtime::Fail(what);
}
[[noreturn]] void __throw_invalid_argument(const char* what) {
  dos_runtime::Fail(what);
}
[[noreturn]] void __throw_bad_function_call() {
  dos_runtime::Fail("bad function call");
}

}  // namespace std

extern "C" {

void* __dso_handle = &__dso_handle;

// Destructors of statics are not run: DOS takes back the memory and the open handles at exit.
int __cxa_atexit(void (*)(void*), void*, void*) {
  return 0;
}
int atexit(void (*)()) noexcept {
  return 0;
}

[[noreturn]] void __cxa_pure_virtual() {
  dos_runtime::Fail("pure virtual call");
}

[[noreturn]] void abort() noexcept {
  dos_runtime::Fail("abort");
}

[[noreturn]] void exit(int code) noexcept {
  dos_runtime::Exit(code);
}

}  // extern "C"
