// The shared DOS error code and the toolkit's tests and operations on single files.
#pragma once

#include <cstdint>

#include "base/run_state.h"
#include "base/short_text.h"

namespace talmor {

// The last DOS error: set by every directory search and by TakeIoResult. 0 for success.
inline std::uint16_t DosErrorCode = 0;
TALMOR_RESET_EACH_RUN(DosErrorCode);

// The pending I/O result of the last file operation, now also in DosErrorCode; the pending
// result is cleared.
std::uint16_t TakeIoResult();

// True when the file can be opened for reading and writing (the open mode the toolkit uses); a
// file with the read-only attribute counts as missing.
bool FileExists(const ShortText& path);

// True when the directory search finds an entry other than "." and ".." (patterns allowed).
bool PathExists(const ShortText& path);

// The file's size from the directory search; 0 when nothing is found.
std::int32_t FileSize(const ShortText& path);

// Deletes a file; the system's answer is not looked at.
void DeleteFile(const ShortText& path);

}  // namespace talmor
