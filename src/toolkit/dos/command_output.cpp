#include "dos/command_output.h"

#include "dos/console_services.h"
#include "dos/files.h"
#include "dos/temporary_names.h"
#include "platform/pc/dos_exec.h"
#include "platform/pc/dos_temporary_files.h"
#include "platform/pc/dos_text_files.h"
#include "text/blanks.h"

namespace talmor {

ShortText TemporaryOutputPath(int drive) {
  const ShortText root = ShortText::Of(static_cast<std::uint8_t>('A' + drive - 1)) + ":\\"_t;
  const ShortText path = root + UniqueFileNameIn(root);
  // Should the run end before the output is read and erased, the kernel deletes it.
  pc::DosMarkTemporary(path);
  return path;
}

std::uint16_t RunProgram(const ShortText& program, const ShortText& tail) {
  return pc::DosExecute(program, tail.Sub(1, 126));
}

namespace {
// More than any listing of the system holds: a runaway output is not read to its end.
constexpr std::size_t kMaxOutputLines = 4096;
}  // namespace

bool ReadCommandOutput(const ShortText& path, std::vector<ShortText>& lines) {
  lines.clear();
  DelayMs(350);
  bool found = false;
  for (int round = 0; round < 60 && !found; ++round) {
    found = FileExists(path);
    if (!found) DelayMs(50);
  }
  // The last round's wait may have brought it.
  if (!found) found = FileExists(path);
  if (!found) {
    pc::DosForgetTemporary(path);
    return false;
  }

  // Each step's result is taken at once: a pending result would make the close and the erase
  // do nothing, and leave the file behind.
  pc::IoResult();
  pc::TextFile file;
  pc::AssignText(file, path);
  pc::ResetText(file);
  std::uint16_t error = pc::IoResult();
  while (error == 0 && lines.size() < kMaxOutputLines) {
    const bool end = pc::EndOfText(file);
    error = pc::IoResult();
    if (end || error != 0) break;
    ShortText line;
    pc::ReadLineText(file, line);
    error = pc::IoResult();
    if (error == 0) lines.push_back(TrimLeft(line));
  }
  pc::CloseText(file);
  pc::IoResult();
  pc::EraseText(file);
  const std::uint16_t erased = pc::IoResult();
  if (erased == 0) pc::DosForgetTemporary(path);
  DosErrorCode = error != 0 ? error : erased;
  return true;
}

}  // namespace talmor
