/*
 * Returns a reference, so callers read and change the machine's stored result in place.
 */
#include "platform/pc/text_io_result.h"

#include "platform/pc/machine_state.h"

namespace talmor::pc {

std::uint16_t& PendingIoResult() {
  return Machine().text_files.io_result;
}

}  // namespace talmor::pc
