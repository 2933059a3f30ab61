#include "dos/disks.h"

#include "dos/files.h"
#include "dos/paths.h"
#include "dos/temporary_names.h"
#include "platform/pc/dos_drives.h"
#include "platform/pc/dos_file_system.h"
#include "platform/pc/dos_temporary_files.h"
#include "platform/pc/dos_text_files.h"

namespace talmor {

namespace {

enum class Space { kFree, kTotal };

std::int32_t AskDiskSpace(int drive, Space which) {
  const pc::DosDiskSpace space = pc::DosGetDiskSpace(static_cast<std::uint8_t>(drive));
  if (space.sectors_per_cluster == 0xFFFF) return -1;
  const std::uint32_t clusters = which == Space::kFree ? space.free_clusters : space.total_clusters;
  // 32-bit arithmetic, as the system's own figures are given.
  return static_cast<std::int32_t>(std::uint32_t{space.sectors_per_cluster} * clusters *
                                   space.bytes_per_sector);
}

std::int32_t DiskSpace(int drive, Space which) {
  if (drive < 0 || drive > 26) return -1;
  const std::int32_t first = AskDiskSpace(drive, which);
  return first != -1 ? first : AskDiskSpace(drive, which);
}

bool Writable(int drive, std::int32_t minimum) {
  return !DriveNotWritable(static_cast<char>('A' + drive - 1)) && DiskFree(drive) > minimum;
}

}  // namespace

std::int32_t DiskFree(int drive) {
  return DiskSpace(drive, Space::kFree);
}

std::int32_t DiskSize(int drive) {
  return DiskSpace(drive, Space::kTotal);
}

bool DriveNotWritable(char letter) {
  if (!DriveLetterExists(letter)) return true;
  const ShortText root = ShortText::Of(static_cast<std::uint8_t>(letter)) + ":\\"_t;
  ShortText probe;
  for (std::uint32_t n = 1; n <= 0xFFFF; ++n) {
    probe = (root + RandomName8(static_cast<std::uint16_t>(n))).Sub(1, 10);
    if (!PathExists(probe)) break;
  }

  pc::IoResult();  // a result left pending elsewhere must not stop the probe
  pc::DosMarkTemporary(probe);
  pc::TextFile file;
  pc::AssignText(file, probe);
  pc::RewriteText(file);
  pc::WriteLineText(file, ShortText());
  // A failed write stays pending and would make the close do nothing, keeping the handle: take
  // it first, so the file is closed whatever happened.
  const std::uint16_t write_error = pc::IoResult();
  pc::CloseText(file);
  const std::uint16_t close_error = pc::IoResult();
  DosErrorCode = write_error != 0 ? write_error : close_error;
  const bool written = DosErrorCode == 0;
  const bool found = PathExists(probe);
  // A probe that was created but could not be written is not left behind either; one that could
  // not be deleted stays marked, for the kernel to delete at the end of the run.
  if (!found || pc::DosDeleteFile(probe) == 0) pc::DosForgetTemporary(probe);
  return !(written && found);
}

int FindWritableDrive(int drive, std::int32_t minimum) {
  const int preferred = drive == 0 ? CurrentDriveLetter() - 'A' + 1 : drive;
  if (preferred > 2 && preferred <= 26 && Writable(preferred, minimum)) return preferred;
  for (int candidate = 3; candidate <= 26; ++candidate)
    if (Writable(candidate, minimum)) return candidate;
  for (int candidate = 1; candidate <= 2; ++candidate)
    if (Writable(candidate, minimum)) return candidate;
  return 0;
}

}  // namespace talmor
