/*
 * Passes each text-file step on to the pc text routines: opening first binds the path to the file
 * record and then opens it, and outcomes stay pending until the caller takes them with
 * TakeIoResult.
 */
#include "dos/text_files.h"

namespace talmor {

void OpenTextForReading(TextFile& file, const ShortText& path) {
  pc::AssignText(file.file_, path);
  pc::ResetText(file.file_);
}

void OpenTextForWriting(TextFile& file, const ShortText& path) {
  pc::AssignText(file.file_, path);
  pc::RewriteText(file.file_);
}

void OpenTextForAppending(TextFile& file, const ShortText& path) {
  pc::AssignText(file.file_, path);
  pc::AppendText(file.file_);
}

ShortText ReadTextLine(TextFile& file) {
  // Stays empty when the read does nothing because a result is pending.
  ShortText line;
  pc::ReadLineText(file.file_, line);
  return line;
}

bool AtEndOfText(TextFile& file) {
  return pc::EndOfText(file.file_);
}

void WriteText(TextFile& file, const ShortText& text) {
  pc::WriteText(file.file_, text);
}

void WriteTextLine(TextFile& file, const ShortText& text) {
  pc::WriteLineText(file.file_, text);
}

void CloseTextFile(TextFile& file) {
  pc::CloseText(file.file_);
}

}  // namespace talmor
