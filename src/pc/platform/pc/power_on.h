// The power-on steps of the PC's services, run by Boot in this order once the machine's state is
// a fresh value (machine_state.h). Each sets up what depends on the configuration or lives in
// the address space; none resets anything. Each is defined in the file of its service.
#pragma once

#include "platform/pc/machine_config.h"

namespace talmor::pc {

void PowerOnMemory(const MachineConfig& config);  // memory.cpp: address space, vectors, heap
void PowerOnVideo(const MachineConfig& config);   // video.cpp: adapter, screen, cursor
void PowerOnKeyboard();                           // keyboard.cpp: BIOS keyboard buffer
void PowerOnMouse(const MachineConfig& config);   // mouse.cpp: mouse driver
void PowerOnEms(const MachineConfig& config);     // ems.cpp: expanded memory manager
void PowerOnClock(const MachineConfig& config);   // clock.cpp: date and time
void PowerOnDos(const MachineConfig& config);     // dos_kernel.cpp: drives, environment

}  // namespace talmor::pc
