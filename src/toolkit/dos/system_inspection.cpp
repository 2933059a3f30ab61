#include "dos/system_inspection.h"

#include <array>
#include <vector>

#include "base/run_state.h"
#include "dos/command_output.h"
#include "dos/descramble.h"
#include "dos/disks.h"
#include "dos/environment.h"
#include "dos/files.h"
#include "dos/path_text.h"
#include "dos/paths.h"
#include "platform/pc/dos_long_names.h"
#include "platform/pc/memory.h"
#include "text/blanks.h"
#include "text/letter_case.h"
#include "text/numbers.h"

namespace talmor {

namespace {

// The texts behind the command runs are kept scrambled; kScrambleKey turns them back.
constexpr ShortText kScrambleKey = "31-41-5926"_t;
// The variable naming the command interpreter.
constexpr std::array<std::uint8_t, 7> kInterpreterVariable = {0x4A, 0x8C, 0x73, 0xA8,
                                                              0x98, 0x60, 0x98};
// The interpreter's switch that runs one command.
constexpr std::array<std::uint8_t, 3> kRunOneCommand = {0x36, 0x80, 0x46};
// The version command, with its output redirected to the file that follows it.
constexpr std::array<std::uint8_t, 5> kVersionCommand = {0x5D, 0x82, 0x78, 0x75, 0x86};
// The program that lists the substituted drives.
constexpr std::array<std::uint8_t, 9> kSubstProgram = {0x5A, 0x92, 0x68, 0xA8, 0x9C,
                                                       0x49, 0x9A, 0x91, 0x7A};

template <std::size_t N>
ShortText Plain(const std::array<std::uint8_t, N>& scrambled) {
  return Descramble(ShortText(scrambled.data(), static_cast<int>(N)), kScrambleKey);
}

char DriveLetter(int drive) {
  return drive == 0 ? CurrentDriveLetter() : static_cast<char>('A' + drive - 1);
}

// The SubstTarget cache: the drive last asked and its answer.
struct SubstCache {
  char letter = 0;  // none yet
  SubstAnswer answer;
};
SubstCache g_subst_cache;
TALMOR_RESET_EACH_RUN(g_subst_cache);

}  // namespace

ShortText WindowsVersionText() {
  pc::Registers r;
  r.ax = 0x160A;
  pc::Interrupt(0x2F, r);
  if (r.ax != 0) return ShortText();
  const ShortText text = NumberToText(r.bh(), 2, 0) + "."_t + NumberToText(r.bl(), 2, 0);
  return ZeroFill(TrimLeft(text)).Sub(1, 5);
}

// What the version line of a command interpreter is searched for. Named constants rather than
// literals in the searches: clang-tidy 14 crashes on a literal passed to Find there.
constexpr ShortText kNtMark = " NT "_t;
constexpr ShortText k2000Mark = " 2000 "_t;
constexpr ShortText kXpMark = " XP "_t;
constexpr ShortText kNtInterpreterVersion = "5.00.500"_t;
constexpr ShortText kMsDosMark = "MS-DOS"_t;
constexpr ShortText kVersionWord = "VERSION"_t;

ShortText VersionFromLine(const ShortText& line, bool& nt_family) {
  const ShortText text = UpperCase(TrimRight(TrimLeft(line)));
  if (text.Empty()) return ShortText();
  if (text.Find(kNtMark) > 0 || text.Find(k2000Mark) > 0 || text.Find(kXpMark) > 0)
    nt_family = true;
  if (text.Find(kNtInterpreterVersion) > 0) {
    nt_family = true;
    return ShortText();
  }
  if (text.Find(kMsDosMark) > 0) return ShortText();
  const int at = text.Find(kVersionWord);
  if (at == 0) return ShortText();
  const ShortText after = TrimLeft(text.Sub(at + 7, ShortText::kMaxLength));

  ShortText version = after;
  const int point = after.Find('.');
  if (point > 0) {
    version = after.Sub(1, point);
    const auto digit = [](std::uint8_t ch) { return ch >= '0' && ch <= '9'; };
    if (digit(after.AtPosition(point + 1))) {
      version += after.AtPosition(point + 1);
      if (digit(after.AtPosition(point + 2))) version += after.AtPosition(point + 2);
    }
  }
  ShortText cleaned;
  for (int i = 1; i <= version.Length(); ++i)
    if (version.AtPosition(i) != ' ' && version.AtPosition(i) != ']')
      cleaned += version.AtPosition(i);
  return cleaned.Sub(1, 5);
}

InterpreterVersion InterpreterVersionText() {
  InterpreterVersion result;
  const int drive = FindWritableDrive(0, 1000);
  if (drive == 0) return result;
  const ShortText output = TemporaryOutputPath(drive);

  const ShortText interpreter = GetEnvironment(Plain(kInterpreterVariable));
  ExecSavingVectors(interpreter, Plain(kRunOneCommand) + Plain(kVersionCommand) + output);
  result.error = DosErrorCode;

  std::vector<ShortText> lines;
  if (!ReadCommandOutput(output, lines)) return result;
  ShortText last;
  for (const ShortText& line : lines)
    if (!line.Empty()) last = line;
  result.version = VersionFromLine(last, result.nt_family);
  return result;
}

ShortText OsVersionText() {
  const ShortText windows = WindowsVersionText();
  return windows.Empty() ? InterpreterVersionText().version : windows;
}

VolumeInformation VolumeInfo(int drive) {
  VolumeInformation info;
  if (drive < 0 || drive > 26) {
    info.error = 15;  // invalid drive
    return info;
  }
  const ShortText root = ShortText::Of(static_cast<std::uint8_t>(DriveLetter(drive))) + ":\\"_t;
  pc::DosVolumeInformation answer;
  info.error = pc::DosGetVolumeInformation(root, answer);
  if (info.error != 0) return info;
  info.file_system = answer.file_system;
  info.flags = answer.flags;
  info.max_name = MinTrunc(answer.max_name, 32767);
  info.max_path = MinTrunc(answer.max_path, 32767);
  // A system that does not know the service gives the root back as the name.
  info.usable = info.file_system != root && !info.file_system.Empty() && info.max_path > 0;
  return info;
}

bool LongNamesOnDrive(int drive) {
  return VolumeInfo(drive).usable;
}

bool LongNamesAvailable() {
  const ShortText interpreter = GetEnvironment(Plain(kInterpreterVariable));
  int drive = 0;
  if (interpreter.AtPosition(2) == ':') {
    const std::uint8_t letter = UpperCase(interpreter.Sub(1, 1)).AtPosition(1);
    if (letter >= 'A' && letter <= 'Z') drive = letter - 'A' + 1;
  }
  return LongNamesOnDrive(drive);
}

ShortText TargetFromLine(const ShortText& line) {
  ShortText text = TrimRight(TrimLeft(line));
  if (EndsWith(text, '\\')) text.SetLength(text.Length() - 1);
  int cut = 0;
  for (int i = text.Length(); i >= 1 && cut == 0; --i)
    if (text.AtPosition(i) == '>' || text.AtPosition(i) == '=') cut = i;
  return TrimLeft(UpperCase(text.Sub(cut + 1, ShortText::kMaxLength)));
}

SubstAnswer SubstTarget(int drive) {
  if (drive < 0 || drive > 26 || !DriveExists(drive)) return {};
  const char letter = DriveLetter(drive);
  if (g_subst_cache.letter == letter) return g_subst_cache.answer;
  g_subst_cache = {letter, {}};

  // The listing program is looked for first: without it, no probe or output file is written.
  const ShortText program = Plain(kSubstProgram);
  if (!FileExists(FindProgram(program))) return g_subst_cache.answer;

  const int output_drive = FindWritableDrive(drive, 1000);
  if (output_drive == 0) return g_subst_cache.answer;
  const ShortText output = TemporaryOutputPath(output_drive);
  // The command names the program by its fixed name, never by the path found along "PATH":
  // nothing from the environment goes into a command.
  const ShortText interpreter = GetEnvironment(Plain(kInterpreterVariable));
  ExecSavingVectors(interpreter, Plain(kRunOneCommand) + program + " >"_t + output);
  g_subst_cache.answer.error = DosErrorCode;

  std::vector<ShortText> lines;
  ReadCommandOutput(output, lines);
  ShortText last;
  for (const ShortText& line : lines)
    if (UpperCase(line.Sub(1, 1)) == ShortText::Of(static_cast<std::uint8_t>(letter))) last = line;
  g_subst_cache.answer.target = TargetFromLine(last);
  return g_subst_cache.answer;
}

void ExecSavingVectors(const ShortText& program, const ShortText& tail) {
  std::array<pc::FarPtr, 256> vectors;
  for (int i = 0; i < 256; ++i) vectors[i] = pc::GetVector(static_cast<std::uint8_t>(i));

  DosErrorCode = RunProgram(program, tail);

  for (int i = 0; i < 256; ++i) pc::SetVector(static_cast<std::uint8_t>(i), vectors[i]);
}

}  // namespace talmor
