#include "manual/manual_scans_lines.h"

#include <algorithm>
#include <cstring>
#include <vector>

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

// The bytes a window of the walk looks at, besides its own 64: the one after them, and those the
// text's last character can fall on.
constexpr int kWindowReach = 1 + ShortText::kMaxLength + 16;

// Sixteen bytes at a time: the compiler's vector type, which it maps onto the processor's vector
// registers where there are any and onto plain words elsewhere. A comparison gives FFh in each
// byte that matches, 00h in the others.
using Bytes16 = std::uint8_t __attribute__((vector_size(16)));
using Marks16 = std::int8_t __attribute__((vector_size(16)));

Bytes16 Load16(const std::uint8_t* p) {
  Bytes16 bytes;
  std::memcpy(&bytes, p, sizeof bytes);
  return bytes;
}

bool Any(Marks16 marks) {
  std::uint64_t halves[2];
  std::memcpy(halves, &marks, sizeof halves);
  return (halves[0] | halves[1]) != 0;
}

// The text searched for, as the windows look for it: a place holds it maybe when its first
// character is there and its last where the text would end.
struct TextEnds {
  const ShortText* text = nullptr;
  std::ptrdiff_t reach = 0;  // from the first character to the last
  Bytes16 first{}, last{};   // each character in all 16 bytes
};

TextEnds EndsOf(const ShortText& text) {
  TextEnds ends;
  ends.text = &text;
  ends.reach = text.Length() - 1;
  ends.first = Bytes16{} + text.AtIndex(0);
  ends.last = Bytes16{} + text.AtIndex(static_cast<int>(ends.reach));
  return ends;
}

// What 16 bytes from `at` hold: lone CRs or LFs and form feeds (odd: a line that is maybe not
// plain), and CRs (ends). Reads the byte after the 16.
void MarkLines(const std::uint8_t* at, Marks16& odd, Marks16& ends) {
  const Bytes16 bytes = Load16(at);
  const Marks16 is_cr = bytes == kCarriageReturn;
  ends |= is_cr;
  odd |= (is_cr ^ (Load16(at + 1) == kLineFeed)) | (bytes == kFormFeed);
}

// True when every line that ends in the 64 bytes at `at` is plain (ended by CR LF), at least one
// ends there and no form feed is there (a page break could be). Reads the byte after the 64.
bool PlainWindow(const std::uint8_t* at) {
  Marks16 odd{};
  Marks16 ends{};
  MarkLines(at, odd, ends);
  MarkLines(at + 16, odd, ends);
  MarkLines(at + 32, odd, ends);
  MarkLines(at + 48, odd, ends);
  return !Any(odd) && Any(ends);
}

// The same, and the text starts at none of the 64 bytes. Reads up to the text's length past them.
bool PlainWindow(const std::uint8_t* at, const TextEnds& text) {
  if (!PlainWindow(at)) return false;
  const auto maybe = [&](std::ptrdiff_t k) {
    return (Load16(at + k) == text.first) & (Load16(at + k + text.reach) == text.last);
  };
  if (!Any(maybe(0) | maybe(16) | maybe(32) | maybe(48))) return true;
  const auto length = static_cast<std::size_t>(text.text->Length());
  for (int b = 0; b < 64; ++b) {
    if (std::memcmp(at + b, text.text->Data(), length) == 0) return false;
  }
  return true;
}

// One walk through the file. The buffer holds the current line's head before the block read
// behind it (a line that goes on past one block), so that each line's head is whole in memory.
class LineWalk {
 public:
  LineWalk(const LineScan& scan, int block_bytes)
      : scan_(scan),
        block_bytes_(std::clamp(block_bytes, 1, 0xFFFF)),
        buffer_(static_cast<std::size_t>(kHead + block_bytes_ + 64 + kWindowReach)) {
    // A text holding a line end or an end-of-file character is in no line.
    if (!scan.text.Empty() && scan.text.Find(kCarriageReturn) == 0 &&
        scan.text.Find(kEndOfFile) == 0)
      needle_length_ = scan.text.Length();
    if (needle_length_ > 0) text_ends_ = EndsOf(scan.text);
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
    for (;;) {
      line = SkipPlainLines(line, end);
      const auto* cr = static_cast<const std::uint8_t*>(
          std::memchr(line, kCarriageReturn, static_cast<std::size_t>(end - line)));
      if (HoldsText(line, cr != nullptr ? cr : end)) return true;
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

  // Skips windows of 64 bytes from the line's start while they are plain (PlainWindow): their
  // lines are no page breaks, and each one's offset is its place in the file; the text is looked
  // for only in windows that reach the offset asked. Gives the first line not skipped.
  const std::uint8_t* SkipPlainLines(const std::uint8_t* line, const std::uint8_t* end) {
    const std::uint8_t* window = line;
    for (; end - window > 64; window += 64) {
      const bool look = needle_length_ > 0 && stop_.offset + (window + 64 - line) > scan_.from;
      if (!(look ? PlainWindow(window, text_ends_) : PlainWindow(window))) break;
    }
    if (window == line) return line;
    const std::uint8_t* cr = window - 1;
    while (*cr != kCarriageReturn) --cr;      // each window skipped holds one
    const std::uint8_t* const next = cr + 2;  // past the last CR LF
    stop_.offset += static_cast<std::int32_t>(next - line);
    return next;
  }

  // True when the line [line, line_end) holds the text in its head, at or after the offset asked.
  bool HoldsText(const std::uint8_t* line, const std::uint8_t* line_end) const {
    if (needle_length_ == 0 || stop_.offset < scan_.from) return false;
    const std::uint8_t* const head_end = line + std::min<std::ptrdiff_t>(line_end - line, kHead);
    const auto* const text = scan_.text.Data();
    return std::search(line, head_end, text, text + needle_length_) != head_end;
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

  const LineScan& scan_;
  int needle_length_ = 0;
  TextEnds text_ends_;
  int block_bytes_;
  std::vector<std::uint8_t> buffer_;
  int carried_ = 0;              // bytes of the current line before the block read
  bool skipping_ = false;        // the current line's head is counted: skip to its CR
  bool skip_line_feed_ = false;  // the block before ended on a CR
  LineScanStop stop_;
};

}  // namespace

int ScanBlockBytes() {
  return pc::LargeReadBytes();
}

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
