/*
 * Draws a box from a copied menu block, runs its dialogue and turns the final selection into a
 * result code. RunBox prepares the content, computes the layout, saves the screen when asked,
 * confines the pointer and hands over to a dialogue object. One number covers both kinds of entry:
 * lines are 1 to N and buttons follow from N + 1. The loop changes that number from the pointer or
 * a key, and a redraw compares it with the last one drawn. On the way out the pointer limits are
 * widened and a saved screen is put back.
 */
#include "menus/box_engine.h"

#include <algorithm>

#include "dos/console_services.h"
#include "dos/key_codes.h"
#include "manual/help_entry.h"
#include "memory/error_reporting.h"
#include "menus/box_geometry.h"
#include "menus/box_preparation.h"
#include "menus/box_style.h"
#include "platform/pc/console.h"
#include "platform/pc/memory.h"
#include "screen/mouse_layer.h"
#include "screen/screen_image.h"
#include "screen/screen_layer.h"
#include "screen/toolkit_state.h"
#include "text/letter_case.h"

namespace talmor {

namespace {

static_assert(sizeof(MenuBlock) == kBoxBlockBytes);

// What Esc stands for in the boxes with an "Annuler" button.
constexpr std::uint16_t kCancelLetter = 'A';

// A screen coordinate as the byte the screen layer takes.
std::uint8_t Cell(int value) {
  return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

// Writes with the pointer hidden, from a cell of the current window; a start outside the window
// writes nothing (rather than at wherever the cursor was).
bool GoTo(int column, int line) {
  const pc::TextWindow window = pc::CurrentWindow();
  if (column < 1 || line < 1 || column > window.right - window.left + 1 ||
      line > window.bottom - window.top + 1) {
    return false;
  }
  pc::GotoXY(column, line);
  return true;
}

void WriteHotAt(int column, int line, const ShortText& text, std::uint8_t bg, std::uint8_t fg,
                std::uint8_t hot_fg) {
  HidePointer();
  if (GoTo(column, line)) WriteHotFirst(text, bg, fg, hot_fg);
  ShowPointer();
}

bool Contains(const MouseArea& area) {
  return PointerInBox(area.x1, area.y1, area.x2, area.y2);
}

// One call of the engine: the prepared box, where it is, and the selection.
class BoxDialogue {
 public:
  // The block, box and layout are kept by reference, so they must outlive the dialogue; RunBox
  // holds them as locals for its whole run.
  BoxDialogue(const MenuBlockImage& block, const PreparedBox& box, const BoxLayout& layout,
              std::uint8_t bg, std::uint8_t fg, std::uint8_t hot_fg)
      : block_(block), box_(box), layout_(layout), bg_(bg), fg_(fg), hot_fg_(hot_fg) {}

  void DrawLines() const {
    for (int k = 1; k <= box_.line_count; ++k) DrawEntry(k, false);
    for (int i = 0; i < layout_.button_count; ++i) DrawEntry(box_.line_count + 1 + i, false);
  }

  // Runs the dialogue and gives the final selection.
  int Run() {
    const int n = box_.line_count;
    const bool plain = box_.initial < 0;
    const BoxStyleInfo info = StyleInfo(box_.style);
    selection_ = std::max(box_.initial, 0);
    // A text-only box without buttons has nothing to choose, so it leaves with selection 0.
    if (plain && box_.style == 0) return selection_;
    for (;;) {
      Redraw();
      // This runs on each pass, so a pointer resting on an entry takes the selection back after an
      // arrow key has moved it.
      Hover();
      // The pointer's selection is drawn before the poll, which idles until the next input:
      // otherwise the screen would show it only after the next event.
      Redraw();
      const std::uint8_t buttons = MouseButtons();
      std::uint16_t key = buttons == kLeftButton    ? kKeyEnter
                          : buttons == kRightButton ? kKeyEsc
                                                    : PollKey();
      // Esc goes through ChooseByLetter as the letter A. When no line has that letter, style 1
      // gives N + 2, style 4 N + 1 and style 5 N + 3, which ResultCode turns into 0, 0 and -2.
      if (info.escape_is_cancel_letter && key == kKeyEsc) key = kCancelLetter;
      if (key == kKeyEsc) {
        selection_ = n + 2;
        return selection_;
      }
      if (key == kKeyF10) {
        selection_ = -1;
        return selection_;
      }
      if (key == kKeyF1) {
        if (selection_ <= kBoxMaxLines && !HelpKeys[selection_].Empty()) {
          const HeldScreen held;
          ShowHelpTopic(HelpKeys[selection_]);
          held.Restore();
        }
        continue;
      }
      if (key == kKeyCtrlF1) {
        const HeldScreen held;
        HelpTopics();
        held.Restore();
      }
      if (IsExtendedKey(key)) {
        Move(key);
        continue;
      }
      if (key >= 32 && ChooseByLetter(UpperChar(static_cast<std::uint8_t>(key)))) {
        return selection_;
      }
      if (key == kKeyEnter) return selection_;
    }
  }

  // The selection drawn as it now is (selected in inverse video, the former one normal again).
  void Redraw() {
    if (selection_ == drawn_) return;
    // In a text-only box the lines are never highlighted: a selection that falls on one leaves the
    // screen and drawn_ as they were.
    if (box_.initial < 0 && selection_ <= box_.line_count) return;
    if (drawn_ > 0) DrawEntry(drawn_, false);
    if (selection_ > 0) DrawEntry(selection_, true);
    drawn_ = selection_;
  }

 private:
  static std::uint8_t UpperChar(std::uint8_t ch) { return UpperCase(ShortText::Of(ch)).AtIndex(0); }

  void DrawEntry(int number, bool selected) const {
    const int n = box_.line_count;
    int column = 0;
    int line = 0;
    ShortText text;
    if (number >= 1 && number <= n) {
      if (box_.hidden[number]) return;
      column = layout_.column[number];
      line = layout_.row[number];
      text = box_.lines[number].Text();
    } else if (number > n && number <= n + layout_.button_count) {
      const BoxButtonPlace& button = layout_.buttons[static_cast<std::size_t>(number - n - 1)];
      column = button.column;
      line = layout_.button_row;
      text = button.label;
    } else {
      // Numbers past the last button end here, such as the N + 2 that Esc gives in a box with one
      // button or none.
      return;
    }
    if (selected) {
      WriteHotAt(column, line, text, fg_, bg_, bg_);
    } else {
      WriteHotAt(column, line, text, bg_, fg_, hot_fg_);
    }
  }

  // The first line or button under the pointer becomes the selection.
  void Hover() {
    const int n = box_.line_count;
    if (box_.initial >= 0) {
      for (int k = 1; k <= n; ++k) {
        if (!box_.hidden[k] && Contains(layout_.line_area[k])) {
          selection_ = k;
          return;
        }
      }
    }
    for (int i = 0; i < layout_.button_count; ++i) {
      if (Contains(layout_.buttons[static_cast<std::size_t>(i)].area)) {
        selection_ = n + 1 + i;
        return;
      }
    }
  }

  void Wrap() {
    const int n = box_.line_count;
    if (selection_ < 1) {
      selection_ += std::max(n, 1);
    } else if (selection_ > n) {
      selection_ = 1;
    }
  }

  // The lower bound matters: with one line, Up from selection 0 gives -1, which Wrap raises only
  // to 0, and entry 0 is the title.
  bool IsSpacer(int number) const {
    return number >= 1 && number <= kBoxMaxLines && IsSpacerLine(block_, number);
  }

  // Down and Up move among the lines, over one spacer line; other such keys only wrap.
  void Move(std::uint16_t key) {
    if (key == kKeyDown) ++selection_;
    if (key == kKeyUp) --selection_;
    Wrap();
    if (key == kKeyDown && IsSpacer(selection_)) ++selection_;
    if (key == kKeyUp && IsSpacer(selection_)) --selection_;
    Wrap();
  }

  bool ChooseByLetter(std::uint8_t letter) {
    // The string holds one letter for each line from 1 to N, so the position found is the line
    // number. Lines are searched before buttons, so a letter they share chooses the line.
    const int at_line = box_.line_letters.Find(letter);
    if (at_line > 0) {
      selection_ = at_line;
      return true;
    }
    const int at_button = box_.button_letters.Find(letter);
    if (at_button > 0) {
      selection_ = box_.line_count + at_button;
      return true;
    }
    return false;
  }

  const MenuBlockImage& block_;
  const PreparedBox& box_;
  const BoxLayout& layout_;
  std::uint8_t bg_;
  std::uint8_t fg_;
  std::uint8_t hot_fg_;
  int selection_ = 0;  // C
  int drawn_ = 0;      // P
};

MenuBlockImage CopyOfMenu() {
  MenuBlockImage block{};
  // Without a menu the block stays all zeros: an empty title and no lines.
  if (!Menu.IsNull()) pc::CopyFromMemory(block.data(), Menu, block.size());
  return block;
}

// Buttons get fixed codes whatever the number of lines: with 5 lines, selection 6 gives -1 (0 in
// style 4), 7 gives 0 and 8 gives -2. A line keeps its number, and the -1 set by F10 passes
// through.
std::int16_t ResultCode(const PreparedBox& box, int selection) {
  const int n = box.line_count;
  int code = selection;
  if (selection == n + 2) {
    code = 0;
  } else if (selection == n + 1) {
    code = box.style == 4 ? 0 : -1;
  } else if (selection == n + 3) {
    code = -2;
  }
  if (box.initial < 0 && code > 0) code -= 2;
  return static_cast<std::int16_t>(code);
}

}  // namespace

std::int16_t RunBox(std::uint8_t align, std::uint8_t style, std::uint8_t bg, std::uint8_t fg,
                    std::uint8_t hot_fg, std::int16_t left, std::int16_t top, std::uint8_t h_margin,
                    std::uint8_t v_margin, bool keep, std::int16_t initial) {
  // Preparation, on a copy of the application's block.
  const MenuBlockImage block = CopyOfMenu();
  SetCursorVisible(false);
  int box_left = left;
  int box_top = top;
  if (style >= kRememberStyle) {
    ResetWindow();
    // A remembered box replaces DialogRect and so is not placed relative to it: such a coordinate
    // becomes 0, which centres the box.
    if (box_left > 100) box_left = 0;
    if (box_top > 100) box_top = 0;
  }
  const PreparedBox box = PrepareBox(block, style, h_margin, v_margin, keep, initial);
  SetColours(fg, bg);

  // Geometry.
  BoxRect dialog{DialogRect.left, DialogRect.top, DialogRect.right, DialogRect.bottom};
  const BoxLayout layout = ComputeBoxLayout(box, align, box_left, box_top, dialog);
  if (box.remember) {
    DialogRect = {Cell(dialog.left), Cell(dialog.top), Cell(dialog.right), Cell(dialog.bottom)};
  }
  const BoxRect& f = layout.frame;

  // Drawing.
  HidePointer();
  pc::FarPtr saved{};
  // The copy is taken before the box is filled and with the pointer hidden. If the check or the
  // allocation fails, the box is still drawn; saved stays null and nothing is restored at the end.
  if (!box.keep && CheckMemory(1, false, kScreenImageBytes, "(12)"_t)) {
    saved = pc::HeapAllocate(kScreenImageBytes);
    if (!saved.IsNull()) CopyScreen(ScreenAddress(), saved, kScreenImageBytes);
  }
  FillBox(Cell(f.left), Cell(f.top), Cell(f.right), Cell(f.bottom));
  DrawFrame(Cell(f.left), Cell(f.top), Cell(f.right), Cell(f.bottom));
  ShowPointer();
  LimitPointerX(static_cast<std::uint16_t>(std::max(f.left - 1, 0) * 8),
                static_cast<std::uint16_t>(std::max(f.right - 1, 0) * 8));
  LimitPointerY(static_cast<std::uint16_t>(std::max(f.top - 1, 0) * 8),
                static_cast<std::uint16_t>(std::max(f.bottom - 1, 0) * 8));
  // The pointer starts on the frame's bottom edge, where Hover finds no entry as long as the rows
  // end above it, so the initial selection stands.
  MovePointer(static_cast<std::uint16_t>(std::max(layout.middle, 0) * 8),
              static_cast<std::uint16_t>(std::max(f.bottom - 1, 0) * 8));
  HidePointer();
  if (GoTo(f.left + 2, f.top)) pc::ConsoleWrite(box.title);
  ShowPointer();
  BoxDialogue dialogue(block, box, layout, bg, fg, hot_fg);
  dialogue.DrawLines();

  // Dialogue and result.
  const int selection = dialogue.Run();
  // A letter or Esc ends the loop before its selection is drawn; this call shows it.
  dialogue.Redraw();
  const std::int16_t code = ResultCode(box, selection);
  LastChoice = code;
  LimitPointerX(0, static_cast<std::uint16_t>(PointerMaxX + 1));
  LimitPointerY(0, static_cast<std::uint16_t>(PointerMaxY + 1));
  HidePointer();
  if (!saved.IsNull()) {
    CopyScreen(saved, ScreenAddress(), kScreenImageBytes);
    pc::HeapRelease(saved, kScreenImageBytes);
  }
  ShowPointer();
  SetColours(fg, bg);
  return code;
}

}  // namespace talmor
