#include "program.h"

#include "platform/pc/console.h"
#include "platform/pc/registers.h"
#include "text/short_text.h"

namespace talmor {

namespace {

constexpr std::uint8_t kEsc = 27;

// Waits for a key through the BIOS (status, then read) and gives its character code.
std::uint8_t WaitForKey() {
  pc::Registers r;
  for (;;) {
    r.ax = 0x0100;  // key status: an idle point while no key is waiting
    pc::Interrupt(0x16, r);
    if (!r.zero()) break;
  }
  r.ax = 0x0000;
  pc::Interrupt(0x16, r);
  return r.al();
}

void WriteAt(int column, int line, const ShortText& text) {
  pc::GotoXY(column, line);
  pc::ConsoleWrite(text);
}

// The screen shown until the program's real start-up takes its place: a framed title and how
// to leave.
void DrawStartScreen() {
  pc::SetTextAttr(0x07);
  pc::ClearWindow();
  pc::SetTextAttr(0x1F);
  WriteAt(31, 10, "╔════════════════╗"_t);
  WriteAt(31, 11, "║     TALMOR     ║"_t);
  WriteAt(31, 12, "╚════════════════╝"_t);
  pc::SetTextAttr(0x07);
  WriteAt(32, 14, "Press Esc to quit"_t);
}

}  // namespace

int RunTalmor() {
  DrawStartScreen();
  while (WaitForKey() != kEsc) {
  }
  return 0;
}

}  // namespace talmor
