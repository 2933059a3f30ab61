#include "platform/pc/dos_environment.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "platform/pc/dos_drives.h"
#include "platform/pc/dos_names.h"
#include "platform/pc/machine_state.h"
#include "platform/pc/running_program.h"

namespace talmor::pc {

namespace {

std::vector<EnvironmentVariable>& Variables() {
  return Machine().environment.variables;
}

std::string ToDos(const std::string& utf8) {
  std::string bytes;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const int code = cp437::FromUnicode(cp437::DecodeUtf8(utf8, pos));
    bytes.push_back(static_cast<char>(code < 0 ? '?' : code));
  }
  return bytes;
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(DosUpper(static_cast<std::uint8_t>(c)));
  return text;
}

void Set(const std::string& name, const std::string& value) {
  const auto found = std::find_if(Variables().begin(), Variables().end(),
                                  [&](const EnvironmentVariable& v) { return v.first == name; });
  if (found != Variables().end())
    found->second = value;
  else
    Variables().emplace_back(name, value);
}

// The host's search path with each directory in its DOS form.
std::string DosSearchPath(const std::string& host_path) {
  std::string dos;
  std::size_t start = 0;
  while (start <= host_path.size()) {
    std::size_t end = host_path.find(':', start);
    if (end == std::string::npos) end = host_path.size();
    const std::string entry = host_path.substr(start, end - start);
    start = end + 1;
    ShortText dos_entry;
    if (entry.empty() || !HostPathToDos(entry, dos_entry)) continue;
    if (!dos.empty()) dos.push_back(';');
    dos += dos_entry.Bytes();
  }
  return dos;
}

// The program's directory on its drive (the program drive when no other holds it) and its DOS
// name; the bare name when no drive letter is left for it, empty without a program path.
ShortText ProgramPath(const MachineConfig& config) {
  const std::string host_path = ProgramHostPath(config);
  if (host_path.empty()) return ShortText();
  const ShortText name = DosProgramName(host_path.substr(host_path.rfind('/') + 1));
  ShortText directory;
  if (!HostPathToDos(ProgramHostDirectory(config), directory)) return name;
  if (directory.AtIndex(directory.Length() - 1) != '\\') directory.Append('\\');
  return directory + name;
}

}  // namespace

const std::vector<EnvironmentVariable>& DosEnvironment() {
  return Variables();
}

bool DosGetEnvironmentVariable(const ShortText& name, ShortText& value) {
  for (const EnvironmentVariable& variable : Variables())
    if (variable.first == name.View()) {
      value = ShortText::FromBytes(variable.second);
      return true;
    }
  value = ShortText();
  return false;
}

ShortText DosProgramPath() {
  return Machine().environment.program_path;
}

void PowerOnEnvironment(const MachineConfig& config) {
  if (config.inherit_environment) {
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
      const std::string text = *entry;
      const std::size_t equals = text.find('=');
      if (equals == std::string::npos || equals == 0) continue;
      const std::string name = Upper(ToDos(text.substr(0, equals)));
      const std::string value = text.substr(equals + 1);
      // The first of two names that differ only in case wins, as on a host that ignores case.
      if (std::any_of(Variables().begin(), Variables().end(),
                      [&](const EnvironmentVariable& v) { return v.first == name; }))
        continue;
      Variables().emplace_back(name, name == "PATH" ? DosSearchPath(value) : ToDos(value));
    }
  }
  // The interpreter and the search path's last entry are on the system drive (without one, the
  // interpreter is named on the boot drive, where program execution still knows it).
  const char system = SystemDriveLetter();
  std::string comspec(1, system != 0 ? system : CurrentDriveLetter());
  comspec += ":\\";
  comspec += kInterpreterName;
  Set("COMSPEC", comspec);
  if (system != 0) {
    const auto host = std::find_if(Variables().begin(), Variables().end(),
                                   [](const EnvironmentVariable& v) { return v.first == "PATH"; });
    std::string path = host != Variables().end() ? host->second : std::string();
    if (!path.empty() && path.back() != ';') path.push_back(';');
    path += std::string(1, system) + ":\\";
    Set("PATH", path);
  }
  for (const auto& [name, value] : config.environment) Set(Upper(ToDos(name)), ToDos(value));
  Machine().environment.program_path = ProgramPath(config);
}

}  // namespace talmor::pc
