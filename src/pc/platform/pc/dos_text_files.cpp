#include "platform/pc/dos_text_files.h"

#include <algorithm>

#include "platform/pc/dos_file_system.h"
#include "platform/pc/dos_files.h"
#include "platform/pc/text_io_result.h"

namespace talmor::pc {

namespace {

std::uint16_t& PendingResult() {
  return PendingIoResult();
}

constexpr std::uint8_t kEndOfFile = 26;
constexpr std::uint8_t kCarriageReturn = 13;
constexpr std::uint8_t kLineFeed = 10;

// Operations start here: false (do nothing) while a result is pending.
bool Ready() {
  return PendingResult() == 0;
}

void Fail(std::uint16_t code) {
  PendingResult() = code;
}

// The run time gives a failed critical error (DOS 13h..1Fh: write-protected, not ready ...) as
// 150 and up, and any other DOS error as `otherwise` (the DOS code itself when that is 0).
void FailWith(DosError error, std::uint16_t otherwise = 0) {
  if (error >= kDosWriteProtected && error <= kDosGeneralFailure)
    return Fail(static_cast<std::uint16_t>(kIoWriteProtected + error - kDosWriteProtected));
  Fail(otherwise != 0 ? otherwise : error);
}

// Closes the file's handle before it is opened anew.
void CloseIfOpen(TextFile& file) {
  if (file.mode != TextMode::kClosed) DosCloseFile(file.handle);
  file.mode = TextMode::kClosed;
  file.buffer_position = file.buffer_end = 0;
}

bool Opening(TextFile& file) {
  if (!Ready()) return false;
  if (!file.assigned) {
    Fail(kIoNotAssigned);
    return false;
  }
  CloseIfOpen(file);
  return true;
}

bool CheckMode(const TextFile& file, TextMode wanted) {
  if (file.mode == wanted) return true;
  if (file.mode == TextMode::kClosed)
    Fail(kIoNotOpen);
  else
    Fail(wanted == TextMode::kInput ? kIoNotOpenForInput : kIoNotOpenForOutput);
  return false;
}

// The next byte without taking it; -1 at the end of the file or on a failed read (which leaves
// 100, or a device's code, pending).
int Peek(TextFile& file) {
  if (file.buffer_position == file.buffer_end) {
    std::uint16_t got = 0;
    if (const DosError error = DosReadFile(file.handle, file.buffer.data(),
                                           static_cast<std::uint16_t>(file.buffer.size()), got)) {
      FailWith(error, kIoDiskRead);
      return -1;
    }
    file.buffer_position = 0;
    file.buffer_end = got;
    if (got == 0) return -1;
  }
  return file.buffer[static_cast<std::size_t>(file.buffer_position)];
}

void Put(TextFile& file, const std::uint8_t* bytes, int count) {
  std::uint16_t done = 0;
  if (count == 0) return;
  if (const DosError error =
          DosWriteFile(file.handle, bytes, static_cast<std::uint16_t>(count), done))
    return FailWith(error, kIoDiskWrite);
  if (done != count) Fail(kIoDiskWrite);
}

}  // namespace

void AssignText(TextFile& file, const ShortText& path) {
  CloseIfOpen(file);
  file.assigned = true;
  file.name = path;
}

void ResetText(TextFile& file) {
  if (!Opening(file)) return;
  if (const DosError error = DosOpenFile(file.name, kOpenRead, file.handle)) return FailWith(error);
  file.mode = TextMode::kInput;
}

void RewriteText(TextFile& file) {
  if (!Opening(file)) return;
  if (const DosError error = DosCreateFile(file.name, 0, file.handle)) return FailWith(error);
  file.mode = TextMode::kOutput;
}

void AppendText(TextFile& file) {
  if (!Opening(file)) return;
  if (const DosError error = DosOpenFile(file.name, kOpenReadWrite, file.handle))
    return FailWith(error);
  if (!DosHandleWritable(file.handle)) {  // a file the host lets us only read
    DosCloseFile(file.handle);
    return Fail(kDosAccessDenied);
  }
  if (DosHandleIsDevice(file.handle)) {  // a device has no end to look for (CON would wait)
    file.mode = TextMode::kOutput;
    return;
  }
  // Writing goes on before an end-of-file character in the last block, as the run time does.
  std::uint32_t size = 0, block_start = 0;
  DosSeekFile(file.handle, 0, 2, size);
  DosSeekFile(file.handle, size > 128 ? static_cast<std::int32_t>(size - 128) : 0, 0, block_start);
  std::array<std::uint8_t, 128> block{};
  std::uint16_t got = 0;
  DosReadFile(file.handle, block.data(), static_cast<std::uint16_t>(block.size()), got);
  std::uint32_t end = size;
  for (std::uint16_t i = 0; i < got; ++i)
    if (block[i] == kEndOfFile) {
      end = block_start + i;
      break;
    }
  std::uint32_t position = 0;
  DosSeekFile(file.handle, static_cast<std::int32_t>(end), 0, position);
  if (end != size) {
    std::uint16_t done = 0;
    DosWriteFile(file.handle, nullptr, 0, done);  // cuts the file there
  }
  file.mode = TextMode::kOutput;
}

void ReadLineText(TextFile& file, ShortText& line) {
  line = ShortText();
  if (!Ready() || !CheckMode(file, TextMode::kInput)) return;
  // The bytes up to the CR or the end-of-file mark, a buffer's worth at a time (a scan of the
  // whole manual goes through here); past 255 the rest of the line is skipped.
  int c = Peek(file);
  while (c >= 0 && c != kCarriageReturn && c != kEndOfFile) {
    const std::uint8_t* const begin = file.buffer.data() + file.buffer_position;
    const std::uint8_t* const end = file.buffer.data() + file.buffer_end;
    const std::uint8_t* stop = begin;
    while (stop < end && *stop != kCarriageReturn && *stop != kEndOfFile) ++stop;
    const int count = static_cast<int>(stop - begin);
    line.Append(begin, std::min(count, ShortText::kMaxLength - line.Length()));
    file.buffer_position += count;
    c = Peek(file);
  }
  if (c == kCarriageReturn) {
    ++file.buffer_position;
    if (Peek(file) == kLineFeed) ++file.buffer_position;
  }
}

bool EndOfText(TextFile& file) {
  if (!Ready() || !CheckMode(file, TextMode::kInput)) return true;
  const int c = Peek(file);
  return c < 0 || c == kEndOfFile;
}

void WriteText(TextFile& file, const ShortText& text) {
  if (!Ready() || !CheckMode(file, TextMode::kOutput)) return;
  Put(file, text.Data(), text.Length());
}

void WriteLineText(TextFile& file, const ShortText& text) {
  if (!Ready() || !CheckMode(file, TextMode::kOutput)) return;
  ShortText line = text;
  Put(file, line.Data(), line.Length());
  if (!Ready()) return;
  static constexpr std::uint8_t kLineEnd[] = {kCarriageReturn, kLineFeed};
  Put(file, kLineEnd, 2);
}

void CloseText(TextFile& file) {
  if (!Ready()) return CloseIfOpen(file);  // the handle goes back; the result stays
  if (file.mode == TextMode::kClosed) return Fail(kIoNotOpen);
  CloseIfOpen(file);
}

void EraseText(TextFile& file) {
  if (!Ready()) return;
  if (!file.assigned) return Fail(kIoNotAssigned);
  if (const DosError error = DosDeleteFile(file.name)) Fail(error);
}

std::uint16_t IoResult() {
  const std::uint16_t result = PendingResult();
  PendingResult() = 0;
  return result;
}

}  // namespace talmor::pc
