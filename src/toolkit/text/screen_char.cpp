#include "text/screen_char.h"

#include "platform/pc/memory.h"
#include "screen/video_segment.h"

namespace talmor {

std::uint8_t ScreenCharAt(int line, int column) {
  const auto offset = static_cast<std::uint16_t>((line - 1) * 160 + (column - 1) * 2);
  return pc::PeekByte({VideoSegment, offset});
}

}  // namespace talmor
