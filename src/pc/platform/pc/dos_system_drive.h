// The PC's system drive: a small read-only drive that every boot offers (Z:, or the highest
// letter the configuration leaves free), holding the command interpreter COMMAND.COM and the
// SUBST program. It lives in the kernel's memory alone: nothing on it maps to the host, so no
// DOS path on it can read, write or create a host file. Its files open for reading (access 0
// or 2); writing, creating, deleting and changing attributes give error 5, as on a
// write-protected disk. Its free space is 0, so no temporary file is ever placed on it.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/short_text.h"

namespace talmor::pc {

struct SystemFile {
  ShortText name;  // 8.3, upper case
  std::string_view content;
};

// The files of the system drive's root, in name order.
const std::vector<SystemFile>& SystemFiles();
// The file of that name (case ignored), null when there is none.
const SystemFile* FindSystemFile(const ShortText& name);

// The date and time every file of the system drive carries (DOS form): 1991-04-09 05:00.
inline constexpr std::uint16_t kSystemFileDate = (11 << 9) | (4 << 5) | 9;
inline constexpr std::uint16_t kSystemFileTime = 5 << 11;

inline constexpr char kSystemVolumeLabel[] = "TALMOR_SYS";

// Its size: 64 clusters of one 512-byte sector, none of them free.
inline constexpr std::uint16_t kSystemDriveClusters = 64;

// The name of the listing program (the interpreter knows it as a command of its own).
inline constexpr char kSubstProgramName[] = "SUBST.EXE";

}  // namespace talmor::pc
