#include "dos/environment.h"

#include "dos/console_services.h"
#include "dos/files.h"
#include "dos/path_names.h"
#include "dos/path_text.h"
#include "platform/pc/dos_environment.h"
#include "text/letter_case.h"

namespace talmor {

ShortText GetEnvironment(const ShortText& name) {
  ShortText value;
  if (!pc::DosGetEnvironmentVariable(UpperCase(name), value)) return ShortText();
  return value;
}

ShortText ProgramPath() {
  return pc::DosProgramPath();
}

int PathList(PathEntries& list) {
  ShortText text = GetEnvironment("PATH"_t);
  if (IsNtFamily()) {
    if (!EndsWith(text, ';')) text += ";"_t;
    const ShortText system_root = GetEnvironment("systemroot"_t);
    for (const ShortText& sub : {"\\system32"_t, "\\command"_t}) {
      const ShortText directory = system_root + sub;
      if (PathExists(directory)) text += directory + ";"_t;
    }
  }
  if (text.Empty()) return 0;
  if (!EndsWith(text, ';')) text += ";"_t;

  int count = 0;
  int start = 1;
  for (int at = text.Find(';'); at > 0 && count < kMaxPathEntries; at = text.Find(';', start)) {
    list[static_cast<std::size_t>(count++)] = text.Sub(start, at - start);
    start = at + 1;
  }
  return count;
}

ShortText FindProgram(const ShortText& name) {
  if (FileExists(name)) return name;
  const PathParts parts = SplitPath(name);
  PathEntries entries;
  const int count = PathList(entries);
  for (int i = 0; i < count; ++i) {
    ShortText candidate = entries[static_cast<std::size_t>(i)];
    if (!EndsWith(candidate, '\\') && !EndsWith(candidate, ':')) candidate += "\\"_t;
    candidate += parts.name + parts.extension;
    if (FileExists(candidate)) return candidate;
  }
  return name;
}

}  // namespace talmor
