// The files a program marks temporary, kept by their true names and deleted when the run ends
// (real::EndProgram): DOS has no signals, so the end of the program is the one place.
#include "platform/pc/dos_temporary_files.h"

#include <array>

#include "platform/pc/dos_file_system.h"
#include "platform/pc/dos_paths.h"

namespace talmor::pc {

namespace {

// The toolkit marks a file or two at a time.
constexpr int kMaxMarked = 4;
std::array<ShortText, kMaxMarked> g_marked{};
int g_count = 0;

}  // namespace

DosError DosMarkTemporary(const ShortText& path) {
  ShortText name;
  if (const DosError error = DosTrueName(path, name)) return error;
  for (int i = 0; i < g_count; ++i)
    if (g_marked[static_cast<std::size_t>(i)] == name) return kDosOk;
  if (g_count == kMaxMarked) return kDosTooManyOpenFiles;
  g_marked[static_cast<std::size_t>(g_count++)] = name;
  return kDosOk;
}

void DosForgetTemporary(const ShortText& path) {
  ShortText name;
  if (DosTrueName(path, name) != 0) return;
  for (int i = 0; i < g_count; ++i) {
    if (g_marked[static_cast<std::size_t>(i)] != name) continue;
    g_marked[static_cast<std::size_t>(i)] = g_marked[static_cast<std::size_t>(--g_count)];
    return;
  }
}

int MarkedTemporaryCount() {
  return g_count;
}

void DeleteTemporaryFiles() {
  while (g_count > 0) DosDeleteFile(g_marked[static_cast<std::size_t>(--g_count)]);
}

}  // namespace talmor::pc
