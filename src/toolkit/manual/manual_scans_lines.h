// The walk under the manual's whole-file scans: the file's lines as a text file reads them (a
// line ends at CR, a line feed right after it is skipped; the first end-of-file character 26 ends
// the file; past 255 characters the rest of a line is skipped), each counted as its kept length
// + 2 bytes. The file is read through DOS in large blocks, and a text searched for is looked for
// in the block as a whole: only a line where it is found is looked at more closely, so that the
// cost is the file's bytes rather than its lines.
#pragma once

#include <cstdint>

#include "base/short_text.h"

namespace talmor {

// Bytes per DOS read of the walk (the one block it holds, with at most one line's head): the
// machine's large read (platform/pc/dos_files.h), a few kilobytes where all of a program's data
// shares one 64 KB segment.
int ScanBlockBytes();

struct LineScan {
  ShortText text;               // the line to stop at holds this (empty: no text is looked for)
  std::int32_t from = 0;        // ... and starts at or after this offset
  bool stop_at_breaks = false;  // or: stop once this many page-break lines are passed
  std::int32_t breaks = 0;
};

struct LineScanStop {
  bool stopped = false;       // the scan stopped on its line, rather than at the end of the file
  std::int32_t offset = 0;    // that line's offset (past it for a page break), else the end's
  std::int32_t breaks = 0;    // page-break lines before the offset
  std::uint16_t failure = 0;  // the DOS open's error, or 100 a failed read: the file ends there
};

// Walks the file at path (a DOS path) from its first line; block_bytes is for tests.
LineScanStop ScanManualLines(const ShortText& path, const LineScan& scan,
                             int block_bytes = ScanBlockBytes());

}  // namespace talmor
