// The command runs of the system inspection: a temporary output file in the root of a drive,
// the program-execution service, and the output read back line by line once it appears.
#pragma once

#include <cstdint>
#include <vector>

#include "base/short_text.h"

namespace talmor {

// "X:\" and a name that does not exist there yet, for a drive number 1..26, marked temporary:
// the kernel deletes the file if the run ends before ReadCommandOutput erased it.
ShortText TemporaryOutputPath(int drive);

// Runs the program with the command tail (at most 126 characters); the DOS error of the run.
std::uint16_t RunProgram(const ShortText& program, const ShortText& tail);

// Waits for the output file (350 ms, then up to 60 rounds of 50 ms), reads its lines without
// their leading spaces, then closes and erases it (and forgets its mark). False, and no lines,
// when it never appeared.
bool ReadCommandOutput(const ShortText& path, std::vector<ShortText>& lines);

}  // namespace talmor
