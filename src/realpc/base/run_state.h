// The reset registry of the DOS program (found before src/base/base/run_state.h: src/realpc comes
// first on the DOS build's include path). A DOS program runs once per process, so there is
// nothing to reset, and keeping each global's start value would take a second copy of every
// toolkit global from the 64 KB data segment. The registration is therefore empty here; the
// types stay so that run_state.cpp compiles as it is.
#pragma once

#include <type_traits>

namespace talmor {

class RunStateEntry {
 public:
  RunStateEntry(const RunStateEntry&) = delete;
  RunStateEntry& operator=(const RunStateEntry&) = delete;
  virtual void Reset() = 0;

 protected:
  RunStateEntry() noexcept;
  ~RunStateEntry() = default;

 private:
  friend void ResetRunState();
  RunStateEntry* next_ = nullptr;
};

void ResetRunState();

}  // namespace talmor

#define TALMOR_RESET_EACH_RUN(global) static_assert(sizeof(global) > 0)
