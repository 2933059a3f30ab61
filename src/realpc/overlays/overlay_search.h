// Finding the program's overlay file before anything else of the program runs.
#pragma once

#include <cstdint>

namespace talmor::realpc {

inline constexpr int kOverlayPathMax = 128;

// The overlay file is the running program's own path with the extension ".OVR", beside the
// program, else along PATH (an entry, a backslash unless the entry ends with one or with a
// colon, the file's name; an empty entry is the root of the current drive). Opens it for
// reading: the handle, or -1. `path` receives the path found, or the one asked for when none
// was found; `program` the program's path (both zero-terminated, upper case).
int OpenOverlayFile(std::uint16_t psp_segment, char (&path)[kOverlayPathMax],
                    char (&program)[kOverlayPathMax]);

}  // namespace talmor::realpc
