// Where the text files' pending I/O result lives (dos_text_files.h): the machine's state on the
// emulated PC, a variable of the program on the real PC. The text file operations are the same
// source on both.
#pragma once

#include <cstdint>

namespace talmor::pc {

std::uint16_t& PendingIoResult();

}  // namespace talmor::pc
