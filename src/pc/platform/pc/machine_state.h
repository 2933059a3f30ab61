// The emulated PC's state as one value. Each service keeps its part in a member, declared beside
// the service; the default member initialisers are the power-on values that do not depend on the
// configuration. Booting assigns a fresh value (so nothing of an earlier run survives in it) and
// then runs the power-on steps that depend on the configuration (machine.cpp).
//
// Outside the value, each with its reason where it is defined: the address space's bytes and
// block tables (memory.cpp), the stop flag set by signal handlers (machine.cpp) and the
// temporary files that a signal handler deletes (dos_temporary_files.cpp).
#pragma once

#include <cstdint>
#include <string>

#include "platform/frontend.h"
#include "platform/pc/clock_state.h"
#include "platform/pc/console_state.h"
#include "platform/pc/dos_drives_state.h"
#include "platform/pc/dos_files_state.h"
#include "platform/pc/dos_listings_state.h"
#include "platform/pc/dos_search_state.h"
#include "platform/pc/dos_short_names_state.h"
#include "platform/pc/dos_state.h"
#include "platform/pc/ems_state.h"
#include "platform/pc/graphics_state.h"
#include "platform/pc/machine_config.h"
#include "platform/pc/memory_state.h"
#include "platform/pc/mouse_state.h"
#include "platform/pc/video_state.h"

namespace talmor::pc {

// The machine's own part (machine.cpp): what it was booted with and what it counts since.
struct BootState {
  MachineConfig config;
  FrontEnd* front_end = nullptr;  // none: not booted
  std::uint64_t idle_count = 0;
  std::uint64_t timed_wait_count = 0;
  std::uint64_t service_call_count = 0;
  std::string standard_output;  // CP437 bytes, until the front end takes them
};

struct MachineState {
  BootState boot;
  HeapState heap;
  VideoState video;
  ConsoleState console;
  MouseState mouse;
  EmsState ems;
  GraphicsState graphics;
  ClockState clock;
  DrivesState drives;
  FileHandlesState files;
  SearchesState searches;
  ShortNamesState short_names;
  ListingsState listings;
  ConsoleDeviceState console_device;
  EnvironmentState environment;
  ExecState exec;
  DiskTransferState disk_transfer;
  TextFilesState text_files;
};

// The one machine, defined in machine.cpp. Reached through Machine() by the services only.
extern MachineState g_machine;
inline MachineState& Machine() {
  return g_machine;
}

}  // namespace talmor::pc
