// Everything about the emulated PC that a run can choose: adapter, devices, memory sizes, DOS
// drives, versions and the start of the clock. Tests change these to reach every case.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace talmor::pc {

// Adapter numbers as the graphics library's detection reports them.
enum Adapter : int {
  kAdapterCga = 1,
  kAdapterMcga = 2,
  kAdapterEga = 3,
  kAdapterEga64 = 4,
  kAdapterEgaMono = 5,
  kAdapter8514 = 6,
  kAdapterHercules = 7,
  kAdapterAtt400 = 8,
  kAdapterVga = 9,
  kAdapterPc3270 = 10,
};

inline bool IsMonochrome(int adapter) {
  return adapter == kAdapterEgaMono || adapter == kAdapterHercules;
}

// Deliberate failures of the expanded memory manager, for tests. A status of 0 means "answer
// normally"; any other value is returned as AH by that function.
struct EmsFaults {
  std::uint8_t status = 0;    // function 40h
  std::uint8_t frame = 0;     // function 41h
  std::uint8_t counts = 0;    // function 42h
  std::uint8_t allocate = 0;  // function 43h
  std::uint8_t map = 0;       // function 44h
  std::uint8_t release = 0;   // function 45h (keeps failing while set)
  int release_failures = 0;   // >0: only the first N releases fail with `release` (or 80h)
};

struct DriveConfig {
  char letter = 'C';
  std::string host_directory;     // the drive's root on the host
  bool confined = true;           // no DOS path, "..", absolute path or link may leave the root
  std::string current_directory;  // DOS form without drive and leading backslash ("" = root)
};

struct SubstConfig {
  char letter = 'S';   // the substituted drive
  std::string target;  // its DOS target, such as "C:\\WORK"
};

struct DateTime {
  int year = 2026, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
};

struct MachineConfig {
  int adapter = kAdapterVga;

  bool mouse_present = true;
  int mouse_buttons = 2;

  int ems_pages = 64;       // pages of 16 KB the manager has; 0 = no manager
  int ems_free_pages = -1;  // -1: all of them are free
  EmsFaults ems_faults;

  std::uint32_t heap_bytes = 350 * 1024;  // conventional memory left to the program's heap

  // Empty: the host file system as drive C:, with the host's current directory, and the host's
  // temporary directory as a scratch drive (the highest letter left free below the system drive)
  // where the toolkit's temporary files go when this user may not write C:\. The system drive
  // (dos_system_drive.h) is Z:, or the highest letter these and the substituted drives leave free.
  std::vector<DriveConfig> drives;
  bool scratch_drive = true;  // with the default drives only
  char current_drive = 'C';
  std::vector<SubstConfig> substs;

  std::uint8_t true_version_major = 5;  // 5.50 is the DOS box of the NT family
  std::uint8_t true_version_minor = 0;
  std::uint16_t windows_version = 0;  // interrupt 2Fh 160Ah: 0 = no Windows, else major*256+minor

  // Host variables are taken when inherit_environment is set; `environment` adds or overrides.
  bool inherit_environment = true;
  std::map<std::string, std::string> environment;

  // The file system permissions (see dos_drives.h). A host file without any write permission bit
  // has the DOS read-only attribute; so do the files listed here. A host file this user may not
  // write (access(W_OK) fails) but that is not read-only opens for reading even with access 2;
  // the files listed in write_protected_host_paths are seen so too, whoever runs (tests running
  // as root, to whom access() grants everything, use both lists).
  std::vector<std::string> read_only_host_paths;
  std::vector<std::string> write_protected_host_paths;
  // Drive letters whose disk takes no more bytes (a full disk, a quota): files are created and
  // opened as usual, but a write through them puts nothing (the free space shown stays the
  // host's).
  std::string full_drives;

  // None: the host's local time at boot.
  std::optional<DateTime> clock_start;

  // The host path of the running program (its DOS form is the program's own path).
  std::string program_host_path;

  // A host directory the program must reach (the file `talmor --manual` reads): when no drive
  // holds it, it becomes a write-protected drive of its own, as the program's directory does.
  std::string document_host_directory;
};

}  // namespace talmor::pc
