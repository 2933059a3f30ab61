/*
 * Keeps one shared result, initially 0, read and changed by reference.
 */
#include "platform/pc/text_io_result.h"

namespace talmor::pc {

std::uint16_t& PendingIoResult() {
  static std::uint16_t result = 0;
  return result;
}

}  // namespace talmor::pc
