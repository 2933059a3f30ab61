/*
 * Runs one modal edit of a text field and gives back the text or nothing. EditField turns its
 * arguments into a geometry and options, saves the screen, lets a FieldEditor loop until the text
 * is validated or abandoned, then restores the screen and pointer range. The editor polls: each
 * pass refreshes the cursor and buttons, reads the mouse or else a key, and hands it to one step
 * after another until a step ends the pass. Positions in the text count from 1, and the cursor may
 * stand one past the last character while there is room.
 */
#include "fields/field_editor.h"

#include <algorithm>

#include "dos/console_services.h"
#include "dos/key_codes.h"
#include "fields/field_commands.h"
#include "fields/field_geometry.h"
#include "fields/field_painter.h"
#include "fields/field_state.h"
#include "manual/help_entry.h"
#include "memory/expanded_memory.h"
#include "platform/pc/console.h"
#include "platform/pc/keyboard.h"
#include "screen/mouse_layer.h"
#include "screen/screen_image.h"
#include "screen/screen_layer.h"
#include "screen/toolkit_state.h"
#include "text/numbers.h"
#include "text/units.h"

namespace talmor {

namespace {

constexpr std::uint16_t kScreenSavePage = 6;
constexpr double kClickPause = 0.07;
constexpr double kMarkPause = 0.15;
constexpr double kLeavePause = 0.15;
constexpr int kTabStep = 8;

std::uint16_t Pixel(int value) {
  // Geometry is computed in int and can fall below zero near the screen's edge; a plain cast would
  // turn -8 into 65528, the clamp gives 0.
  return static_cast<std::uint16_t>(std::clamp(value, 0, 65535));
}

void Pause(double base) {
  // The factor is read from its text at each pause, so a change counts from the next one; a factor
  // of 2 makes the click pause 0.14.
  WaitSeconds(base * TextToReal(PauseFactorText));
}

bool IsFunctionKeyOfReplace(std::uint16_t key) {
  for (int n = 2; n <= 5; ++n) {
    if (key == FunctionKey(n) || key == CtrlFunctionKey(n)) return true;
  }
  return false;
}

// How a step ends the pass, or the call.
enum class Flow : std::uint8_t { kGoOn, kEndPass, kValidate, kAbandon, kRestart };

struct FieldOptions {
  std::uint8_t text_colour = 15;
  std::uint8_t back_colour = 0;
  ShortText initial;
  int entry_mode = 0;
  bool auto_validate = false;
  bool insert = false;
  bool unit_field = false;
  bool marking = false;
};

// One call of the editor: its geometry, its modes and the text.
class FieldEditor {
 public:
  FieldEditor(const FieldGeometry& geometry, const FieldOptions& options)
      : g_(geometry),
        paint_(geometry, options.text_colour, options.back_colour),
        start_(options.initial),
        entry_mode_(options.entry_mode),
        reset_entry_mode_(options.entry_mode),
        auto_validate_(options.auto_validate),
        insert_(options.insert),
        unit_field_(options.unit_field),
        marking_(options.marking) {}

  // A restart only redraws and stays in the loop. The abandon code has to be read after this
  // returns, since Pass sets it.
  ShortText Run() {
    Draw();
    for (;;) {
      switch (Pass()) {
        case Flow::kValidate:
          return Validate();
        case Flow::kAbandon:
          return ShortText();
        case Flow::kRestart:
          Draw();
          break;
        default:
          break;
      }
    }
  }

  std::uint8_t abandon_code() const { return abandon_code_; }

 private:
  // Drawing: also where a reset and a load start again.
  void Draw() {
    MovePointer(Pixel((g_.button_column + g_.column_offset - 1) * 8),
                Pixel((g_.button_line + g_.line_offset - 1) * 8));
    paint_.DrawBox();
    default_mark_ = true;
    paint_.DrawButtons(1);
    // An empty start becomes one blank, so the field opens with a character under the cursor.
    if (start_.Empty()) start_ = " "_t;
    start_ = start_.Sub(1, g_.max_length);
    text_ = start_;
    paint_.DrawLabel();
    paint_.DrawText(text_);
    cursor_ = 1;
    paint_.DrawCell(text_, cursor_, true);
    if (unit_field_) {
      if (UnitName != "trace"_t) paint_.DrawUnit(UnitName);
      // Only text_ is converted. start_ keeps the unconverted text, so a later reset converts it
      // afresh instead of converting a converted value.
      text_ = BaseTextToUnitText(text_, g_.max_length);
      FirstLineRewrite();
    }
    drawn_cursor_ = 1;
    // 0 differs from the 1 or 2 that Highlight finds while default_mark_ is set, so the next pass
    // paints the buttons again.
    drawn_highlight_ = 0;
  }

  // drawn_cursor_ is left alone: after a conversion with the cursor at 7, the next CursorRefresh
  // unmarks cell 7 and marks cell 1.
  void FirstLineRewrite() {
    paint_.BlankText();
    paint_.DrawLabel();
    paint_.DrawText(text_);
    cursor_ = 1;
    paint_.DrawCell(text_, cursor_, true);
  }

  void FullRedraw() {
    paint_.DrawText(text_);
    // After a deletion the text is shorter than what is on the screen, so the cells behind it have
    // to be cleared too.
    paint_.ClearAfter(text_);
    paint_.DrawCell(text_, cursor_, true);
  }

  void CursorRefresh() {
    // drawn_cursor_ is the cell last synchronised with the screen. Steps may move cursor_ and
    // paint its new cell themselves; the old cell loses its mark here, at the start of the next
    // pass.
    if (cursor_ == drawn_cursor_) return;
    paint_.DrawCell(text_, drawn_cursor_, false);
    paint_.DrawCell(text_, cursor_, true);
    drawn_cursor_ = cursor_;
  }

  bool InArea(const PixelArea& area) const {
    // An area without width does not count as pointed at, whatever PointerInBox would answer for
    // it.
    return area.x1 != area.x2 &&
           PointerInBox(Pixel(area.x1), Pixel(area.y1), Pixel(area.x2), Pixel(area.y2));
  }

  bool PointerInside() const {
    const int x = PointerX();
    const int y = PointerY();
    return x > g_.inside_x1 && x < g_.inside_x2 && y > g_.inside_y1 && y < g_.inside_y2;
  }

  int Highlight() {
    // 1 marks "Valider", 2 "Annuler", 0 neither. "Valider" is marked by default until the pointer
    // first touches "Annuler"; from then on, until the next Draw, a button is marked only while
    // pointed at.
    int h = default_mark_ ? 1 : 0;
    if (InArea(g_.valider.area)) h = 1;
    if (InArea(g_.annuler.area)) h = 2;
    if (h == 2) default_mark_ = false;
    if (h != drawn_highlight_) {
      paint_.DrawButtons(h);
      drawn_highlight_ = h;
    }
    return h;
  }

  Flow Pass() {
    CursorRefresh();
    const int h = Highlight();
    const std::uint8_t buttons = MouseButtons();
    std::uint16_t key = kNoKey;
    if (buttons != 0) {
      // A press becomes the key of the marked button. While the default mark stands, h is 1 away
      // from "Annuler" as well, so such a press carries Enter even when it falls inside the box;
      // the click test further down relies on coming before MoveOrType.
      key = h == 1 ? kKeyEnter : h == 2 ? kKeyEsc : kNoKey;
    } else {
      key = PollKey();
    }
    // Character 255 is typed as an ordinary blank; MoveOrType accepts only 32 to 254.
    if (key == 255) key = ' ';
    if (key == kKeyEsc || key == kKeyF10) {
      abandon_code_ = key == kKeyEsc ? kAbandonEsc : kAbandonF10;
      return Flow::kAbandon;
    }
    // Goes back to start_, with the first-key replacement as the caller asked for it and the typed
    // count at zero.
    if (key == ResetKey) {
      typed_count_ = 0;
      entry_mode_ = reset_entry_mode_;
      return Flow::kRestart;
    }
    if (Command(key) == Flow::kRestart) return Flow::kRestart;
    // Marking mode skips conversion, the insert toggle, first-key replacement and deletion.
    // Characters can still be typed over the text through MoveOrType, since insert is off in this
    // mode and cannot be switched on.
    if (!marking_) {
      Convert(key);
      if (key == InsertToggleKey) ToggleInsert();
      // Enter is left out so that it validates the initial text instead of ending the replacement
      // mode. A press inside the box may carry Enter too, and clears the mode below.
      if (entry_mode_ == 1 && key != kNoKey && key != kKeyEnter) {
        const Flow flow = ReplaceFirst(key);
        if (flow != Flow::kGoOn) return flow;
      }
      if (key == kKeyBackspace || key == DeleteKey) return Delete(key);
    }
    if (buttons != 0) {
      entry_mode_ = 0;
      // Click has to return before MoveOrType: with the default mark on, key is Enter here and
      // would validate the field.
      if (PointerInside()) return Click(buttons);
    }
    return MoveOrType(key);
  }

  // F2, F3, F1 and Ctrl+F1.
  Flow Command(std::uint16_t key) {
    if (key == kKeyF2) {
      if (!SaveWorkFile(text_)) Beep();
    } else if (key == kKeyF3) {
      ShortText loaded;
      const WorkFileLoad load = LoadWorkFile(loaded);
      if (load == WorkFileLoad::kMissing) Beep();
      // Two beeps tell an unreadable work file from a missing one, which gives a single beep.
      if (load == WorkFileLoad::kUnreadable) {
        Beep();
        Beep();
      }
      if (load == WorkFileLoad::kLoaded) {
        // The loaded text, cut to the field, replaces start_ as well, so a later reset comes back
        // to it and not to the caller's text.
        start_ = loaded.Sub(1, g_.max_length);
        typed_count_ = 0;
        entry_mode_ = reset_entry_mode_;
        return Flow::kRestart;
      }
    } else if (key == kKeyF1) {
      WriteTopLine(help_line_next_ ? FieldHelpText(marking_) : FieldStatusText(marking_));
      help_line_next_ = !help_line_next_;
    } else if (key == kKeyCtrlF1) {
      TopicList();
    }
    return Flow::kGoOn;
  }

  // Shows the help topics over the running field. Resetting the window ends the field area, so the
  // window record, margin and centring are kept first. Afterwards the screen comes back, the
  // records are put back before RestoreWindow uses them, and the pointer is confined to the box
  // again.
  void TopicList() const {
    const ScreenRect window = WindowRecord;
    const std::int16_t margin = FieldAreaMargin;
    const std::uint8_t centring = FieldAreaCentring;
    // The list draws in the window on record (its writers give it back after each status
    // line), so the whole screen is put on record for it, not only opened.
    ResetWindow();
    const HeldScreen held;
    LimitPointerX(0, ScreenPixelWidth + 1);
    LimitPointerY(0, ScreenPixelHeight + 1);
    HelpTopics();
    held.Restore();
    WindowRecord = window;
    FieldAreaMargin = margin;
    FieldAreaCentring = centring;
    RestoreWindow();
    SetCursorVisible(false);
    LimitPointer();
  }

  void Convert(std::uint16_t key) {
    bool to_base = false;
    if (ConversionUnit(key, to_base).Empty()) return;
    typed_count_ = 0;
    // The converted text is made for the width of the first line, not for the whole field. The
    // typed count starts again at zero, so converted characters do not count towards
    // auto-validation.
    text_ = ConvertTypedValue(text_, key, g_.line_end[0]);
    FirstLineRewrite();
  }

  void ToggleInsert() {
    insert_ = !insert_;
    paint_.DrawTypingMode(insert_);
  }

  // Handles the first key of a field whose text is to be replaced. F2 to F5, plain or with Ctrl,
  // keep the text and end the pass; other keys outside 32..255 keep it and go on to act on it.
  // Both turn auto-validation off for the rest of the call. A character replaces everything:
  // "12.5" and then '7' gives "7" with the cursor at 2.
  Flow ReplaceFirst(std::uint16_t key) {
    if (IsFunctionKeyOfReplace(key)) {
      entry_mode_ = 0;
      auto_validate_ = false;
      cursor_ = 1;
      paint_.DrawCell(text_, cursor_, true);
      return Flow::kEndPass;
    }
    if (key < 32 || key > 255) {
      entry_mode_ = 0;
      auto_validate_ = false;
      return Flow::kGoOn;
    }
    entry_mode_ = 0;
    paint_.BlankText();
    text_ = ShortText::Of(static_cast<std::uint8_t>(key));
    paint_.DrawCell(text_, 1, false);
    // With room for a single character on the first line the cursor stays on it.
    if (g_.line_end[0] >= 2) {
      cursor_ = 2;
    } else {
      cursor_ = 1;
    }
    paint_.DrawCell(text_, cursor_, true);
    ++typed_count_;
    if (auto_validate_ && typed_count_ == g_.max_length) return Flow::kValidate;
    return Flow::kEndPass;
  }

  Flow Delete(std::uint16_t key) {
    if (key == kKeyBackspace) {
      // At position 1 there is nothing to the left, so backspace only redraws. In "ABC" with the
      // cursor at 3 it removes B and leaves the cursor at 2, still on C.
      if (cursor_ > 1) {
        text_.Delete(cursor_ - 1, 1);
        --cursor_;
        --typed_count_;
      }
    } else {
      text_.Delete(cursor_, 1);
      --typed_count_;
    }
    FullRedraw();
    return Flow::kEndPass;
  }

  Flow Click(std::uint8_t buttons) {
    // Eight pixels make a cell and columns count from 1: pixel 80 lies in column 11.
    cursor_ = PointerPosition(g_, PointerX() / 8 + 1, PointerY() / 8 + 1, text_.Length());
    Pause(kClickPause);
    // The cursor can stand one past the text, where there is no character to mark. AtIndex counts
    // from 0 and AtPosition from 1, so both name the same cell. While the button stays down, pass
    // after pass comes here; the pauses space out the toggling.
    if (marking_ && buttons == kRightButton && cursor_ <= text_.Length()) {
      text_.AtIndex(cursor_ - 1) = text_.AtPosition(cursor_) == '*' ? ' ' : '*';
      Pause(kMarkPause);
    }
    paint_.DrawCell(text_, cursor_, true);
    return Flow::kEndPass;
  }

  Flow MoveOrType(std::uint16_t key) {
    const int length = text_.Length();
    if (key == kKeyRight) {
      cursor_ = MoveRight(g_, cursor_, length, 1);
    } else if (key == kKeyLeft) {
      cursor_ = MoveLeft(cursor_, length, 1);
    } else if (key == kKeyTab) {
      cursor_ = MoveRight(g_, cursor_, length, kTabStep);
    } else if (key == kKeyShiftTab) {
      // Keys that match no branch, and passes without a key, only repaint the cursor's cell below.
      // Up and down need a text that reaches beyond the first line.
      cursor_ = MoveLeft(cursor_, length, kTabStep);
    } else if (key == kKeyDown && length > g_.line_end[0]) {
      cursor_ = MoveDown(g_, cursor_, length);
    } else if (key == kKeyUp && length > g_.line_end[0]) {
      cursor_ = MoveUp(g_, cursor_, length);
    } else if (key == kKeyEnter) {
      return Flow::kValidate;
    } else if (key >= 32 && key <= 254) {
      return Type(static_cast<std::uint8_t>(key));
    }
    paint_.DrawCell(text_, cursor_, true);
    return Flow::kEndPass;
  }

  Flow Type(std::uint8_t ch) {
    const ShortText typed = ShortText::Of(ch);
    // In a full field insert has no room to shift the text: the character replaces the one under
    // the cursor, and the cursor stays.
    if (insert_ && text_.Length() >= g_.max_length) {
      text_.AtIndex(cursor_ - 1) = ch;
      paint_.DrawCell(text_, cursor_, true);
      return Flow::kEndPass;
    }
    if (insert_) {
      text_.Insert(typed, cursor_);
      // Everything from the cursor on has shifted, so the whole text is drawn; overwriting needs
      // one cell.
      paint_.DrawText(text_);
    } else {
      if (cursor_ <= text_.Length()) {
        text_.AtIndex(cursor_ - 1) = ch;
      } else {
        text_.Append(ch);
      }
      paint_.DrawCell(text_, cursor_, false);
      // Only overwritten or appended characters count here, so typing in insert mode does not lead
      // to auto-validation.
      ++typed_count_;
      if (auto_validate_ && typed_count_ == g_.max_length) return Flow::kValidate;
    }
    // After the last position typing goes on at the first: with max_length 10, position 10 is
    // followed by 1.
    cursor_ = cursor_ >= g_.max_length ? 1 : cursor_ + 1;
    CursorRefresh();
    // In a field of one character the cursor does not move and CursorRefresh returns early; this
    // call still marks the cell.
    paint_.DrawCell(text_, cursor_, true);
    return Flow::kEndPass;
  }

  ShortText Validate() {
    // The caller gets base units back, whatever unit was shown; the box is rewritten with that
    // text before leaving.
    if (unit_field_) text_ = UnitTextToBaseText(text_, g_.max_length);
    FirstLineRewrite();
    return text_;
  }

 public:
  void LimitPointer() const {
    LimitPointerX(Pixel(g_.limit_x1), Pixel(g_.limit_x2));
    LimitPointerY(Pixel(g_.limit_y1), Pixel(g_.limit_y2));
  }

 private:
  // Held by reference, so the geometry has to outlive the editor.
  const FieldGeometry& g_;
  FieldPainter paint_;
  ShortText start_;
  ShortText text_;
  int cursor_ = 1;
  int drawn_cursor_ = 1;
  int drawn_highlight_ = 0;
  bool default_mark_ = true;
  int typed_count_ = 0;
  int entry_mode_;
  // Keeps the mode the caller asked for, because entry_mode_ drops to 0 at the first key or press
  // that ends replacement.
  int reset_entry_mode_;
  bool auto_validate_;
  bool insert_;
  bool unit_field_;
  bool marking_;
  // EditField has already shown the status text, so the first F1 brings the help line.
  bool help_line_next_ = true;
  std::uint8_t abandon_code_ = 0;
};

void SaveFieldScreen() {
  // The page is mapped before the copy and stays mapped for the call: RestoreFieldScreen copies
  // back without mapping it again, and returns to page 0 only afterwards. Without a buffer nothing
  // is copied.
  if (EmsInUse) EmsMapFirst(kScreenSavePage);
  if (!ScreenSaveBuffer.IsNull()) CopyScreen(ScreenAddress(), ScreenSaveBuffer, kScreenSaveBytes);
}

void RestoreFieldScreen() {
  HidePointer();
  if (!ScreenSaveBuffer.IsNull()) CopyScreen(ScreenSaveBuffer, ScreenAddress(), kScreenSaveBytes);
  if (EmsInUse) EmsMapFirst(0);
}

}  // namespace

ShortText EditField(std::uint16_t left, std::uint16_t top, std::uint16_t right, std::uint16_t lines,
                    std::uint8_t text_colour, std::uint8_t back_colour, const ShortText& label,
                    const ShortText& initial, std::uint16_t entry_mode, std::uint16_t auto_validate,
                    std::uint16_t insert_mode, std::uint16_t unit_field) {
  FieldAbandonCode = 0;
  FieldOptions options{text_colour,        back_colour,      initial,         entry_mode,
                       auto_validate == 1, insert_mode == 1, unit_field == 1, false};
  // Marking is an option of its own inside the editor: mode 2 becomes normal entry with insert
  // forced off.
  if (entry_mode == 2) {
    options.marking = true;
    options.entry_mode = 0;
    options.insert = false;
  }

  FieldRequest request;
  request.left = left;
  request.top = top;
  request.right = right;
  request.lines = lines;
  request.label = label;
  // A negative FieldAreaMargin means that no field area is set; the margin itself is then passed
  // as 0.
  request.area = FieldAreaMargin >= 0;
  request.margin = std::max<int>(FieldAreaMargin, 0);
  request.centring = FieldAreaCentring;
  request.dialog = DialogRect;
  const pc::TextWindow window = pc::CurrentWindow();
  const FieldGeometry geometry =
      ComputeFieldGeometry(request, window.right - window.left + 1, window.bottom - window.top + 1);
  // Leaves before anything is drawn or saved, so there is nothing to restore.
  if (!geometry.ok) {
    FieldAbandonCode = kAbandonEsc;
    return ShortText();
  }

  // Written before the screen is saved, so the status text belongs to the picture that is restored
  // at the end.
  WriteTopLine(FieldStatusText(options.marking));
  SaveFieldScreen();
  ShowPointer();
  SetCursorVisible(false);
  FieldEditor editor(geometry, options);
  editor.LimitPointer();
  const ShortText result = editor.Run();
  FieldAbandonCode = editor.abandon_code();

  Pause(kLeavePause);
  RestoreFieldScreen();
  LimitPointerX(0, ScreenPixelWidth + 1);
  LimitPointerY(0, ScreenPixelHeight + 1);
  SetColours(text_colour, back_colour);
  // Takes at most one waiting key; further ones stay for the caller.
  if (pc::BufferedKeyCount() > 0) PollKey();
  return result;
}

}  // namespace talmor
