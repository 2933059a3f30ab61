// Text files for applications: a file opened for reading, writing or appending, read line by
// line or written, and closed, all through DOS on the drives of the PC.
//
// Every call leaves its outcome pending, as one result: 0, a DOS error code (2 file not found,
// 3 path not found, 4 too many open files, 5 access denied ...) or a run-time I/O code (100 a
// failed read, 101 a failed or short write, 103 a file not open, 104 not open for reading, 105
// not open for writing). TakeIoResult (dos/files.h) gives it, puts it in DosErrorCode and clears
// it; CheckIOResult (memory/error_reporting.h) also reports it. While a result is pending, every
// further call does nothing (but closing, which still gives the file's handle back): take the
// result after each step whose failure matters.
//
// Lines are written with CR LF. A line read ends at a carriage return (a line feed right after
// it is skipped), at an end-of-file character (26) or at the end of the file; a line feed on its
// own is an ordinary character. Past 255 characters the rest of a line is skipped.
#pragma once

#include "base/short_text.h"
#include "dos/files.h"
#include "platform/pc/dos_text_files.h"

namespace talmor {

// One file: closed until an opening call succeeds. An opening call first closes the file it
// held, even while a result is pending (the new file is then not opened). Close every file
// opened: the PC has few handles.
class TextFile {
 public:
  TextFile() = default;
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

 private:
  friend void OpenTextForReading(TextFile& file, const ShortText& path);
  friend void OpenTextForWriting(TextFile& file, const ShortText& path);
  friend void OpenTextForAppending(TextFile& file, const ShortText& path);
  friend ShortText ReadTextLine(TextFile& file);
  friend bool AtEndOfText(TextFile& file);
  friend void WriteText(TextFile& file, const ShortText& text);
  friend void WriteTextLine(TextFile& file, const ShortText& text);
  friend void CloseTextFile(TextFile& file);

  pc::TextFile file_;
};

// Opens an existing file to read it from its start (a read-only file too).
void OpenTextForReading(TextFile& file, const ShortText& path);
// Creates the file, or empties an existing one, to write it.
void OpenTextForWriting(TextFile& file, const ShortText& path);
// Opens an existing file to write after its last byte (before an end-of-file character that ends
// it); a missing file gives 2, as for reading.
void OpenTextForAppending(TextFile& file, const ShortText& path);

// The next line without its line end; the empty text at the end of the file or on a failure.
ShortText ReadTextLine(TextFile& file);
// True when nothing is left to read (the end of the file, or an end-of-file character next);
// also true once a result is pending, so that a read loop stops at a failure.
bool AtEndOfText(TextFile& file);

// Writes the text, and a line end after it for WriteTextLine.
void WriteText(TextFile& file, const ShortText& text);
void WriteTextLine(TextFile& file, const ShortText& text);

// Closes the file; 103 when it is not open. While a result is pending it closes the file all the
// same and leaves the result as it was.
void CloseTextFile(TextFile& file);

}  // namespace talmor
