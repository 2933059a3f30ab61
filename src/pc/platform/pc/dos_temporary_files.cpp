#include "platform/pc/dos_temporary_files.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>

#include "platform/pc/dos_paths.h"

namespace talmor::pc {

namespace {

// Fixed slots rather than a container, so that a signal handler can walk them: a slot's path is
// written before it is marked used, and it is marked unused before it changes.
// They stay outside the machine's state value (machine_state.h): assigning a fresh value would
// rewrite them with no order a handler could rely on, and booting must delete the files they
// name before they are forgotten.
struct Slot {
  volatile std::sig_atomic_t used = 0;
  std::array<char, PATH_MAX> host_path{};
};
constexpr int kSlots = 8;
std::array<Slot, kSlots> g_slots;

Slot* SlotOf(const std::string& host_path) {
  for (Slot& slot : g_slots)
    if (slot.used && host_path == slot.host_path.data()) return &slot;
  return nullptr;
}

}  // namespace

DosError DosMarkTemporary(const ShortText& path) {
  ResolvedPath resolved;
  if (const DosError error = ResolveDosPath(path, NameForm::kShort, false, resolved)) return error;
  if (resolved.system_drive) return kDosOk;
  if (resolved.IsRoot() || resolved.host_path.size() >= PATH_MAX) return kDosAccessDenied;
  if (SlotOf(resolved.host_path) != nullptr) return kDosOk;
  for (Slot& slot : g_slots) {
    if (slot.used) continue;
    std::memcpy(slot.host_path.data(), resolved.host_path.c_str(), resolved.host_path.size() + 1);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    slot.used = 1;
    return kDosOk;
  }
  return kDosTooManyOpenFiles;
}

void DosForgetTemporary(const ShortText& path) {
  ResolvedPath resolved;
  if (ResolveDosPath(path, NameForm::kShort, false, resolved) != kDosOk) return;
  if (Slot* slot = SlotOf(resolved.host_path)) slot->used = 0;
}

int MarkedTemporaryCount() {
  int count = 0;
  for (const Slot& slot : g_slots) count += slot.used ? 1 : 0;
  return count;
}

void DeleteTemporaryFiles() {
  const int saved_errno = errno;
  for (Slot& slot : g_slots) {
    if (!slot.used) continue;
    (void)unlink(slot.host_path.data());  // gone already: nothing to do
    slot.used = 0;
  }
  errno = saved_errno;
}

}  // namespace talmor::pc
