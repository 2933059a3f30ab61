/*
 * Works out which host file counts as the running program, the directory it sits in, and the DOS
 * name it goes by. A configured path wins over the process's own executable, and failure travels
 * as an empty string, so an unreadable link also gives an empty directory.
 */
#include "platform/pc/running_program.h"

#include <unistd.h>

#include <climits>

#include "platform/pc/dos_names.h"

namespace talmor::pc {

std::string RunningProgramHostPath() {
  // Linux links /proc/self/exe to the executable, links and relative names already resolved.
  char buffer[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
  // readlink adds no terminating zero and does not report a cut path, so a length that fills the
  // buffer counts as a failure, like -1.
  if (length <= 0 || static_cast<std::size_t>(length) >= sizeof buffer) return std::string();
  return std::string(buffer, static_cast<std::size_t>(length));
}

std::string ProgramHostPath(const MachineConfig& config) {
  return config.program_host_path.empty() ? RunningProgramHostPath() : config.program_host_path;
}

std::string ProgramHostDirectory(const MachineConfig& config) {
  const std::string path = ProgramHostPath(config);
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return std::string();
  // "/talmor" gives "/", not an empty string, which would mean that no path is known.
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

ShortText DosProgramName(const std::string& host_name) {
  // Only the last extension goes ("a.b.c" gives "a.b"), and a leading dot starts none, so
  // ".profile" stays whole.
  std::string stem = host_name;
  if (const std::size_t dot = stem.rfind('.'); dot != std::string::npos && dot > 0)
    stem.resize(dot);
  const ShortText cp437 = ShortText::FromUtf8(stem);
  ShortText name;
  for (int i = 0; i < cp437.Length() && name.Length() < 8; ++i) {
    const std::uint8_t c = cp437.AtIndex(i);
    name.Append(IsShortNameChar(c) ? DosUpper(c) : static_cast<std::uint8_t>('_'));
  }
  if (name.Empty()) name = ShortText::FromBytes("PROGRAM");
  return name + ShortText::FromBytes(".EXE");
}

}  // namespace talmor::pc
