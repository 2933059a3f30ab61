// The DOS program's run time: what the start-up learnt about the program's memory, the way out,
// and plain output for messages. Only the real-mode build compiles this.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dos_runtime {

// The program segment prefix (command line at offset 80h, environment segment at 2Ch).
std::uint16_t PspSegment();
// The code segment (resident code and the overlay area) and the data segment (DS = SS = ES).
std::uint16_t CodeSegment();
std::uint16_t DataSegment();

// Ends the program with `code` as its exit code (int 21h AH=4Ch).
[[noreturn]] void Exit(int code);
// Writes `message` and CR LF to the standard error handle (and to the standard output when that
// is a file) and ends the program with code 255.
[[noreturn]] void Fail(const char* message);

// Writes bytes to a DOS file handle (1 standard output, 2 standard error).
void WriteHandle(std::uint16_t handle, const char* bytes, std::size_t count);
// Writes a zero-terminated text to the standard output.
void WriteText(const char* text);

}  // namespace dos_runtime

// Called by the start-up before the static constructors when a part of the program defines it
// (the overlay manager opens the overlay file there).
extern "C" [[gnu::weak]] void DosBeforeConstructors();
