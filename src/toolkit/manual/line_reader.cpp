/*
 * Reads lines in either direction through one DOS handle, whose file position is the only state
 * carried between calls. A line read takes one block, looks for a line end in it, then moves the
 * handle so that the bytes of neighbouring lines are left for the next call. The handle must be
 * opened first, and the caller closes it.
 */
#include "manual/line_reader.h"

#include <algorithm>

#include "platform/pc/dos_files.h"

namespace talmor {

namespace {

// Read access, others denied writing: several readers may hold the manual at once.
constexpr std::uint8_t kManualOpenMode = pc::kOpenRead | 0x20;

bool IsLineEnd(std::uint8_t a, std::uint8_t b) {
  return (a == 13 && b == 10) || (a == 10 && b == 13);
}

}  // namespace

int OpenTextHandle(const ShortText& path, std::uint16_t& handle) {
  return pc::DosOpenFile(path.Sub(1, 127), kManualOpenMode, handle) == 0 ? 0 : 1;
}

void CloseTextHandle(std::uint16_t handle) {
  pc::DosCloseFile(handle);
}

int TextHandlePosition(std::uint16_t handle, std::int32_t& position) {
  std::uint32_t at = 0;
  // Origin 1 counts from the current position, so a move of 0 only reports it.
  if (pc::DosSeekFile(handle, 0, 1, at) != 0) return 1;
  position = static_cast<std::int32_t>(at);
  return 0;
}

int MoveTextHandle(std::uint16_t handle, std::int32_t distance, std::int32_t limit) {
  // Mostly one relative move that lands within the limit. A move the file refuses (before its
  // start) leaves the handle where it was; one past the limit, or wrapped round where DOS lets a
  // move go before the start, is taken back. Both then go the general way.
  std::uint32_t moved_to = 0;
  if (pc::DosSeekFile(handle, distance, 1, moved_to) == 0) {
    if (static_cast<std::int64_t>(moved_to) <= static_cast<std::int64_t>(limit) - 1) return 0;
    // Negated as unsigned, because negating the lowest 32-bit value as signed would overflow.
    const auto back = static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(distance));
    if (pc::DosSeekFile(handle, back, 1, moved_to) != 0) return 1;
  }
  std::int32_t position = 0;
  if (TextHandlePosition(handle, position) != 0) return 1;
  std::int64_t target = static_cast<std::int64_t>(position) + distance;
  // From position 100, a distance of 50 with limit 120 gives 150, then 119. The floor of 0 comes
  // last, so a limit of 0 gives 0 and not -1.
  target = std::min<std::int64_t>(target, static_cast<std::int64_t>(limit) - 1);
  target = std::max<std::int64_t>(target, 0);
  std::uint32_t at = 0;
  return pc::DosSeekFile(handle, static_cast<std::int32_t>(target), 0, at) == 0 ? 0 : 1;
}

ReadStatus ReadTextBlock(std::uint16_t handle, int& n, ShortText& text) {
  const int asked = std::clamp(n, 0, ShortText::kMaxLength);
  std::uint8_t bytes[ShortText::kMaxLength];
  std::uint16_t done = 0;
  if (pc::DosReadFile(handle, bytes, static_cast<std::uint16_t>(asked), done) != 0) {
    text = ShortText();
    return ReadStatus::ReadFailed;
  }
  text = ShortText(bytes, done);
  // Compared with the caller's n, not the clamped count: a request for 300 reads at most 255 bytes
  // and so reports ReadShort.
  const bool complete = done == n;
  n = done;
  return complete ? ReadStatus::ReadComplete : ReadStatus::ReadShort;
}

ReadStatus ReadTextBlockBefore(std::uint16_t handle, int& n, ShortText& text) {
  text.SetLength(0);
  std::int32_t position = 0;
  if (TextHandlePosition(handle, position) != 0) return ReadStatus::ReadFailed;
  ReadStatus result = ReadStatus::ReadComplete;
  // At position 50 a request for 90 becomes 50, so the move back lands on the file's first byte.
  if (n > position) {
    n = position;
    result = ReadStatus::ReadShort;
  }
  const ReadStatus on_failure =
      result == ReadStatus::ReadShort ? ReadStatus::ReadShort : ReadStatus::ReadFailed;
  if (MoveTextHandle(handle, -n, kNoMoveLimit) != 0) return on_failure;
  const int asked = n;
  if (ReadTextBlock(handle, n, text) != ReadStatus::ReadComplete || n != asked) return on_failure;
  if (MoveTextHandle(handle, -n, kNoMoveLimit) != 0) return on_failure;
  return result;
}

ReadStatus ReadLineForward(std::uint16_t handle, int block_size, ShortText& line) {
  int used = 0;
  return ReadLineForward(handle, block_size, line, used);
}

ReadStatus ReadLineForward(std::uint16_t handle, int block_size, ShortText& line, int& used) {
  line.SetLength(0);
  used = 0;
  int read = block_size;
  const ReadStatus status = ReadTextBlock(handle, read, line);
  if (status == ReadStatus::ReadFailed) return status;
  used = read;
  // CR LF first, then LF CR in what is left: the order in which the two are looked for.
  static constexpr ShortText kLineEnds[] = {"\r\n"_t, "\n\r"_t};
  // The second search sees the line already cut by the first, so whichever end comes earlier wins.
  // For "AB", CR LF, "CD", p is 3: the line keeps 2 characters and used is 4, the line end
  // included.
  for (const ShortText& end : kLineEnds) {
    const int p = line.Find(end);
    if (p > 0) {
      line.SetLength(p - 1);
      used = p + 1;
    }
  }
  if (used != read && MoveTextHandle(handle, used - read, kNoMoveLimit) != 0)
    return ReadStatus::ReadFailed;
  return status;
}

ReadStatus ReadLineBackward(std::uint16_t handle, int block_size, ShortText& line) {
  int used = 0;
  return ReadLineBackward(handle, block_size, line, used);
}

ReadStatus ReadLineBackward(std::uint16_t handle, int block_size, ShortText& line, int& used) {
  used = 0;
  int read = block_size;
  const ReadStatus status = ReadTextBlockBefore(handle, read, line);
  if (status == ReadStatus::ReadFailed) return status;
  used = read;
  int k = read;
  // A line end just before the position closes the wanted line, so it is dropped before the search
  // for the previous one.
  if (k >= 2 && IsLineEnd(line.AtPosition(k - 1), line.AtPosition(k))) {
    k -= 2;
    line.SetLength(k);
  }
  for (int j = k; j >= 2; --j) {
    if (IsLineEnd(line.AtPosition(j - 1), line.AtPosition(j))) {
      line = line.Sub(j + 1, ShortText::kMaxLength);
      // With "AB", CR LF, "CD", CR LF, read is 8, k is 6 and the match is at j = 4: used is 4,
      // "CD" and its line end, and the handle then goes forward 4 to the C.
      used = k - j + 2;
      break;
    }
  }
  if (read != used && MoveTextHandle(handle, read - used, kNoMoveLimit) != 0)
    return ReadStatus::ReadFailed;
  return status;
}

}  // namespace talmor
