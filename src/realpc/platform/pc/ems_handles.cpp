/*
 * Keeps a small unordered list of expanded memory handles by watching the calls that allocate and
 * release them, and empties it at the end of the run by releasing what remains.
 */
#include "platform/pc/ems_handles.h"

#include <array>
#include <cstdint>

#include "platform/pc/real_mode.h"

namespace talmor::pc {

namespace {

// The toolkit holds one handle; a few more cost nothing.
std::array<std::uint16_t, 8> g_handles{};
int g_count = 0;

}  // namespace

void NoteEmsCall(const Registers& asked, const Registers& answer) {
  // A failed call changes no ownership, so it is ignored.
  if (answer.ah() != 0) return;
  if (asked.ah() == 0x43 && g_count < static_cast<int>(g_handles.size())) {
    g_handles[static_cast<std::size_t>(g_count++)] = answer.dx;
  } else if (asked.ah() == 0x45) {
    for (int i = 0; i < g_count; ++i) {
      if (g_handles[static_cast<std::size_t>(i)] != asked.dx) continue;
      g_handles[static_cast<std::size_t>(i)] = g_handles[static_cast<std::size_t>(--g_count)];
      return;
    }
  }
}

void ReleaseHeldEms() {
  // The count drops before each call, so a refused release cannot loop forever.
  while (g_count > 0) {
    Registers r;
    r.set_ah(0x45);
    r.dx = g_handles[static_cast<std::size_t>(--g_count)];
    real::RawInterrupt(0x67, r);
  }
}

}  // namespace talmor::pc
