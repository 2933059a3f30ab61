// Fuzz target of the manual's line reader and line rules, and of the viewer over such files: any
// bytes as a manual must read forwards to its end and backwards to its start in a bounded number
// of reads, with no line longer than a block, classify without a crash, and show in the viewer
// and the topic list under random keys without a crash or a hang.
//
// With libFuzzer (the libraries built by clang with coverage, in build-fuzz/):
//   cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DTALMOR_TERMINAL=OFF
//     -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -g -O1"
//   cmake --build build-fuzz -j 4 --target talmor_toolkit talmor_headless
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -DTALMOR_LIBFUZZER
//     -Isrc/base -Isrc/pc -Isrc/headless -Isrc/toolkit bench/fuzz_manual_reader.cpp
//     build-fuzz/src/libtalmor_toolkit.a build-fuzz/src/libtalmor_headless.a
//     build-fuzz/src/libtalmor_pc.a build-fuzz/src/libtalmor_base.a -o fuzz_manual
//   ./fuzz_manual -max_total_time=60 -max_len=2000
// Built as a plain program (bench_fuzz_manual_reader), it runs a few thousand random manuals.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "dos/program_paths.h"
#include "manual/help_entry.h"
#include "manual/line_reader.h"
#include "manual/manual_file.h"
#include "manual/viewer_writers.h"
#include "platform/frontends/headless/harness.h"

namespace {

using talmor::ShortText;

std::filesystem::path Directory() {
  static const std::filesystem::path dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "talmor-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return std::filesystem::path(pattern);
  }();
  return dir;
}

void Check(bool ok) {
  if (!ok) std::abort();
}

// Every line both ways: each read moves, or the end is met, within size + 2 reads.
void ReadBothWays(std::size_t size) {
  using namespace talmor;
  std::uint16_t handle = 0;
  Check(OpenTextHandle("C:\\VL.TXT"_t, handle) == 0);
  for (const bool forward : {true, false}) {
    std::size_t reads = 0;
    for (;;) {
      Check(++reads <= size + 2);
      ShortText line;
      int used = 0;
      const ReadStatus status = forward ? ReadLineForward(handle, ManualBlockSize, line, used)
                                        : ReadLineBackward(handle, ManualBlockSize, line, used);
      Check(status != ReadStatus::ReadFailed);
      Check(line.Length() <= ManualBlockSize && used >= line.Length());
      ShortText key;
      TopicStartKey(line, key);
      TopicEndKey(line, key);
      IsPageBreakLine(line);
      IsPageHeaderLine(line);
      Check(MarkedLineWidth(line) <= 6 * line.Length());
      if (used == 0) break;
    }
  }
  CloseTextHandle(handle);
}

void RunOnce(const std::uint8_t* data, std::size_t size, const std::string& keys, bool viewer) {
  {
    std::ofstream out(Directory() / "VL.TXT", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  talmor::headless::RunOptions options;
  options.script = keys;
  options.mouse = false;
  options.drives = std::vector<talmor::pc::DriveConfig>{{'C', Directory().string(), true, ""}};
  const auto run = talmor::headless::RunProgram(options, [&] {
    talmor::ProgramDirectory = talmor::ShortText::FromBytes("C:\\");
    ReadBothWays(size);
    if (viewer) {
      talmor::ShowHelpTopic(talmor::ShortText());
      talmor::HelpTopics();
    }
    return 0;
  });
  Check(!run.stalled && run.exit_code == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  RunOnce(data, size, "PgDn PgDn F2 PgUp PgUp PgDn Esc  End PgUp Esc", true);
  return 0;
}

#ifndef TALMOR_LIBFUZZER
int main() {
  std::mt19937 random(1);
  // Pieces of the format, so that random manuals hold its lines, not only noise.
  const std::vector<std::string> pieces = {"\r\n",
                                           "\n\r",
                                           "\r",
                                           "\n",
                                           "\f",
                                           "\f\r\n",
                                           "\t",
                                           "{",
                                           "}",
                                           "\xF9",
                                           "\xF9Key\xF9\r\n",
                                           std::string("\xAD") + "end Key\r\n",
                                           "\xFE",
                                           "  ",
                                           "   VORNAX-LINE          ",
                                           std::string(1, '\0'),
                                           "\x1A",
                                           "text",
                                           std::string(120, 'x'),
                                           std::string(300, 'y')};
  const char* keys[] = {"PgDn",  "PgUp", "F2",   "Enter", "\"s\"",
                        "\"p\"", "C-L",  "Home", "End",   "\"text\""};
  std::string data;
  const int rounds = 3000;
  for (int round = 0; round < rounds; ++round) {
    data.clear();
    const int parts = static_cast<int>(random() % 80);
    for (int i = 0; i < parts; ++i) {
      if (random() % 4 == 0) {
        data += static_cast<char>(random());
      } else {
        data += pieces[random() % pieces.size()];
      }
    }
    std::string script;
    for (int i = 0; i < 12; ++i) script += std::string(keys[random() % 10]) + " ";
    script += "Esc Esc Esc End Esc Esc Esc";
    RunOnce(reinterpret_cast<const std::uint8_t*>(data.data()), data.size(), script, true);
  }
  std::filesystem::remove_all(Directory());
  std::printf("%d random manuals read both ways and viewed\n", rounds);
  return 0;
}
#endif
