#include "dos/environment.h"

#include <algorithm>
#include <vector>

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

namespace {

// "PATH" (with the system directories of an NT-family DOS box), each directory followed by a
// semicolon; empty when there is none.
ShortText SearchPathText() {
  ShortText text = GetEnvironment("PATH"_t);
  if (IsNtFamily()) {
    if (!EndsWith(text, ';')) text += ";"_t;
    const ShortText system_root = GetEnvironment("systemroot"_t);
    for (const ShortText& sub : {"\\system32"_t, "\\command"_t}) {
      const ShortText directory = system_root + sub;
      if (PathExists(directory)) text += directory + ";"_t;
    }
  }
  if (!text.Empty() && !EndsWith(text, ';')) text += ";"_t;
  return text;
}

// The search path's directories in order, at most kMaxPathEntries of them, one at a time (a table
// of them all would take 20 KB of a real-mode program's stack).
class PathEntryReader {
 public:
  PathEntryReader() : text_(SearchPathText()) {}
  bool Next(ShortText& entry) {
    const int at = text_.Find(';', start_);
    if (at <= 0 || taken_ == kMaxPathEntries) return false;
    entry = text_.Sub(start_, at - start_);
    start_ = at + 1;
    ++taken_;
    return true;
  }

 private:
  ShortText text_;
  int start_ = 1;
  int taken_ = 0;
};

}  // namespace

int PathList(PathEntries& list) {
  PathEntryReader reader;
  int count = 0;
  ShortText entry;
  while (reader.Next(entry)) list[static_cast<std::size_t>(count++)] = entry;
  return count;
}

ShortText FindProgram(const ShortText& name) {
  if (FileExists(name)) return name;
  const PathParts parts = SplitPath(name);
  PathEntryReader reader;
  ShortText candidate;
  std::vector<ShortText> looked_at;
  while (reader.Next(candidate)) {
    if (!EndsWith(candidate, '\\') && !EndsWith(candidate, ':')) candidate += "\\"_t;
    candidate += parts.name + parts.extension;
    // A directory named again further on (the host's /bin and /usr/bin are often one) gives
    // the same answer: it is looked at once, as a look may read a large directory.
    const ShortText upper = UpperCase(candidate);
    if (std::find(looked_at.begin(), looked_at.end(), upper) != looked_at.end()) continue;
    if (FileExists(candidate)) return candidate;
    looked_at.push_back(upper);
  }
  return name;
}

}  // namespace talmor
