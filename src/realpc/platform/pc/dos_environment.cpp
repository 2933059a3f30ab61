// The program's environment, read where DOS keeps it: the block whose segment is at offset 2Ch
// of the program segment prefix, "NAME=value" strings each ended by a zero byte, an empty string
// after the last, then a word (1) and the program's own path.
#include "platform/pc/dos_environment.h"

#include "platform/pc/memory.h"
#include "platform/pc/real_mode.h"

namespace talmor::pc {

namespace {

constexpr std::uint16_t kEnvironmentSegmentOffset = 0x2C;
constexpr std::uint16_t kEnvironmentLimit = 0x8000;  // DOS keeps it below 32 KB

std::uint16_t EnvironmentSegment() {
  return real::FarReadWord(real::PspSegment(), kEnvironmentSegmentOffset);
}

// The string at `offset` of the block (cut at 255 bytes); `offset` moves past its zero byte.
ShortText StringAt(std::uint16_t segment, std::uint16_t& offset) {
  ShortText text;
  for (; offset < kEnvironmentLimit; ++offset) {
    const std::uint8_t c = real::FarReadByte(segment, offset);
    if (c == 0) break;
    text.Append(c);
  }
  ++offset;
  return text;
}

}  // namespace

bool DosGetEnvironmentVariable(const ShortText& name, ShortText& value) {
  const std::uint16_t segment = EnvironmentSegment();
  std::uint16_t offset = 0;
  while (offset < kEnvironmentLimit) {
    const ShortText entry = StringAt(segment, offset);
    if (entry.Empty()) return false;
    const int equals = entry.Find('=');
    if (equals == name.Length() + 1 && entry.Sub(1, name.Length()) == name) {
      value = entry.Sub(equals + 1, ShortText::kMaxLength);
      return true;
    }
  }
  return false;
}

ShortText DosProgramPath() {
  const std::uint16_t segment = EnvironmentSegment();
  std::uint16_t offset = 0;
  while (offset < kEnvironmentLimit && !StringAt(segment, offset).Empty()) {
  }
  if (offset >= kEnvironmentLimit || real::FarReadWord(segment, offset) == 0) return ShortText();
  offset = static_cast<std::uint16_t>(offset + 2);
  return StringAt(segment, offset);
}

}  // namespace talmor::pc
