#include "manual_reader.h"

#include "base/short_text.h"
#include "manual/manual_file.h"
#include "manual/page_viewer.h"
#include "platform/pc/dos_drives.h"
#include "screen/toolkit_state.h"

namespace talmor {

int RunManualReader(const std::string& host_path) {
  ShortText dos_path;
  // The document drive holds the file whatever the other drives are; only a file gone since the
  // command line was read fails here.
  if (!pc::HostPathToDos(host_path, dos_path)) return 1;
  ManualFileOverride = dos_path;
  StartToolkit("1.0"_t, "TALMOR"_t, false, true);
  StartMemory();
  ShowManual(ShortText());
  StopToolkit();
  return 0;
}

}  // namespace talmor
