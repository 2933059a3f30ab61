// Power-on resets of the PC's services, called by Boot in this order. Each is defined in the
// file of its service.
#pragma once

#include "platform/pc/machine_config.h"

namespace talmor::pc {

void ResetMemory(const MachineConfig& config);    // memory.cpp: address space, vectors, heap
void ResetVideo(const MachineConfig& config);     // video.cpp: adapter, screen, cursor, console
void ResetKeyboard(const MachineConfig& config);  // keyboard.cpp: BIOS keyboard buffer
void ResetMouse(const MachineConfig& config);     // mouse.cpp: mouse driver
void ResetEms(const MachineConfig& config);       // ems.cpp: expanded memory manager
void ResetGraphics(const MachineConfig& config);  // graphics.cpp: graphics library, ports
void ResetClock(const MachineConfig& config);     // clock.cpp: date and time
void ResetDos(const MachineConfig& config);       // dos_kernel.cpp: drives, files, environment

}  // namespace talmor::pc
