// Line-oriented text files: a TextFile gets a name (AssignText), is opened to read
// (ResetText), to write from scratch (RewriteText) or to add at the end (AppendText), is read or
// written a line at a time, and is closed.
//
// Every operation leaves its outcome in one pending I/O result: 0, a DOS error code (2 file not
// found, 3 path not found, 4 too many open files, 5 access denied ...) or a run-time code
// (kIo...; a read or write to a device that is not ready gives 152, dos_devices.h). IoResult()
// gives it and clears it. While a result is pending, every further text file operation does
// nothing: a program must take the result before it goes on. Closing is the one exception: it
// gives the file's handle back all the same (the result stays), so that a failed write does not
// keep its file open.
//
// Lines end with CR LF. Reading takes a line up to its carriage return (a line feed alone is an
// ordinary character) or an end-of-file character (26); a line longer than 255 characters gives
// its first 255 and the rest is skipped.
#pragma once

#include <array>
#include <cstdint>

#include "base/short_text.h"

namespace talmor::pc {

// Run-time I/O codes.
inline constexpr std::uint16_t kIoDiskRead = 100;
inline constexpr std::uint16_t kIoDiskWrite = 101;
inline constexpr std::uint16_t kIoNotAssigned = 102;
inline constexpr std::uint16_t kIoNotOpen = 103;
inline constexpr std::uint16_t kIoNotOpenForInput = 104;
inline constexpr std::uint16_t kIoNotOpenForOutput = 105;
inline constexpr std::uint16_t kIoInvalidNumber = 106;
inline constexpr std::uint16_t kIoWriteProtected = 150;
inline constexpr std::uint16_t kIoDriveNotReady = 152;
inline constexpr std::uint16_t kIoPrinterOutOfPaper = 159;

enum class TextMode : std::uint8_t { kClosed, kInput, kOutput };

// A text file variable. Its fields belong to the operations below.
struct TextFile {
  bool assigned = false;
  ShortText name;
  TextMode mode = TextMode::kClosed;
  std::uint16_t handle = 0;
  std::array<std::uint8_t, 128> buffer{};  // read ahead of the file position
  int buffer_position = 0;
  int buffer_end = 0;
};

// Gives the variable its DOS path (closing a file it still held open).
void AssignText(TextFile& file, const ShortText& path);
// Opens for reading only (a read-only file reads fine). Errors 102 unassigned, then DOS codes.
void ResetText(TextFile& file);
// Creates or empties the file, open for writing.
void RewriteText(TextFile& file);
// Opens an existing file for writing at its end (before an end-of-file character, if any).
void AppendText(TextFile& file);
// Reads the next line. Errors 103 not open, 104 open for output, 100 a failed read.
void ReadLineText(TextFile& file, ShortText& line);
// True at the end of the file or before an end-of-file character. Errors 103, 104.
bool EndOfText(TextFile& file);
// Writes the text, and a line end after it for WriteLineText. Errors 103 not open, 105 open for
// input, 101 a failed or short write (a full disk).
void WriteText(TextFile& file, const ShortText& text);
void WriteLineText(TextFile& file, const ShortText& text);
// Error 103 when the file is not open. While a result is pending it only gives the handle back.
void CloseText(TextFile& file);
// Deletes the assigned file (which should be closed); DOS codes as for a delete.
void EraseText(TextFile& file);

// Gives the pending I/O result and clears it.
std::uint16_t IoResult();

}  // namespace talmor::pc
