#include "manual/manual_scans.h"

#include "dos/files.h"
#include "dos/text_files.h"
#include "manual/manual_file.h"
#include "memory/error_reporting.h"

namespace talmor {

std::int32_t FindTextLine(const ShortText& path, const ShortText& text, std::int32_t from,
                          std::int16_t& breaks) {
  breaks = 0;
  if (text.Empty()) return 0;
  TextFile file;
  OpenTextForReading(file, path);
  std::int32_t offset = 0;
  std::int16_t passed = 0;
  std::int32_t found = -1;
  while (!AtEndOfText(file)) {
    const ShortText line = ReadTextLine(file);
    if (line.Find(text) > 0 && offset >= from) {
      found = offset;
      break;
    }
    offset += line.Length() + 2;
    if (IsPageBreakLine(line)) ++passed;
  }
  CloseTextFile(file);
  TakeIoResult();
  if (found >= 0) breaks = passed;
  return found;
}

std::int32_t FindPageStart(const ShortText& path, std::int16_t& n) {
  if (n == 0) return 0;
  TextFile file;
  OpenTextForReading(file, path);
  std::int32_t offset = 0;
  std::int16_t passed = 0;
  while (passed < n && !AtEndOfText(file)) {
    const ShortText line = ReadTextLine(file);
    offset += line.Length() + 2;
    if (IsPageBreakLine(line)) ++passed;
  }
  CloseTextFile(file);
  TakeIoResult();
  n = passed;
  return offset;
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
