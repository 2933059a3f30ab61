// The screen renderer alone, on recorded screens: the CPU time and the bytes of each frame.
//
//   bench_screen_render DUMPS [ROUNDS [EVICT_KB]]
//
// DUMPS is the output of a headless run with `--dump both` (each screen 25 lines of text, then
// 25 lines of attributes in hex), such as the manual viewer paged with "PgDn dump PgDn dump ...".
// The screens are drawn one after the other, ROUNDS times over (default 200), for an xterm with
// 256 colours in UTF-8, as the terminal front end draws them; printed: the median time of a
// frame and the bytes a frame takes. With EVICT_KB, that many kilobytes are written between
// frames (not timed), as a program's own work between two frames leaves the caches cold.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#if TALMOR_HAS_TERMINAL

#include "base/cp437.h"
#include "platform/frontends/terminal/screen_renderer.h"
#include "platform/frontends/terminal/terminal_codes.h"

namespace {

using namespace talmor;
using Screen = std::array<std::uint8_t, pc::kScreenBytes>;

std::vector<Screen> ReadDumps(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::vector<Screen> screens;
  const std::size_t rows = pc::kScreenRows;
  for (std::size_t first = 0; first + 2 * rows <= lines.size(); first += 2 * rows) {
    Screen s{};
    for (std::size_t row = 0; row < rows; ++row) {
      const std::string& text = lines[first + row];
      const std::string& attributes = lines[first + rows + row];
      std::size_t at = 0;
      for (std::size_t column = 0; column < std::size_t{pc::kScreenColumns}; ++column) {
        const std::size_t cell = (row * pc::kScreenColumns + column) * 2;
        const int code = cp437::FromUnicode(cp437::DecodeUtf8(text, at));
        s[cell] = static_cast<std::uint8_t>(code < 0 ? '?' : code);
        s[cell + 1] =
            static_cast<std::uint8_t>(std::stoi(attributes.substr(column * 2, 2), nullptr, 16));
      }
    }
    screens.push_back(s);
  }
  return screens;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_screen_render DUMPS [ROUNDS]\n");
    return 2;
  }
  const std::vector<Screen> screens = ReadDumps(argv[1]);
  const int rounds = argc > 2 ? std::stoi(argv[2]) : 200;
  if (screens.size() < 2) {
    std::fprintf(stderr, "fewer than two screens in %s\n", argv[1]);
    return 1;
  }
  const terminal::TerminalCodes codes = terminal::XtermCodes(256);
  terminal::ScreenRenderer renderer(codes);
  std::string out;
  renderer.Render({.cells = screens.back().data()}, out);
  const std::size_t evict_bytes = argc > 3 ? std::stoul(argv[3]) * 1024 : 0;
  std::vector<std::uint8_t> evict(evict_bytes);
  std::vector<double> frame_ns;
  std::size_t bytes = 0;
  for (int round = 0; round < rounds; ++round) {
    bytes = 0;
    for (const Screen& s : screens) {
      for (std::size_t i = 0; i < evict.size(); i += 64) evict[i] = static_cast<std::uint8_t>(i);
      out.clear();
      const auto start = std::chrono::steady_clock::now();
      renderer.Render({.cells = s.data()}, out);
      const auto end = std::chrono::steady_clock::now();
      frame_ns.push_back(std::chrono::duration<double, std::nano>(end - start).count());
      bytes += out.size();
    }
  }
  std::sort(frame_ns.begin(), frame_ns.end());
  std::printf("frames %zu\n", screens.size());
  std::printf("frame_us %.2f\n", frame_ns[frame_ns.size() / 2] / 1e3);
  std::printf("bytes_per_frame %.1f\n",
              static_cast<double>(bytes) / static_cast<double>(screens.size()));
  return 0;
}

#else

int main() {
  std::fprintf(stderr, "built without the terminal front end\n");
  return 1;
}

#endif
