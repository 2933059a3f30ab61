// The manual's readers on a large file, for bench/manual_bench.py: the wall time of FindTextLine
// and the host reads the kernel made for it, then the host reads of paging the viewer N screens
// forwards and back (headless). Prints "name value" lines.
//   bench_manual_scan FILE TEXT SCREENS
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/short_text.h"
#include "manual/manual_file.h"
#include "manual/manual_scans.h"
#include "manual/page_viewer.h"
#include "platform/frontends/headless/harness.h"
#include "platform/pc/dos_drives.h"
#include "platform/pc/dos_files.h"
#include "screen/toolkit_state.h"

namespace {

using namespace talmor;

headless::RunOptions OptionsFor(const std::string& host_path) {
  headless::RunOptions options;
  options.keep_dumps = false;
  options.machine.document_host_directory = std::filesystem::path(host_path).parent_path().string();
  return options;
}

// The manual's DOS path on the booted PC, set as the viewer's file.
bool UseManual(const std::string& host_path) {
  ShortText dos_path;
  if (!pc::HostPathToDos(host_path, dos_path)) return false;
  ManualFileOverride = dos_path;
  StartToolkit("1.0"_t, "BENCH"_t, false, false);
  StartMemory();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: bench_manual_scan FILE TEXT SCREENS\n", stderr);
    return 2;
  }
  const std::string host_path = std::filesystem::absolute(argv[1]).string();
  const ShortText text = ShortText::FromUtf8(argv[2]);
  const int screens = static_cast<int>(std::strtol(argv[3], nullptr, 10));

  double find_seconds = 0;
  std::int32_t offset = -1;
  std::uint64_t find_reads = 0;
  headless::RunOptions find = OptionsFor(host_path);
  headless::RunProgram(find, [&] {
    if (!UseManual(host_path)) return 1;
    std::int32_t breaks = 0;
    const std::uint64_t reads = pc::DosHostReadCount();
    const auto start = std::chrono::steady_clock::now();
    offset = FindTextLine(ManualPath(), text, 0, breaks);
    find_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    find_reads = pc::DosHostReadCount() - reads;
    StopToolkit();
    return 0;
  });

  headless::RunOptions page = OptionsFor(host_path);
  for (int i = 0; i < screens; ++i) page.script += "PgDn\n";
  for (int i = 0; i < screens; ++i) page.script += "PgUp\n";
  page.script += "Esc\n";
  std::uint64_t page_reads = 0;
  double page_seconds = 0;
  headless::RunProgram(page, [&] {
    if (!UseManual(host_path)) return 1;
    const std::uint64_t reads = pc::DosHostReadCount();
    const auto start = std::chrono::steady_clock::now();
    ShowManual(ShortText());
    page_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    page_reads = pc::DosHostReadCount() - reads;
    StopToolkit();
    return 0;
  });

  std::printf("find_seconds %.6f\nfind_offset %d\nfind_host_reads %llu\n", find_seconds, offset,
              static_cast<unsigned long long>(find_reads));
  std::printf("page_screens %d\npage_host_reads %llu\npage_seconds %.6f\n", 2 * screens,
              static_cast<unsigned long long>(page_reads), page_seconds);
  return offset < 0 ? 1 : 0;
}
