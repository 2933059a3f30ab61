// The expanded memory handles the program holds. DOS does not give expanded memory back when a
// program ends, so the end of the run releases what the program did not.
#pragma once

#include "platform/pc/registers.h"

namespace talmor::pc {

// Sees each call of the EMS manager (interrupt 67h) with its answer: an allocation (43h) adds
// its handle, a release (45h) removes it.
void NoteEmsCall(const Registers& asked, const Registers& answer);

// Releases every handle still held.
void ReleaseHeldEms();

}  // namespace talmor::pc
