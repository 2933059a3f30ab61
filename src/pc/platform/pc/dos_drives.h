// The drives: each letter stands for a host directory. With no drives configured the whole host
// file system is drive C:, whose current directory is the host's. A configured drive is confined
// to its directory: DOS paths are resolved inside it, and a symbolic link that leads out of it is
// refused. A substituted drive stands for a directory of another drive (and is confined as that
// drive is).
//
// The system drive (dos_system_drive.h) is Z:, or the highest letter the configured drives and
// substituted drives leave free; a configured drive Z: keeps its letter. It has no host
// directory.
//
// The program drive: when no drive holds the directory of the running program (a configured
// drive leaves it out, or its DOS path would be too long), that directory becomes a drive of its
// own on the highest letter left free, confined and write-protected, so that the program still
// has a DOS path and finds the files that go with it, and nothing there can be changed. The
// configuration's document directory gets a drive of its own the same way, on the next letter.
//
// Permissions, as DOS shows a host file:
// - Read-only (attribute 01h): the host file has no write permission bit at all (mode & 0222 is
//   0: the user made it read-only), or the configuration lists it in read_only_host_paths. DOS
//   opens it with access 0 only; access 1 or 2, creating over it, deleting it and appending to
//   it give error 5.
// - Not read-only, but the host does not let this user write it (access(W_OK) fails, as for a
//   file of another user with mode 0644; or the configuration lists it in
//   write_protected_host_paths, which tests running as root use): it opens with access 0 and 2
//   (for reading on the host; the handle remembers it, and a write or truncation through it
//   gives error 5), while access 1, creating over it and deleting it give error 5.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/short_text.h"
#include "platform/pc/dos_kernel.h"
#include "platform/pc/machine_config.h"

namespace talmor::pc {

struct DosDrive {
  char letter = 'C';
  std::string root;  // host directory of the root (resolved, without a final slash but "/")
  std::string jail;  // host directory no path may leave; empty for the unconfined host drive
  std::vector<ShortText> current;  // current directory, component by component (short names)
  // A substituted drive: the drive and directory it stands for (short and long names).
  char subst_of = 0;
  std::vector<ShortText> subst_short_path;
  std::vector<ShortText> subst_long_path;
  bool system = false;  // the system drive: no host directory (root and jail are empty)
  // The scratch drive of the default layout: host paths under it keep their C: form.
  bool scratch = false;
  // A drive whose files are read and never written, as on a write-protected disk (the program
  // drive).
  bool write_protected = false;
};

// Drive numbers as DOS counts them in most calls: 0 = the current drive, 1 = A, 2 = B ...
// Function 19h and 0Eh count from 0 = A instead.

// The drive of a letter (either case), null when there is none.
DosDrive* FindDrive(char letter);
char CurrentDriveLetter();
// The drive of a number (0 = current, 1 = A ...), null when there is none.
DosDrive* DriveOfNumber(std::uint8_t number);

// 19h: the current drive, 0 = A. 0Eh: selects a drive (0 = A); error 15 when it does not exist.
std::uint8_t DosGetCurrentDrive();
DosError DosSelectDrive(std::uint8_t drive);
// The number of drive letters DOS accepts (LASTDRIVE).
inline constexpr std::uint8_t kLastDrive = 26;

// 47h: the current directory of a drive (0 = current, 1 = A ...), without drive and leading
// backslash, "" for the root. Error 15 for a drive that does not exist.
DosError DosGetCurrentDirectory(std::uint8_t drive, ShortText& directory);
// 3Bh: makes a directory current on its drive (errors 3, 5, 15 as DOS gives them).
DosError DosChangeDirectory(const ShortText& path);

// 36h: disk space of a drive (0 = current, 1 = A ...), from the host's real figures, clamped
// to what the 16-bit answer holds (at most 2 GB: the product stays a positive 32-bit number).
// The system drive has a small fixed size and no free space.
struct DosDiskSpace {
  std::uint16_t sectors_per_cluster = 0xFFFF;  // FFFFh: the drive does not exist
  std::uint16_t free_clusters = 0;
  std::uint16_t bytes_per_sector = 0;
  std::uint16_t total_clusters = 0;
};
DosDiskSpace DosGetDiskSpace(std::uint8_t drive);

// The substituted drives as "S:" and their targets "C:\WORK", in letter order.
struct SubstitutedDrive {
  char letter = 'S';
  ShortText target;
};
std::vector<SubstitutedDrive> SubstitutedDrives();

// The DOS path (short names) of a host file or directory on a mapped drive; false when no
// drive holds it. A substituted drive is never chosen.
bool HostPathToDos(const std::string& host_path, ShortText& dos_path);

// True when DOS shows the host file as read-only (see the permissions above).
bool HostPathReadOnly(const std::string& host_path);
// The same for a file whose host mode bits are already known (a search reads them once).
bool HostPathReadOnly(const std::string& host_path, unsigned mode);
// True when the host does not let this user write the file (see the permissions above).
bool HostRefusesWriting(const std::string& host_path);

// The letter of the system drive, 0 when every letter is taken.
char SystemDriveLetter();
// The scratch drive of the default layout, 0 when there is none.
char ScratchDriveLetter();
// The program drive, 0 when there is none.
char ProgramDriveLetter();

// Kernel: builds the drive table from the configuration.
void PowerOnDrives(const MachineConfig& config);

}  // namespace talmor::pc
