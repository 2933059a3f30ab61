// The real PC as a whole: the end of the program, its standard output, the time since the start
// and the idle points. There is no front end: the screen is the adapter's, the keys are the
// keyboard's; an idle point gives the key script its turn (key_script.h) or gives the time
// slice back to a multitasking host (int 2Fh AX=1680h; plain DOS ignores it).
#include "platform/pc/machine.h"

#include "platform/pc/dos_temporary_files.h"
#include "platform/pc/ems_handles.h"
#include "platform/pc/key_script.h"
#include "platform/pc/real_mode.h"
#include "runtime/dos_runtime.h"

namespace talmor::pc {

namespace real {

// The run time's exit checks the stack guard first (a stack that grew into the heap is reported).
void EndProgram(int exit_code) {
  DeleteTemporaryFiles();
  ReleaseHeldEms();
  dos_runtime::Exit(exit_code);
}

}  // namespace real

namespace {

constexpr std::uint16_t kBiosData = 0x0040;
constexpr std::uint16_t kTickCount = 0x006C;
constexpr std::uint32_t kTicksPerDay = 0x1800B0;

// The tick count read last and the days that passed since the first reading.
struct Elapsed {
  bool started = false;
  std::uint32_t first = 0;
  std::uint32_t last = 0;
  std::uint32_t days = 0;
};
Elapsed g_elapsed;

std::uint32_t TickCount() {
  return real::FarReadWord(kBiosData, kTickCount) |
         static_cast<std::uint32_t>(real::FarReadWord(kBiosData, kTickCount + 2)) << 16;
}

void ReleaseTimeSlice() {
  Registers r;
  r.ax = 0x1680;
  real::RawInterrupt(0x2F, r);
}

}  // namespace

void Halt(int exit_code) {
  real::EndProgram(exit_code);
}

void EndRun() {
  DeleteTemporaryFiles();
  ReleaseHeldEms();
}

void WriteStandardOutput(std::string_view cp437_bytes) {
  while (!cp437_bytes.empty()) {
    Registers r;
    r.set_ah(0x40);
    r.bx = 1;
    r.cx = static_cast<std::uint16_t>(cp437_bytes.size() > 0x8000 ? 0x8000 : cp437_bytes.size());
    r.dx = real::NearOffset(cp437_bytes.data());
    if (real::Dos(r) != 0 || r.ax == 0) return;
    cp437_bytes.remove_prefix(r.ax);
  }
}

std::uint64_t NowMs() {
  const std::uint32_t ticks = TickCount();
  if (!g_elapsed.started) {
    g_elapsed = Elapsed{true, ticks, ticks, 0};
  } else if (ticks < g_elapsed.last) {
    ++g_elapsed.days;  // midnight passed
  }
  g_elapsed.last = ticks;
  const std::uint64_t total =
      std::uint64_t{g_elapsed.days} * kTicksPerDay + ticks - g_elapsed.first;
  // 1 573 040 ticks a day: 54.9254 ms a tick.
  return total * 86400000 / kTicksPerDay;
}

void IdleForInput() {
  if (KeyScriptTurn()) return;
  ReleaseTimeSlice();
}

void IdleUntil(std::uint64_t deadline_ms) {
  while (NowMs() < deadline_ms) ReleaseTimeSlice();
}

void OfferInputTurn() {}

void NoteServiceCall() {}

}  // namespace talmor::pc
