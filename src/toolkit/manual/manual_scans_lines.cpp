#include "manual/manual_scans_lines.h"

#include <string.h>  // memmem

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "manual/manual_file.h"
#include "platform/pc/dos_files.h"
#include "platform/pc/dos_text_files.h"

namespace talmor {

namespace {

constexpr std::uint8_t kCarriageReturn = 13;
constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kEndOfFile = 26;
// The characters of a line that count: its head. The rest of a longer line is skipped.
constexpr int kHead = ShortText::kMaxLength;

// The code a text file's read would leave: 150 and up for a critical error, else `otherwise`
// (the DOS code itself when that is 0).
std::uint16_t RunTimeCode(pc::DosError error, std::uint16_t otherwise) {
  if (error >= pc::kDosWriteProtected && error <= pc::kDosGeneralFailure)
    return static_cast<std::uint16_t>(pc::kIoWriteProtected + error - pc::kDosWriteProtected);
  return otherwise != 0 ? otherwise : error;
}

// The line ends of a block in order, found 64 bytes at a time: a call per line to find the next
// CR would cost more than the rest of the walk. Reads up to 63 bytes past the end (the buffer has
// room for them); what lies there is never taken.
class CarriageReturns {
 public:
  CarriageReturns(const std::uint8_t* begin, const std::uint8_t* end)
      : base_(begin), end_(end), bits_(Load(begin)) {}

  // The first CR at or after `from`, `end` when there is none; `from` never goes back.
  const std::uint8_t* Next(const std::uint8_t* from) {
    for (;;) {
      if (from >= end_) return end_;
      if (from - base_ >= 64) {
        base_ += (from - base_) / 64 * 64;
        bits_ = Load(base_);
      }
      const std::uint64_t ahead = bits_ & (~std::uint64_t{0} << (from - base_));
      if (ahead != 0) return base_ + std::countr_zero(ahead);
      base_ += 64;
      from = base_;
      if (base_ < end_) bits_ = Load(base_);
    }
  }

 private:
  // One bit per byte of [at, at + 64) that is a CR, none at or past the end.
  std::uint64_t Load(const std::uint8_t* at) const {
    std::uint64_t bits = 0;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8(static_cast<char>(kCarriageReturn));
    for (int i = 0; i < 4; ++i) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16 * i));
      const auto found = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, cr)));
      bits |= std::uint64_t{found} << (16 * i);
    }
#else
    for (int i = 0; i < 64; ++i) bits |= std::uint64_t{at[i] == kCarriageReturn} << i;
#endif
    const std::ptrdiff_t left = end_ - at;
    return left >= 64 ? bits : bits & ((std::uint64_t{1} << left) - 1);
  }

  const std::uint8_t* base_;
  const std::uint8_t* end_;
  std::uint64_t bits_;
};

// One walk through the file. The buffer holds the current line's head before the block read
// behind it (a line that goes on past one block), so that each line's head is whole in memory.
class LineWalk {
 public:
  LineWalk(const LineScan& scan, int block_bytes)
      : scan_(scan),
        block_bytes_(std::clamp(block_bytes, 1, 0xFFFF)),
        buffer_(static_cast<std::size_t>(kHead + block_bytes_ + 64)) {
    // A text holding a line end or an end-of-file character is in no line.
    if (!scan.text.Empty() && scan.text.Find(kCarriageReturn) == 0 &&
        scan.text.Find(kEndOfFile) == 0)
      needle_length_ = scan.text.Length();
  }

  LineScanStop Run(std::uint16_t handle) {
    if (BreaksReached()) return stop_;
    std::uint8_t* const read_at = buffer_.data() + kHead;
    bool last = false;
    while (!last) {
      std::uint16_t got = 0;
      if (const pc::DosError error =
              pc::DosReadFile(handle, read_at, static_cast<std::uint16_t>(block_bytes_), got)) {
        stop_.failure = RunTimeCode(error, pc::kIoDiskRead);
        got = 0;
      }
      const std::uint8_t* end = read_at + got;
      last = got == 0;
      if (const void* eof = std::memchr(read_at, kEndOfFile, got)) {
        end = static_cast<const std::uint8_t*>(eof);
        last = true;
      }
      const std::uint8_t* line = read_at - carried_;
      carried_ = 0;
      if (skip_line_feed_ && line < end) {
        if (*line == kLineFeed) ++line;
        skip_line_feed_ = false;
      }
      if (skipping_) {
        const void* cr = std::memchr(line, kCarriageReturn, static_cast<std::size_t>(end - line));
        if (cr == nullptr) continue;
        skipping_ = false;
        line = PastLineEnd(static_cast<const std::uint8_t*>(cr), end, last);
      }
      if (Lines(line, end, last)) {
        stop_.stopped = true;
        break;
      }
    }
    return stop_;
  }

 private:
  // The lines of [line, end), line being the current line's start; true when the walk stops on
  // one. A line that goes on past the block is kept for the next one, or skipped past its head.
  bool Lines(const std::uint8_t* line, const std::uint8_t* end, bool last) {
    const std::uint8_t* candidate = Find(line, end);
    CarriageReturns line_ends(line, end);
    for (;;) {
      const std::uint8_t* const line_end = line_ends.Next(line);
      const std::uint8_t* const cr = line_end < end ? line_end : nullptr;
      // The text found in the block stops the walk only within this line's head, and at or
      // after the offset asked; a find on the line feed before the line is no find in it.
      while (candidate < line_end) {
        if (candidate >= line && candidate - line + needle_length_ <= kHead &&
            stop_.offset >= scan_.from)
          return true;
        candidate = Find(candidate < line ? candidate + 1 : line_end, end);
      }
      if (cr == nullptr) {
        const int length = static_cast<int>(end - line);
        if (last) return length > 0 && Count(line, length);
        if (length >= kHead) {
          skipping_ = true;
          return Count(line, length);
        }
        std::memmove(buffer_.data() + kHead - length, line, static_cast<std::size_t>(length));
        carried_ = length;
        return false;
      }
      if (Count(line, static_cast<int>(cr - line))) return true;
      line = PastLineEnd(cr, end, last);
    }
  }

  // Counts a line of `length` bytes (its head kept); true when that reaches the breaks asked.
  bool Count(const std::uint8_t* line, int length) {
    const int kept = std::min(length, kHead);
    stop_.offset += kept + 2;
    if (kept == 0 || line[kept - 1] != kFormFeed) return false;
    ++stop_.breaks;
    return BreaksReached();
  }

  bool BreaksReached() const { return scan_.stop_at_breaks && stop_.breaks >= scan_.breaks; }

  // Past the CR and a line feed right after it; at the block's end the next block tells.
  const std::uint8_t* PastLineEnd(const std::uint8_t* cr, const std::uint8_t* end, bool last) {
    const std::uint8_t* next = cr + 1;
    if (next < end) return *next == kLineFeed ? next + 1 : next;
    skip_line_feed_ = !last;
    return next;
  }

  // The first place at or after `from` where the text is, `end` when none is.
  const std::uint8_t* Find(const std::uint8_t* from, const std::uint8_t* end) const {
    if (needle_length_ == 0 || end - from < needle_length_) return end;
    const void* at = memmem(from, static_cast<std::size_t>(end - from), scan_.text.Data(),
                            static_cast<std::size_t>(needle_length_));
    return at != nullptr ? static_cast<const std::uint8_t*>(at) : end;
  }

  const LineScan& scan_;
  int needle_length_ = 0;
  int block_bytes_;
  std::vector<std::uint8_t> buffer_;
  int carried_ = 0;              // bytes of the current line before the block read
  bool skipping_ = false;        // the current line's head is counted: skip to its CR
  bool skip_line_feed_ = false;  // the block before ended on a CR
  LineScanStop stop_;
};

}  // namespace

LineScanStop ScanManualLines(const ShortText& path, const LineScan& scan, int block_bytes) {
  std::uint16_t handle = 0;
  if (const pc::DosError error = pc::DosOpenFile(path, pc::kOpenRead, handle)) {
    LineScanStop stop;
    stop.failure = RunTimeCode(error, 0);
    return stop;
  }
  LineWalk walk(scan, block_bytes);
  const LineScanStop stop = walk.Run(handle);
  pc::DosCloseFile(handle);
  return stop;
}

}  // namespace talmor
