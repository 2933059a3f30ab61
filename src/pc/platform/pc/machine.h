// The emulated PC as a whole: booting it with a configuration and a front end, ending the
// program, and the idle points where the front end gets control.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/frontend.h"
#include "platform/pc/machine_config.h"

namespace talmor::pc {

// Thrown to end the running program: by Halt (the program's own exit code) and by a headless
// front end whose script is used up (exit code 0). The harness that started the program catches
// it; toolkit code never does.
struct MachineStop {
  int exit_code = 0;
};

// Starts a fresh machine for this configuration, connected to the front end (which must outlive
// the run): its state is a new value (machine_state.h) and its services run their power-on
// steps. Every global registered with TALMOR_RESET_EACH_RUN goes back to its start value too.
void Boot(const MachineConfig& config, FrontEnd& front_end);
bool IsBooted();

const MachineConfig& Config();
FrontEnd& TheFrontEnd();

// Ends the program with an exit code (never returns).
[[noreturn]] void Halt(int exit_code);

// A signal asks the program to end (async-signal-safe: only a flag is set). The run stops at the
// next idle point with MachineStop (exit code 128 + the signal), which unwinds the program in
// order; the front end waiting there returns at once when it sees StopRequested.
void RequestStop(int signal_number);
bool StopRequested();
// The signal that asked to stop (0 for none), cleared. A runner takes it once the run has ended
// and the terminal is given back, and ends the process by that signal.
int TakeStopSignal();

// The run has ended, however it ended: the temporary files the program marked are deleted
// (dos_temporary_files.h). Runners call it before they give anything back.
void EndRun();

// What the program writes to its standard output (CP437 bytes). A front end owns the terminal
// while the program runs, so the text is kept and printed once the terminal has been given back:
// the front end takes it, as UTF-8 with "\n" line ends, after the program ends.
void WriteStandardOutput(std::string_view cp437_bytes);
std::string TakeStandardOutput();

// Machine time in milliseconds since boot, from the front end.
std::uint64_t NowMs();

// Idle points. A poll that found nothing calls IdleForInput; a wait calls IdleUntil with its
// deadline. Both go to the front end, which presents the screen first. OfferInputTurn gives the
// front end an input turn that does not hold the program: what input there is gets delivered
// (a script's next event), and it returns at once.
void IdleForInput();
void IdleUntil(std::uint64_t deadline_ms);
void OfferInputTurn();

// Number of times the program went idle (for tests and benchmarks), and how many of those were
// timed waits.
std::uint64_t IdleCount();
std::uint64_t TimedWaitCount();

// Plain waits. A loop that does nothing but read the clock or the mouse is waiting for one of
// them to change, and only such a loop is handed to the front end by those readers; a loop that
// does anything else runs at full speed. Every service that is not such a reading (the
// interrupts, screen output) notes itself here, and the readers compare the count.
void NoteServiceCall();
std::uint64_t ServiceCallCount();

}  // namespace talmor::pc
