// DOS paths as DOS takes and gives them: zero-ended strings in the data segment.
#pragma once

#include <cstdint>

#include "base/short_text.h"
#include "platform/pc/real_mode.h"

namespace talmor::pc::real {

// A ShortText with its zero byte after it, for DS:DX or DS:SI.
struct AsciiZ {
  explicit AsciiZ(const ShortText& text) {
    for (int i = 0; i < text.Length(); ++i) bytes[i] = text.AtIndex(i);
    bytes[text.Length()] = 0;
  }
  std::uint16_t Offset() const { return NearOffset(bytes); }
  std::uint8_t bytes[256];
};

// The text up to the zero byte (at most `size` bytes).
inline ShortText FromAsciiZ(const std::uint8_t* bytes, int size) {
  ShortText text;
  for (int i = 0; i < size && bytes[i] != 0; ++i) text.Append(bytes[i]);
  return text;
}

}  // namespace talmor::pc::real
