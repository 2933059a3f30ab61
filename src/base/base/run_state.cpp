#include "base/run_state.h"

namespace talmor {

namespace {
// Constant-initialised, so entries may join from any static constructor, in any order.
constinit RunStateEntry* g_first_entry = nullptr;
}  // namespace

RunStateEntry::RunStateEntry() noexcept : next_(g_first_entry) {
  g_first_entry = this;
}

void ResetRunState() {
  for (RunStateEntry* entry = g_first_entry; entry != nullptr; entry = entry->next_) entry->Reset();
}

}  // namespace talmor
