// TALMOR.EXE: the program on a real PC under DOS. The run time's start-up calls main once the
// static constructors ran; the command line is the tail DOS put at offset 80h of the program
// segment prefix. With no arguments the program starts as on the emulated PC (RunTalmor);
// "--manual FILE" (or "/M FILE") shows the manual FILE, as `talmor --manual` does.
#include <cstdint>

#include "base/short_text.h"
#include "manual_reader.h"
#include "platform/pc/machine.h"
#include "platform/pc/memory.h"
#include "platform/pc/real_mode.h"
#include "program.h"

namespace talmor {

namespace {

constexpr int kUsageExitCode = 2;
constexpr std::uint16_t kTailOffset = 0x80;

// The words of the command tail (a length byte, then the text up to a carriage return).
struct Words {
  ShortText word[4];
  int count = 0;
};

Words CommandTail() {
  const std::uint16_t psp = pc::real::PspSegment();
  const int length = pc::PeekByte({psp, kTailOffset});
  Words words;
  bool in_word = false;
  for (int i = 0; i < length && i < 127; ++i) {
    const std::uint8_t c = pc::PeekByte({psp, static_cast<std::uint16_t>(kTailOffset + 1 + i)});
    if (c == 13) break;
    if (c == ' ' || c == '\t') {
      in_word = false;
      continue;
    }
    if (!in_word) {
      if (words.count == 4) return Words{{}, 5};
      ++words.count;
      in_word = true;
    }
    words.word[words.count - 1].Append(c);
  }
  return words;
}

bool IsManualOption(const ShortText& word) {
  return word == "--manual"_t || word == "/M"_t || word == "/m"_t;
}

int Run() {
  const Words words = CommandTail();
  if (words.count == 0) return RunTalmor();
  if (words.count == 2 && IsManualOption(words.word[0]))
    return RunManualReader(std::string(words.word[1].View()));
  pc::WriteStandardOutput("usage: TALMOR [--manual FILE]\r\n");
  return kUsageExitCode;
}

}  // namespace

}  // namespace talmor

int main() {
  // Halt ends the run as every other end does: temporary files deleted, expanded memory freed.
  talmor::pc::Halt(talmor::Run());
}
