#include "dos/error_log.h"

#include "dos/disks.h"
#include "dos/files.h"
#include "platform/pc/dos_text_files.h"
#include "screen/toolkit_state.h"
#include "text/dates.h"

namespace talmor {

void AppendErrorLog(const ShortText& message) {
  const std::int32_t free_bytes = DiskFree(0);
  if (free_bytes < 400) return;  // also -1, a drive that does not answer

  const ShortText log = ProgramName + ".err"_t;
  const bool exists = FileExists(log);
  pc::TextFile file;
  pc::AssignText(file, log);
  if (exists)
    pc::AppendText(file);
  else
    pc::RewriteText(file);
  pc::WriteLineText(file, DateText() + " à "_t + TimeText() + ": "_t + message);
  // The result of a failed open or write is taken before the close, which a pending result
  // would skip, leaving the file open.
  const std::uint16_t write_error = pc::IoResult();
  pc::CloseText(file);
  const std::uint16_t close_error = pc::IoResult();
  DosErrorCode = write_error != 0 ? write_error : close_error;
}

}  // namespace talmor
