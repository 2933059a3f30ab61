// Drives: free and total space, whether a drive can be written, and the search for a drive to
// hold a temporary file. Drive numbers: 0 the current drive, 1 = A .. 26 = Z.
#pragma once

#include <cstdint>

namespace talmor {

// Bytes free and in all on the drive; -1 when the drive is refused.
std::int32_t DiskFree(int drive);
std::int32_t DiskSize(int drive);

// True unless a probe file could be written to the drive's root and found again (the probe is
// deleted afterwards).
bool DriveNotWritable(char letter);

// The preferred drive (0: the current one) when it comes after B, is writable and has more than
// `minimum` free bytes; otherwise the first such drive of C..Z, then A and B; 0 when none.
int FindWritableDrive(int drive, std::int32_t minimum);

}  // namespace talmor
