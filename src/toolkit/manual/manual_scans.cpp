#include "manual/manual_scans.h"

#include "dos/files.h"
#include "dos/text_files.h"
#include "manual/manual_file.h"
#include "manual/manual_scans_lines.h"
#include "memory/error_reporting.h"

namespace talmor {

std::int32_t FindTextLine(const ShortText& path, const ShortText& text, std::int32_t from,
                          std::int32_t& breaks) {
  breaks = 0;
  if (text.Empty()) return 0;
  // A result left pending by an earlier call makes the file read as empty; the scans never
  // report, they only leave the outcome in DosErrorCode.
  if (TakeIoResult() != 0) return -1;
  LineScan scan;
  scan.text = text;
  scan.from = from;
  const LineScanStop stop = ScanManualLines(path, scan);
  DosErrorCode = stop.failure;
  if (!stop.stopped) return -1;
  breaks = stop.breaks;
  return stop.offset;
}

std::int32_t FindPageStart(const ShortText& path, std::int32_t& n) {
  if (n == 0) return 0;
  LineScanStop stop;
  if (TakeIoResult() == 0) {
    LineScan scan;
    scan.stop_at_breaks = true;
    scan.breaks = n;
    stop = ScanManualLines(path, scan);
    DosErrorCode = stop.failure;
  }
  n = stop.breaks;
  return stop.offset;
}

std::uint16_t CheckManual() {
  const ShortText path = ManualPath();
  if (!FileExists(path)) return 0;
  TextFile file;
  OpenTextForReading(file, path);
  ReadTextLine(file);
  const std::uint16_t code = CheckIOResult(1);
  CloseTextFile(file);
  TakeIoResult();
  return code;
}

}  // namespace talmor
