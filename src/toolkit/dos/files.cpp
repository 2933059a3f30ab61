#include "dos/files.h"

#include "dos/directory_search.h"
#include "platform/pc/dos_file_system.h"
#include "platform/pc/dos_files.h"
#include "platform/pc/dos_text_files.h"

namespace talmor {

std::uint16_t TakeIoResult() {
  return DosErrorCode = pc::IoResult();
}

bool FileExists(const ShortText& path) {
  if (path.Empty()) return false;
  // The toolkit's open mode is reading and writing: a file with the read-only attribute is refused
  // and counts as missing. (The kernel opens a file the host lets this user only read, such as an
  // installed manual, for reading under this mode, so that one is found.)
  std::uint16_t handle = 0;
  const pc::DosError error = pc::DosOpenFile(path, pc::kOpenReadWrite, handle);
  if (error == 0) pc::DosCloseFile(handle);
  // The open's outcome replaces whatever result was pending, as a run-time open would.
  pc::IoResult();
  DosErrorCode = error;
  return error == 0;
}

bool PathExists(const ShortText& path) {
  DirEntry entry;
  if (FindFirstEntry(path, kAttrAnyEntry, entry).error != 0) return false;
  if (entry.name == "."_t && FindNextEntry(entry) != 0) return false;
  if (entry.name == ".."_t && FindNextEntry(entry) != 0) return false;
  return !entry.name.Empty();
}

std::int32_t FileSize(const ShortText& path) {
  DirEntry entry;
  return FindFirstEntry(path, kAttrAnyEntry, entry).error == 0 ? entry.size : 0;
}

void DeleteFile(const ShortText& path) {
  pc::DosDeleteFile(path);
}

std::uint16_t RenameFile(const ShortText& path, const ShortText& new_path) {
  return pc::DosRenameFile(path, new_path);
}

}  // namespace talmor
