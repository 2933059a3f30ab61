// A menu in the toolkit's style (a framed box, lines with a hot letter, a selection bar), run on
// the emulated PC in the terminal front end, for the terminal benchmarks: Up and Down move the
// selection, q ends. Each move redraws the two lines as a menu does. At the end it prints, for
// every move, the fewest bytes an xterm needs to show the cells that changed (a cursor move per
// run of changed cells, the attribute changes along it, the glyphs), one number a line.
#include <cstdio>
#include <string>
#include <vector>

#if TALMOR_HAS_TERMINAL

#include "base/short_text.h"
#include "platform/frontends/terminal/glyphs.h"
#include "platform/frontends/terminal/screen_renderer.h"
#include "platform/frontends/terminal/terminal_run.h"
#include "platform/pc/console.h"
#include "platform/pc/display.h"
#include "platform/pc/registers.h"

namespace {

using namespace talmor;

constexpr int kLeft = 25, kTop = 6, kWidth = 30, kLines = 10;
constexpr std::uint8_t kNormal = 0x1F, kHot = 0x1E, kSelected = 0x30, kSelectedHot = 0x34;
const char* const kItems[kLines] = {
    "Ouvrir un fichier", "Enregistrer",      "Imprimer", "Rechercher", "Remplacer",
    "Options",           "Unités de mesure", "Aide",     "À propos",   "Quitter"};

void DrawLine(int index, bool selected) {
  const ShortText text = ShortText::FromUtf8(kItems[index]);
  pc::GotoXY(kLeft + 1, kTop + 1 + index);
  pc::SetTextAttr(selected ? kSelected : kNormal);
  pc::ConsoleWriteChar(' ');
  pc::SetTextAttr(selected ? kSelectedHot : kHot);
  pc::ConsoleWriteChar(text.AtIndex(0));
  pc::SetTextAttr(selected ? kSelected : kNormal);
  for (int i = 1; i < kWidth - 3; ++i)
    pc::ConsoleWriteChar(i < text.Length() ? text.AtIndex(i) : ' ');
}

void DrawMenu() {
  pc::SetTextAttr(0x07);
  pc::ClearWindow();
  pc::SetTextAttr(kNormal);
  pc::GotoXY(kLeft, kTop);
  std::string top = "╔", bottom = "╚";
  for (int i = 0; i < kWidth - 2; ++i) {
    top += "═";
    bottom += "═";
  }
  pc::ConsoleWrite(ShortText::FromUtf8(top + "╗"));
  for (int i = 0; i < kLines; ++i) {
    pc::GotoXY(kLeft, kTop + 1 + i);
    pc::ConsoleWrite(ShortText::FromUtf8("║"));
    DrawLine(i, i == 0);
    pc::ConsoleWrite(ShortText::FromUtf8("║"));
  }
  pc::GotoXY(kLeft, kTop + 1 + kLines);
  pc::ConsoleWrite(ShortText::FromUtf8(bottom + "╝"));
}

std::uint16_t WaitForKey() {
  pc::Registers r;
  for (;;) {
    r.ax = 0x0100;
    pc::Interrupt(0x16, r);
    if (!r.zero()) break;
  }
  r.ax = 0x0000;
  pc::Interrupt(0x16, r);
  return r.ax;
}

// The fewest bytes an xterm with 16 colours needs to go from `before` to `after`.
std::size_t MinimumBytes(const std::uint8_t* before, const std::uint8_t* after) {
  std::size_t bytes = 0;
  for (int row = 0; row < pc::kScreenRows; ++row) {
    int previous_attr = -1;
    bool in_run = false;
    for (int column = 0; column < pc::kScreenColumns; ++column) {
      const int at = (row * pc::kScreenColumns + column) * 2;
      const bool changed = before[at] != after[at] || before[at + 1] != after[at + 1];
      if (!changed) {
        in_run = false;
        continue;
      }
      if (!in_run)
        bytes +=
            ("\x1B[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H").size();
      in_run = true;
      const int attr = after[at + 1];
      if (attr != previous_attr) {
        // Only the colours that differ from the cell drawn before: "\x1B[9Xm", "\x1B[4Xm" or both.
        const bool fg = previous_attr < 0 || (attr & 0x0F) != (previous_attr & 0x0F);
        const bool bg = previous_attr < 0 || (attr & 0xF0) != (previous_attr & 0xF0);
        bytes += 3 + (fg ? 2 : 0) + (bg ? 2 : 0) + (fg && bg ? 1 : 0);
        previous_attr = attr;
      }
      bytes += terminal::GlyphUtf8(after[at]).size();
    }
  }
  return bytes;
}

int MenuProgram() {
  DrawMenu();
  std::vector<std::size_t> minimum;
  int selected = 0;
  std::vector<std::uint8_t> before(pc::kScreenBytes);
  for (;;) {
    const std::uint16_t key = WaitForKey();
    if ((key & 0xFF) == 'q') break;
    const int move = key == 0x5000 ? 1 : key == 0x4800 ? -1 : 0;
    if (move == 0 || selected + move < 0 || selected + move >= kLines) continue;
    std::copy(pc::DisplayedScreen(), pc::DisplayedScreen() + pc::kScreenBytes, before.begin());
    DrawLine(selected, false);
    selected += move;
    DrawLine(selected, true);
    minimum.push_back(MinimumBytes(before.data(), pc::DisplayedScreen()));
  }
  for (std::size_t m : minimum) std::printf("minimum %zu\n", m);
  return 0;
}

}  // namespace

int main() {
  return talmor::terminal::RunInTerminal(talmor::pc::MachineConfig{}, MenuProgram);
}

#else
int main() {
  std::fputs("built without the terminal front end\n", stderr);
  return 1;
}
#endif
