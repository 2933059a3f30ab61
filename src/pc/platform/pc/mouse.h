// The DOS mouse driver (interrupt 33h) in text mode: reset, show and hide with the driver's
// visibility counter, position and buttons, set position, horizontal and vertical ranges, over
// a virtual screen of 640 x 200 pixels (8 per cell). While visible, the software pointer
// changes the attribute of the cell under it in video memory.
#pragma once

#include "platform/pc/registers.h"

namespace talmor::pc {

// Function 0 reset: AX=FFFFh and BX = number of buttons (AX=0 when no mouse is installed).
// 1 show, 2 hide, 3 position (CX, DX) and buttons (BX), 4 set position (CX, DX),
// 7 horizontal range (CX..DX), 8 vertical range (CX..DX). Without a mouse only function 0
// answers.
void MouseInterrupt(Registers& registers);

// The keyboard BIOS calls this on every key status check or read, so that the driver can tell
// a program spinning on the mouse alone (which must give the front end its idle point) from a
// polling loop that also looks at the keyboard.
void NoteKeyPoll();

// The program may read an unchanged mouse this many times in a row, without polling the keys,
// before the driver treats it as waiting for input. Polling loops read the mouse a few dozen
// times between key polls (once per menu line and button); this stays well above that. Two
// unchanged reads with nothing but a timed wait between them give the front end an input turn
// that does not hold the program (see mouse.cpp).
inline constexpr int kUnchangedMouseReadsBeforeIdle = 1000;

}  // namespace talmor::pc
