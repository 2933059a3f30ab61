// The file handles' part of the machine's state (dos_files.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/pc/dos_devices.h"
#include "platform/pc/dos_files.h"
#include "platform/pc/dos_system_drive.h"

namespace talmor::pc {

inline constexpr std::uint16_t kFirstFileHandle = 5;  // 0..4 are the standard devices

// The read-ahead of a host file: bytes from `start` as the last host read found them. Reads the
// buffer holds cost no host call; a write through any handle drops every buffer.
struct ReadAhead {
  std::vector<std::uint8_t> bytes;  // the buffer, allocated at the first fill
  std::uint32_t count = 0;          // the bytes of it that hold the file from `start`; 0: none
  std::uint32_t start = 0;
  std::uint32_t last_start = 0;  // where the last fill began, kept when dropped
};

struct DosFileHandle {
  bool open = false;
  int fd = -1;  // -1 for a device or a file of the system drive
  std::uint8_t access = kOpenReadWrite;
  std::uint32_t position = 0;
  // False when the host file was opened for reading only (the host refuses writing it) or the
  // handle is a system file's: then writing and truncating give error 5.
  bool writable = true;
  const SystemFile* system_file = nullptr;
  bool disk_full = false;  // on a drive configured full: writes put nothing
  DosDevice device = DosDevice::kNone;
  ReadAhead read_ahead;
};

// The handle table owns the host files of its handles: a table that goes (the state of a run
// that a boot replaces) closes them, and a table moved from holds none.
class FileHandlesState {
 public:
  FileHandlesState();
  FileHandlesState(FileHandlesState&& other) noexcept;
  FileHandlesState& operator=(FileHandlesState&& other) noexcept;
  ~FileHandlesState();

  std::array<DosFileHandle, kDosHandleCount> handles;  // the standard ones open at power-on
  std::uint64_t host_reads = 0;                        // read calls made since the boot

 private:
  void CloseAll() noexcept;
};

}  // namespace talmor::pc
