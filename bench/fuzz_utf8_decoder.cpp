// Fuzz target of the UTF-8 decoder that host names, typed keys and scripts share: any bytes
// must split into characters and lone bytes that put together give the bytes back, each
// character in its shortest form and a Unicode scalar value; and a host name other than "."
// and ".." must never come out as one of those two entries.
//
// With libFuzzer:
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -DTALMOR_LIBFUZZER
//     -Isrc/base -Isrc/pc bench/fuzz_utf8_decoder.cpp src/base/base/*.cpp src/pc/platform/pc/*.cpp
//     -o fuzz_utf8
//   ./fuzz_utf8 -max_total_time=60
// Built as a plain program (bench_fuzz_utf8_decoder), it runs a million random inputs.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "base/cp437.h"
#include "platform/pc/dos_directory.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace talmor;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string rebuilt;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::string_view rest = text.substr(pos);
    const cp437::Utf8Sequence s = cp437::ReadUtf8(rest);
    Check(s.length >= 1 && s.length <= 4 && s.length <= rest.size());
    if (s.valid) {
      Check(s.character <= 0x10FFFF && (s.character < 0xD800 || s.character > 0xDFFF));
      std::string bytes;
      cp437::AppendUtf8(bytes, s.character);
      Check(bytes == rest.substr(0, s.length));  // the shortest form, and only that
      Check(!s.truncated);
      rebuilt += bytes;
    } else {
      Check(s.length == 1 && s.character == cp437::kReplacementCharacter);
      Check(!s.truncated || rest.size() < 4);
      rebuilt += rest[0];
    }
    std::size_t next = pos;
    Check(cp437::DecodeUtf8(text, next) == s.character && next == pos + s.length);
    pos += s.length;
  }
  Check(rebuilt == text);

  if (text != "." && text != ".." && text.find('\0') == std::string_view::npos) {
    const std::string dos = pc::HostNameToDos(std::string(text)).ToUtf8();
    Check(dos != "." && dos != "..");
  }
  return 0;
}

#ifndef TALMOR_LIBFUZZER
int main() {
  std::mt19937 random(1);
  const char pieces[] =
      ".A\x80\x8F\x90\x9F\xA0\xAE\xBF\xC0\xC1\xC2\xDF\xE0\xED\xEF\xF0\xF4\xF5\xFF";
  std::vector<std::uint8_t> data;
  for (int round = 0; round < 1000000; ++round) {
    data.assign(random() % 12, 0);
    for (auto& b : data) {
      b = random() % 3 ? static_cast<std::uint8_t>(pieces[random() % (sizeof pieces - 1)])
                       : static_cast<std::uint8_t>(random());
    }
    LLVMFuzzerTestOneInput(data.data(), data.size());
  }
  std::puts("1000000 random inputs decoded");
  return 0;
}
#endif
