// The manual's block reader: one DOS file handle read in blocks of a few bytes, a line at a time
// in either direction, so that a file of any size pages backwards without being held.
#pragma once

#include <cstdint>

#include "base/short_text.h"

namespace talmor {

enum class ReadStatus : std::uint8_t {
  ReadComplete = 0,  // everything asked for was read
  ReadFailed = 1,    // a DOS service failed
  ReadShort = 2,     // the end (forwards) or the start (backwards) of the file was met
};

// The largest limit a relative move is given: it never clamps in practice.
inline constexpr std::int32_t kNoMoveLimit = 2147473647;

// Opens for reading only, so that a manual the user may not write is read all the same. Gives
// 0 and the handle, or 1.
int OpenTextHandle(const ShortText& path, std::uint16_t& handle);
void CloseTextHandle(std::uint16_t handle);
// 0 and the current byte offset, or 1.
int TextHandlePosition(std::uint16_t handle, std::int32_t& position);
// Moves by distance from the current position, kept within 0..limit - 1; 0 or 1.
int MoveTextHandle(std::uint16_t handle, std::int32_t distance, std::int32_t limit);

// Up to n (0..255) bytes at the position, which advances past them; n becomes the count read.
ReadStatus ReadTextBlock(std::uint16_t handle, int& n, ShortText& text);
// The n bytes before the position (fewer at the file's start); the position ends at their start.
ReadStatus ReadTextBlockBefore(std::uint16_t handle, int& n, ShortText& text);

// The line at the position, without its line end (CR LF or LF CR); the position ends at the next
// line's start. A line longer than the block comes in pieces. used is the number of bytes the
// position moved (0 only at the end, or the start, of the file).
ReadStatus ReadLineForward(std::uint16_t handle, int block_size, ShortText& line);
ReadStatus ReadLineForward(std::uint16_t handle, int block_size, ShortText& line, int& used);
// The line before the position; the position ends at its start (or on the line end before it
// when the position was inside a line).
ReadStatus ReadLineBackward(std::uint16_t handle, int block_size, ShortText& line);
ReadStatus ReadLineBackward(std::uint16_t handle, int block_size, ShortText& line, int& used);

}  // namespace talmor
