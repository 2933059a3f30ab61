/*
 * Runs one command from an interpreter's command tail and returns its exit code. The tail is cut
 * down in stages: the switches before /C or /K go first, then the redirections are taken out, and
 * what is left is matched against a few built-in names. Where the text goes is settled before the
 * command runs and passed along as an Output, so the commands write the same way to the console
 * and to a file. RunInterpreterCommand enters at the last stage, where redirection signs have no
 * special meaning.
 */
#include "platform/pc/command_interpreter.h"

#include "platform/pc/console.h"
#include "platform/pc/dos_drives.h"
#include "platform/pc/dos_files.h"
#include "platform/pc/dos_kernel.h"
#include "platform/pc/dos_names.h"

namespace talmor::pc {

namespace {

bool IsBlank(std::uint8_t c) {
  return c == ' ' || c == '\t';
}

// Where the command's output goes: the console or an open file handle.
struct Output {
  bool to_file = false;
  std::uint16_t handle = 0;
};

// An Output left at its defaults writes to the console; the handle counts only when to_file is
// set.
void Emit(const Output& output, const ShortText& text) {
  if (!output.to_file) return ConsoleWrite(text);
  std::uint16_t done = 0;
  DosWriteFile(output.handle, text.Data(), static_cast<std::uint16_t>(text.Length()), done);
}

void EmitLine(const Output& output, const ShortText& line) {
  Emit(output, line + ShortText::FromBytes("\r\n"));
}

ShortText TrimBlanks(const ShortText& text) {
  int first = 1, last = text.Length();
  while (first <= last && IsBlank(text.AtPosition(first))) ++first;
  while (last >= first && IsBlank(text.AtPosition(last))) --last;
  // For text of blanks only, first ends one past last, so the length is 0 and the result is empty.
  return text.Sub(first, last - first + 1);
}

// The command line after "/C", or false when there is none.
bool CommandAfterSwitches(const ShortText& tail, ShortText& command) {
  int i = 1;
  while (i <= tail.Length()) {
    if (IsBlank(tail.AtPosition(i))) {
      ++i;
      continue;
    }
    if (tail.AtPosition(i) != '/') return false;  // a directory for the interpreter: nothing to run
    const std::uint8_t letter = DosUpper(tail.AtPosition(i + 1));
    if (letter == 'C' || letter == 'K') {
      // The command may follow its letter directly, so "/CVER" runs VER as "/C VER" does; blanks
      // left in front are trimmed later by RunCommand.
      command = tail.Sub(i + 2, ShortText::kMaxLength);
      return true;
    }
    // Skips a switch up to a blank or the next slash, so both "/E:512 /C VER" and "/Q/C VER" reach
    // their /C.
    ++i;
    while (i <= tail.Length() && !IsBlank(tail.AtPosition(i)) && tail.AtPosition(i) != '/') ++i;
  }
  return false;
}

// Takes the redirections out of a command line. False for a pipe, which is not offered.
bool SplitRedirections(const ShortText& line, ShortText& command, ShortText& output_path,
                       bool& append) {
  command = ShortText();
  bool quoted = false;
  for (int i = 1; i <= line.Length();) {
    const std::uint8_t c = line.AtPosition(i);
    // Redirection signs and pipes between quotes are ordinary text. The quotes themselves stay in
    // the command, so ECHO prints them.
    if (c == '"') quoted = !quoted;
    if (quoted || (c != '>' && c != '<' && c != '|')) {
      command.Append(c);
      ++i;
      continue;
    }
    if (c == '|') return false;
    const bool is_output = c == '>';
    ++i;
    if (is_output) {
      append = line.AtPosition(i) == '>';
      if (append) ++i;
    }
    while (IsBlank(line.AtPosition(i))) ++i;
    // The target is read for "<" as well, which keeps the file name out of the command's arguments
    // even though it is then dropped.
    ShortText target;
    while (i <= line.Length() && !IsBlank(line.AtPosition(i)) && line.AtPosition(i) != '<' &&
           line.AtPosition(i) != '>' && line.AtPosition(i) != '|')
      target.Append(line.AtPosition(i++));
    if (is_output) output_path = target;
  }
  return true;
}

bool OpenOutput(const ShortText& path, bool append, Output& output) {
  output.to_file = true;
  // Appending opens the existing file and moves to its end before anything is written. When the
  // open fails, the file is created instead, as for a plain ">".
  if (append && DosOpenFile(path, kOpenWrite, output.handle) == kDosOk) {
    std::uint32_t position = 0;
    DosSeekFile(output.handle, 0, 2, position);
    return true;
  }
  return DosCreateFile(path, 0, output.handle) == kDosOk;
}

// Compares only what follows the last separator, so "Z:\SUBST.EXE" is matched as "SUBST.EXE". The
// word must already be in upper case, as RunCommand passes it.
bool IsSubst(const ShortText& word) {
  int start = 1;
  for (int i = 1; i <= word.Length(); ++i)
    if (word.AtPosition(i) == '\\' || word.AtPosition(i) == '/' || word.AtPosition(i) == ':')
      start = i + 1;
  const ShortText name = word.Sub(start, ShortText::kMaxLength);
  return name == ShortText::FromBytes("SUBST") || name == ShortText::FromBytes("SUBST.EXE") ||
         name == ShortText::FromBytes("SUBST.COM");
}

std::uint8_t RunCommand(const ShortText& command_line, const Output& output) {
  const ShortText line = TrimBlanks(command_line);
  // The name also ends at a comma, semicolon, equals sign or slash, and that character stays in
  // the arguments: "ECHO/A" gives ECHO and "/A". A slash in first place belongs to the name, which
  // keeps the name from coming out empty there.
  int end = 1;
  while (end <= line.Length() && !IsBlank(line.AtPosition(end)) && line.AtPosition(end) != ',' &&
         line.AtPosition(end) != ';' && line.AtPosition(end) != '=' &&
         !(end > 1 && line.AtPosition(end) == '/'))
    ++end;
  const ShortText word = DosUpper(line.Sub(1, end - 1));
  const ShortText arguments = TrimBlanks(line.Sub(end, ShortText::kMaxLength));

  if (word.Empty() || word == ShortText::FromBytes("REM") || word == ShortText::FromBytes("EXIT"))
    return 0;
  if (word == ShortText::FromBytes("VER")) {
    EmitLine(output, InterpreterVersionLine());
    return 0;
  }
  if (word == ShortText::FromBytes("ECHO")) {
    EmitLine(output, arguments.Empty() ? ShortText::FromBytes("ECHO is on") : arguments);
    return 0;
  }
  if (IsSubst(word)) {
    if (!arguments.Empty()) {
      EmitLine(output, ShortText::FromBytes("Invalid parameter"));
      return 1;
    }
    for (const SubstitutedDrive& drive : SubstitutedDrives()) {
      ShortText text;
      text.Append(static_cast<std::uint8_t>(drive.letter));
      text.Append(ShortText::FromBytes(":\\: => "));
      EmitLine(output, text + drive.target);
    }
    return 0;
  }
  EmitLine(output, ShortText::FromBytes("Bad command or file name"));
  return 1;
}

}  // namespace

ShortText InterpreterVersionLine() {
  std::uint8_t major = 0, minor = 0;
  DosGetTrueVersion(major, minor);
  if (major == 5 && minor == 50) return ShortText::FromBytes("MS-DOS Version 5.00.500");
  return ShortText::FromBytes("TALMOR PC version 1.0. Reported DOS version 5.00.");
}

std::uint8_t RunInterpreterCommand(const ShortText& command_line) {
  return RunCommand(command_line, Output());
}

std::uint8_t RunCommandInterpreter(const ShortText& tail) {
  ShortText line, command, output_path;
  // A command tail ends at its carriage return.
  const int end = tail.Find('\r');
  // Positions count from 1, so an end of 0 means that there is no carriage return and the whole
  // tail is used.
  if (!CommandAfterSwitches(end == 0 ? tail : tail.Sub(1, end - 1), line)) return 0;
  bool append = false;
  Output output;
  if (!SplitRedirections(line, command, output_path, append)) {
    EmitLine(output, ShortText::FromBytes("Bad command or file name"));
    return 1;
  }
  if (!output_path.Empty() && !OpenOutput(output_path, append, output)) {
    // Goes to a fresh Output because OpenOutput has already set to_file in the other one, which
    // has no open file behind it after the failure.
    EmitLine(Output(), ShortText::FromBytes("File creation error"));
    return 1;
  }
  const std::uint8_t code = RunCommand(command, output);
  // The handle is released here for every command, since RunCommand returns from many places and
  // leaves it open.
  if (output.to_file) DosCloseFile(output.handle);
  return code;
}

}  // namespace talmor::pc
