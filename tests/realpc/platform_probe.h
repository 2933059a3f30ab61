// A small program over the platform interface alone, run on both PCs: in DOSBox as PROBE.EXE and
// on the emulated PC by its host test, with the same keys. Both screens must equal the expected
// dump (expected_probe_screen.txt), cell by cell.
#pragma once

namespace talmor::probe {

// Draws the probe's screen: a window whose text wraps and scrolls, three keys read through the
// BIOS, the *.TXT files of C:\DATA by name and size, the lines of C:\DATA\LINES.TXT, the heap's
// and far memory's checks; then waits for a key (the screen is dumped there) and ends.
int RunPlatformProbe();

}  // namespace talmor::probe
