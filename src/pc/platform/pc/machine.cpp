#include "platform/pc/machine.h"

#include <csignal>
#include <utility>

#include "base/cp437.h"
#include "base/run_state.h"
#include "platform/pc/dos_temporary_files.h"
#include "platform/pc/machine_state.h"
#include "platform/pc/power_on.h"

namespace talmor::pc {

// Its parts' default values take nothing from the heap, so building it cannot throw.
MachineState g_machine;  // NOLINT(cert-err58-cpp)

namespace {
// Outside the machine's state: a signal handler sets it, which only a volatile sig_atomic_t
// allows; and a stop asked for between two runs still stops the next one.
volatile std::sig_atomic_t g_stop_signal = 0;

BootState& State() {
  return g_machine.boot;
}

void StopIfRequested() {
  if (const int signal_number = g_stop_signal) throw MachineStop{128 + signal_number};
}
}  // namespace

void Boot(const MachineConfig& config, FrontEnd& front_end) {
  // A fresh machine runs a fresh program: the globals of the program's code, too, start as they
  // did when the process started.
  ResetRunState();
  // A fresh machine: nothing of an earlier run survives in its state.
  MachineState fresh;
  fresh.boot.config = config;
  fresh.boot.front_end = &front_end;
  g_machine = std::move(fresh);
  // Order matters: memory first (the others place their data in it), the clock before DOS.
  PowerOnMemory(config);
  PowerOnVideo(config);
  PowerOnKeyboard();
  PowerOnMouse(config);
  PowerOnEms(config);
  PowerOnClock(config);
  PowerOnDos(config);
}

bool IsBooted() {
  return State().front_end != nullptr;
}

const MachineConfig& Config() {
  return State().config;
}

FrontEnd& TheFrontEnd() {
  return *State().front_end;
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
  State().standard_output += cp437_bytes;
}

std::string TakeStandardOutput() {
  std::string utf8;
  for (const char c : State().standard_output) {
    const auto code = static_cast<std::uint8_t>(c);
    if (code == '\r') continue;
    if (code == '\n' || code == '\t') {
      utf8 += c;
    } else {
      cp437::AppendUtf8(utf8, cp437::kGlyphs[code]);
    }
  }
  State().standard_output.clear();
  return utf8;
}

std::uint64_t NowMs() {
  return State().front_end->NowMs();
}

void IdleForInput() {
  ++State().idle_count;
  StopIfRequested();
  State().front_end->Idle(IdleKind::kPoll, std::nullopt);
  StopIfRequested();
}

void OfferInputTurn() {
  ++State().idle_count;
  StopIfRequested();
  State().front_end->Idle(IdleKind::kPoll, State().front_end->NowMs());
  StopIfRequested();
}

void IdleUntil(std::uint64_t deadline_ms) {
  ++State().idle_count;
  ++State().timed_wait_count;
  StopIfRequested();
  State().front_end->Idle(IdleKind::kWait, deadline_ms);
  StopIfRequested();
}

std::uint64_t IdleCount() {
  return State().idle_count;
}

std::uint64_t TimedWaitCount() {
  return State().timed_wait_count;
}

void NoteServiceCall() {
  ++State().service_call_count;
}

std::uint64_t ServiceCallCount() {
  return State().service_call_count;
}

}  // namespace talmor::pc
