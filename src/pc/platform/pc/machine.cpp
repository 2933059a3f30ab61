#include "platform/pc/machine.h"

#include <csignal>

#include "base/cp437.h"
#include "base/run_state.h"
#include "platform/pc/dos_temporary_files.h"
#include "platform/pc/services.h"

namespace talmor::pc {

namespace {
MachineConfig g_config;
FrontEnd* g_front_end = nullptr;
std::uint64_t g_idle_count = 0;
std::uint64_t g_timed_wait_count = 0;
std::uint64_t g_service_call_count = 0;
std::string g_standard_output;
volatile std::sig_atomic_t g_stop_signal = 0;

void StopIfRequested() {
  if (const int signal_number = g_stop_signal) throw MachineStop{128 + signal_number};
}
}  // namespace

void Boot(const MachineConfig& config, FrontEnd& front_end) {
  // A fresh machine runs a fresh program: the globals of the program's code, too, start as they
  // did when the process started.
  ResetRunState();
  g_config = config;
  g_front_end = &front_end;
  g_idle_count = 0;
  g_timed_wait_count = 0;
  g_service_call_count = 0;
  g_standard_output.clear();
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

bool IsBooted() {
  return g_front_end != nullptr;
}

const MachineConfig& Config() {
  return g_config;
}

FrontEnd& TheFrontEnd() {
  return *g_front_end;
}

void Halt(int exit_code) {
  throw MachineStop{exit_code};
}

void RequestStop(int signal_number) {
  if (g_stop_signal == 0) g_stop_signal = signal_number;
}

bool StopRequested() {
  return g_stop_signal != 0;
}

int TakeStopSignal() {
  const int signal_number = g_stop_signal;
  g_stop_signal = 0;
  return signal_number;
}

void EndRun() {
  DeleteTemporaryFiles();
}

void WriteStandardOutput(std::string_view cp437_bytes) {
  g_standard_output += cp437_bytes;
}

std::string TakeStandardOutput() {
  std::string utf8;
  for (const char c : g_standard_output) {
    const auto code = static_cast<std::uint8_t>(c);
    if (code == '\r') continue;
    if (code == '\n' || code == '\t') {
      utf8 += c;
    } else {
      cp437::AppendUtf8(utf8, cp437::kGlyphs[code]);
    }
  }
  g_standard_output.clear();
  return utf8;
}

std::uint64_t NowMs() {
  return g_front_end->NowMs();
}

void IdleForInput() {
  ++g_idle_count;
  StopIfRequested();
  g_front_end->Idle(IdleKind::kPoll, std::nullopt);
  StopIfRequested();
}

void OfferInputTurn() {
  ++g_idle_count;
  StopIfRequested();
  g_front_end->Idle(IdleKind::kPoll, g_front_end->NowMs());
  StopIfRequested();
}

void IdleUntil(std::uint64_t deadline_ms) {
  ++g_idle_count;
  ++g_timed_wait_count;
  StopIfRequested();
  g_front_end->Idle(IdleKind::kWait, deadline_ms);
  StopIfRequested();
}

std::uint64_t IdleCount() {
  return g_idle_count;
}

std::uint64_t TimedWaitCount() {
  return g_timed_wait_count;
}

void NoteServiceCall() {
  ++g_service_call_count;
}

std::uint64_t ServiceCallCount() {
  return g_service_call_count;
}

}  // namespace talmor::pc
