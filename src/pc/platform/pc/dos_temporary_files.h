// The host files a program marks temporary: the kernel deletes each of them when the run ends,
// however it ends (the program returns or halts, the front end stops it, a signal ends it), so
// that none outlives the program. The program deletes its files itself as usual; marking only
// covers an end that comes in between.
#pragma once

#include "base/short_text.h"
#include "platform/pc/dos_kernel.h"

namespace talmor::pc {

// The file the path names (it need not exist yet) is deleted at the end of the run, unless it is
// forgotten first. Errors as the path resolution gives them (dos_paths.h); 4 when too many files
// are marked. A path on the system drive needs nothing: nothing there reaches the host.
DosError DosMarkTemporary(const ShortText& path);
// The file is no longer the kernel's to delete (the program deleted it, or keeps it).
void DosForgetTemporary(const ShortText& path);
// Number of files marked (for tests).
int MarkedTemporaryCount();

// Deletes every marked file that is still there and forgets them all. Async-signal-safe (only
// unlink on paths kept ready), so a fatal signal's handler may call it too.
void DeleteTemporaryFiles();

}  // namespace talmor::pc
