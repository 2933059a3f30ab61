#include "dos/console_services.h"

#include "base/run_state.h"
#include "platform/pc/clock.h"
#include "platform/pc/console.h"
#include "platform/pc/registers.h"

namespace talmor {

namespace {

constexpr std::uint8_t kVideo = 0x10;
constexpr std::uint8_t kKeyboard = 0x16;
constexpr std::uint8_t kDos = 0x21;

// Start line 2Dh has the cursor-off bit (20h): this shape hides the cursor.
constexpr std::uint16_t kHiddenCursorShape = 0x2D07;

std::uint16_t g_saved_cursor_shape = 0x0607;
TALMOR_RESET_EACH_RUN(g_saved_cursor_shape);

void SetBiosCursor(int column, int line) {
  pc::Registers r;
  r.set_ah(0x02);
  r.set_bh(0);
  r.set_dl(static_cast<std::uint8_t>(column - 1));
  r.set_dh(static_cast<std::uint8_t>(line - 1));
  pc::Interrupt(kVideo, r);
}

}  // namespace

std::uint16_t PollKey() {
  pc::Registers status;
  status.set_ah(0x01);
  pc::Interrupt(kKeyboard, status);
  if (status.zero()) return 0;

  pc::Registers read;
  read.set_ah(0x00);
  pc::Interrupt(kKeyboard, read);
  std::uint16_t key = read.al();
  LastKeyExtended = key == 0;
  if (LastKeyExtended) key = static_cast<std::uint16_t>(256 + read.ah());
  LastKey = key;
  return key;
}

bool KeyWaiting() {
  pc::Registers status;
  status.set_ah(0x01);
  pc::Interrupt(kKeyboard, status);
  return !status.zero();
}

ShortText ReadConsoleLine(int max_length) {
  ShortText line;
  // Characters past the window's last column are kept but not shown: writing that column of
  // the bottom line would scroll the window.
  int shown = 0;
  for (;;) {
    const std::uint16_t key = PollKey();
    if (key == 13) return line;
    if (key == 8 || key == 27) {
      // Esc takes back the whole line, as the console's line input does.
      do {
        if (line.Empty()) break;
        if (shown == line.Length()) {
          pc::ConsoleWrite(ShortText::FromBytes("\b \b"));
          --shown;
        }
        line.SetLength(line.Length() - 1);
      } while (key == 27);
    } else if (key >= 32 && key <= 255 && line.Length() < max_length) {
      const pc::TextWindow window = pc::CurrentWindow();
      const bool room = pc::WhereX() < window.right - window.left + 1;
      if (room && shown == line.Length()) {
        pc::ConsoleWriteChar(static_cast<std::uint8_t>(key));
        ++shown;
      }
      line.Append(static_cast<std::uint8_t>(key));
    }
  }
}

void SaveCursorShape() {
  pc::Registers r;
  r.set_ah(0x03);
  r.set_bh(0);
  pc::Interrupt(kVideo, r);
  g_saved_cursor_shape = r.cx;
}

void SetCursorVisible(bool show) {
  pc::Registers r;
  r.set_ah(0x01);
  r.cx = show ? g_saved_cursor_shape : kHiddenCursorShape;
  pc::Interrupt(kVideo, r);
}

void WriteCornerChar(std::uint8_t character) {
  if (IsNtFamily()) return;
  SetBiosCursor(79, 25);
  pc::Registers read;
  read.set_ah(0x08);
  read.set_bh(0);
  pc::Interrupt(kVideo, read);
  const std::uint8_t attribute = read.ah();

  SetBiosCursor(80, 25);
  pc::Registers write;
  write.set_ah(0x09);
  write.set_al(character);
  write.set_bh(0);
  write.set_bl(attribute);
  write.cx = 1;
  pc::Interrupt(kVideo, write);
}

void WriteAt(int line, int column, const ShortText& text) {
  const int x = pc::WhereX();
  const int y = pc::WhereY();
  pc::GotoXY(column, line);
  pc::ConsoleWrite(text);
  pc::GotoXY(x, y);
}

ClockReading ReadClock() {
  pc::Registers r;
  r.set_ah(0x2C);
  pc::Interrupt(kDos, r);
  return ClockReading{r.ch(), r.cl(), r.dh(), r.dl()};
}

double ElapsedSeconds(const ClockReading& start, const ClockReading& now) {
  double seconds = 0;
  if (now.hours > start.hours) {
    seconds = (now.hours - start.hours) * 3600.0;
  } else if (now.hours < start.hours) {
    seconds = 3600.0;  // past midnight, from hour 23 to hour 0
  }
  seconds += (now.minutes - start.minutes) * 60.0;
  seconds += now.seconds - start.seconds;
  seconds += (now.hundredths - start.hundredths) / 100.0;
  return seconds;
}

void WaitSeconds(double seconds) {
  // Once this loop has read the same tick a few times in a row the platform holds each further
  // reading until the next tick, so the loop costs the host nothing; a wait of 0 returns at once.
  const ClockReading start = ReadClock();
  while (ElapsedSeconds(start, ReadClock()) < seconds) {
  }
}

bool DelayMs(std::uint16_t milliseconds) {
  pc::DelayMs(milliseconds);
  return false;
}

bool IsNtFamily() {
  pc::Registers r;
  r.ax = 0x3306;
  r.bx = 0;  // a DOS that ignores the service must not pass for 5.50
  pc::Interrupt(kDos, r);
  return r.bl() == 5 && r.bh() == 50;
}

}  // namespace talmor
