// The shared DOS error code and the toolkit's tests and operations on single files.
#pragma once

#include <cstdint>

#include "base/run_state.h"
#include "base/short_text.h"

namespace talmor {

// The last DOS error: set by every directory search and by TakeIoResult. 0 for success.
inline std::uint16_t DosErrorCode = 0;
TALMOR_RESET_EACH_RUN(DosErrorCode);

// Returns and clears the I/O result left by the last file call, copying it into DosErrorCode.
std::uint16_t TakeIoResult();

// Tries a read-write open, as the toolkit's own opens are; so a read-only file answers false just
// like an absent one.
bool FileExists(const ShortText& path);

// True when the directory search finds an entry other than "." and ".." (patterns allowed).
bool PathExists(const ShortText& path);

// The file's size from the directory search; 0 when nothing is found.
std::int32_t FileSize(const ShortText& path);

// Deletes a file; the system's answer is not looked at.
void DeleteFile(const ShortText& path);

// Gives a file a new name (which must not exist yet) on the same drive; the DOS error code, 0
// when renamed.
std::uint16_t RenameFile(const ShortText& path, const ShortText& new_path);

}  // namespace talmor
