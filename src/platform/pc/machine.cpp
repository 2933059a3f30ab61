/*
 * Holds the one emulated machine: its configuration, its front end and a count of idle calls. Boot
 * sets these and then resets the services; time and idling are passed on to the front end, so Boot
 * must come first.
 */
#include "platform/pc/machine.h"

#include "platform/pc/services.h"

namespace talmor::pc {

namespace {
MachineConfig g_config;
FrontEnd* g_front_end = nullptr;
std::uint64_t g_idle_count = 0;
}  // namespace

// Only the address of front_end is kept, so the object must outlive the machine's use of it.
void Boot(const MachineConfig& config, FrontEnd& front_end) {
  g_config = config;
  g_front_end = &front_end;
  g_idle_count = 0;
  // Order matters: memory first (the others place their data in it), the clock before DOS.
  ResetMemory(g_config);
  ResetVideo(g_config);
  ResetKeyboard(g_config);
  ResetMouse(g_config);
  ResetEms(g_config);
  ResetGraphics(g_config);
  ResetClock(g_config);
  ResetDos(g_config);
}

bool IsBooted() { return g_front_end != nullptr; }

const MachineConfig& Config() { return g_config; }

FrontEnd& TheFrontEnd() { return *g_front_end; }

void Halt(int exit_code) { throw MachineStop{exit_code}; }

std::uint64_t NowMs() { return g_front_end->NowMs(); }

void IdleForInput() {
  ++g_idle_count;
  g_front_end->Idle(IdleKind::kPoll, std::nullopt);
}

void IdleUntil(std::uint64_t deadline_ms) {
  ++g_idle_count;
  g_front_end->Idle(IdleKind::kWait, deadline_ms);
}

std::uint64_t IdleCount() { return g_idle_count; }

}  // namespace talmor::pc
