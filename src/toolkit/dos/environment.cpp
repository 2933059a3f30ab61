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
  explicit PathEntryReader(const ShortText& text) : text_(text) {}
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

// A directory of the search path as the start of a file's path.
ShortText WithSeparator(ShortText directory) {
  if (!EndsWith(directory, '\\') && !EndsWith(directory, ':')) directory += "\\"_t;
  return directory;
}

// Whether one of the search path's first `index` directories is this one (letter case aside).
bool NamedEarlier(const ShortText& path_text, const ShortText& directory, int index) {
  const ShortText upper = UpperCase(WithSeparator(directory));
  PathEntryReader reader(path_text);
  ShortText earlier;
  for (int i = 0; i < index && reader.Next(earlier); ++i) {
    if (UpperCase(WithSeparator(earlier)) == upper) return true;
  }
  return false;
}

}  // namespace

int PathList(PathEntries& list) {
  PathEntryReader reader(SearchPathText());
  int count = 0;
  ShortText entry;
  while (reader.Next(entry)) list[static_cast<std::size_t>(count++)] = entry;
  return count;
}

ShortText FindProgram(const ShortText& name) {
  if (FileExists(name)) return name;
  const PathParts parts = SplitPath(name);
  const ShortText path_text = SearchPathText();
  PathEntryReader reader(path_text);
  ShortText directory;
  for (int index = 0; reader.Next(directory); ++index) {
    // A directory named again further on (the host's /bin and /usr/bin are often one) gives
    // the same answer: it is looked at once, as a look may read a large directory.
    if (NamedEarlier(path_text, directory, index)) continue;
    ShortText candidate = WithSeparator(directory);
    candidate += parts.name + parts.extension;
    if (FileExists(candidate)) return candidate;
  }
  return name;
}

}  // namespace talmor
