/*
 * Decides from a path's last component alone whether it names a DOS device, and carries out reads
 * and writes on the console. A path is reduced to a bare upper-case name and compared with the
 * known names, so no directory is consulted. Console input is gathered a line at a time, kept in
 * the machine state and handed out over successive reads; echo and output share one character
 * writer.
 */
#include "platform/pc/dos_devices.h"

#include <algorithm>
#include <string>

#include "platform/pc/console.h"
#include "platform/pc/dos_names.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/machine_state.h"
#include "platform/pc/registers.h"

namespace talmor::pc {

namespace {

constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kCarriageReturn = 13;
constexpr std::uint8_t kLineFeed = 10;
// DOS's buffered input keeps 127 characters and the carriage return.
constexpr std::size_t kLongestLine = 127;

std::string& Typed() {
  return Machine().console_device.typed;
}

bool IsSeparator(std::uint8_t c) {
  return c == '\\' || c == '/';
}

// The last component of a path, without separators after it.
ShortText LastComponent(const ShortText& path) {
  int end = path.Length();
  while (end >= 1 && IsSeparator(path.AtPosition(end))) --end;
  // Skips a drive prefix, then moves past each separator: in "C:\DOS\NUL.TXT" start goes 3, 4, 8,
  // leaving "NUL.TXT".
  int start = end >= 2 && path.AtPosition(2) == ':' ? 3 : 1;
  for (int i = start; i <= end; ++i)
    if (IsSeparator(path.AtPosition(i))) start = i + 1;
  return path.Sub(start, end - start + 1);
}

// The name part: before the first point, without a colon or blanks after it, upper case.
ShortText NamePart(const ShortText& component) {
  ShortText name;
  for (int i = 1; i <= component.Length() && component.AtPosition(i) != '.'; ++i)
    name.Append(component.AtPosition(i));
  // The colon goes before the blanks, so "prn :" ends as "PRN".
  if (name.Length() > 1 && name.AtPosition(name.Length()) == ':') name.SetLength(name.Length() - 1);
  while (!name.Empty() && name.AtPosition(name.Length()) == ' ') name.SetLength(name.Length() - 1);
  return DosUpper(name);
}

std::uint8_t ReadKeyCharacter() {
  Registers r;
  r.ax = 0x0000;
  KeyboardInterrupt(r);
  return r.al();
}

// Reads one line from the keyboard, as DOS's buffered input does.
std::string TypeLine() {
  std::string line;
  for (;;) {
    const std::uint8_t c = ReadKeyCharacter();
    if (c == kCarriageReturn) break;
    if (c == kBackspace) {
      // With nothing typed there is nothing to rub out, and an echo would erase text standing
      // before the input.
      if (line.empty()) continue;
      line.pop_back();
      // Backspace only moves the cursor, so a blank must overwrite the character before moving
      // back again.
      for (const std::uint8_t echo : {kBackspace, std::uint8_t{' '}, kBackspace})
        ConsoleWriteChar(echo);
      continue;
    }
    if (c == 0 || line.size() >= kLongestLine) continue;  // keys without a character
    line.push_back(static_cast<char>(c));
    ConsoleWriteChar(c);
  }
  ConsoleWriteChar(kCarriageReturn);
  ConsoleWriteChar(kLineFeed);
  // Even an empty line yields two bytes, so an empty buffer in ReadConsoleDevice always means that
  // a new line is needed.
  return line + "\r\n";
}

}  // namespace

DosDevice DeviceOfPath(const ShortText& path) {
  const ShortText name = NamePart(LastComponent(path));
  static const char* const kNotReadyNames[] = {"AUX",  "PRN",  "LPT1", "LPT2", "LPT3",
                                               "COM1", "COM2", "COM3", "COM4", "CLOCK$"};
  if (name == ShortText::FromBytes("NUL")) return DosDevice::kNul;
  if (name == ShortText::FromBytes("CON")) return DosDevice::kConsole;
  for (const char* device : kNotReadyNames)
    if (name == ShortText::FromBytes(device)) return DosDevice::kNotReady;
  return DosDevice::kNone;
}

ShortText WithoutDeviceColon(const ShortText& path) {
  // The length test leaves a bare drive such as "A:" alone.
  if (path.Length() > 2 && path.AtPosition(path.Length()) == ':' &&
      DeviceOfPath(path) != DosDevice::kNone)
    return path.Sub(1, path.Length() - 1);
  return path;
}

std::uint16_t ReadConsoleDevice(std::uint8_t* buffer, std::uint16_t count) {
  // Returns before TypeLine could wait for a key.
  if (count == 0) return 0;
  std::string& typed = Typed();
  if (typed.empty()) typed = TypeLine();
  // After "DIR" is typed, a read of 2 gets "DI" and leaves "R", CR, LF for later.
  const std::size_t done = std::min<std::size_t>(count, typed.size());
  typed.copy(reinterpret_cast<char*>(buffer), done);
  typed.erase(0, done);
  return static_cast<std::uint16_t>(done);
}

void WriteConsoleDevice(const std::uint8_t* data, std::uint16_t count) {
  for (std::uint16_t i = 0; i < count; ++i) ConsoleWriteChar(data[i]);
}

}  // namespace talmor::pc
