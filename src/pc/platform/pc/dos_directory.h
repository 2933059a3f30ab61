// Host directories as DOS sees them: every entry gets its long name (the host name in code page
// 437) and a short 8.3 name. A host name that already is a valid short name keeps it (upper
// case); any other gets an alias such as LONGFI~1.TXT. Aliases are made in the byte order of the
// host names, after the real short names have been claimed, so the same directory always gives
// the same aliases and an alias never hides a real name. Once given, a short name stays with its
// host name until the next boot, whatever comes and goes beside it, as a file system that
// stores its aliases keeps them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/short_text.h"

namespace talmor::pc {

struct HostEntry {
  std::string host_name;  // the name on the host, as bytes
  ShortText long_name;    // in code page 437; characters it lacks or DOS forbids become '_'
  ShortText short_name;   // upper case 8.3 name
};

// The entries of a host directory other than "." and "..", in byte order of their host names.
// False when the directory cannot be read. Names too long for a DOS name are left out.
bool ListHostDirectory(const std::string& host_directory, std::vector<HostEntry>& entries);

// Kernel: forgets the short names given (a boot gives them anew).
void ForgetHostNames();

// The entry a DOS component names: its long name or its short name, case ignored. Null when
// none does.
const HostEntry* FindHostEntry(const std::vector<HostEntry>& entries, const ShortText& name);

// What DOS shows of a host file or directory (links followed).
struct HostFileInfo {
  bool exists = false;
  bool directory = false;
  bool writable = true;           // the user may write it (access W_OK)
  std::uint32_t size = 0;         // low 32 bits
  std::uint16_t dos_time = 0;     // last write, packed DOS form
  std::uint16_t dos_date = 0x21;  // 1980-01-01
};
HostFileInfo StatHostPath(const std::string& host_path);

// The packed DOS date and time of a host time (local time; clamped to 1980..2107).
void PackDosDateTime(std::int64_t unix_seconds, std::uint16_t& dos_date, std::uint16_t& dos_time);

// Host name <-> code page 437.
ShortText HostNameToDos(const std::string& host_name);
std::string DosNameToHost(const ShortText& dos_name);

}  // namespace talmor::pc
