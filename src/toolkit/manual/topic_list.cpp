/*
 * Lists the manual's topics on a full screen, 22 at a time, and opens the one whose number the
 * user types. One pass over the manual file fills a table of numbered entries, the first standing
 * for the whole manual. A loop then draws a page, waits for a key or mouse button, and moves the
 * first index shown or quits; a topic is consulted inside that loop, which then redraws the same
 * page. The index last drawn is remembered, so paging that changes nothing draws nothing.
 */
#include "manual/topic_list.h"

#include "dos/console_services.h"
#include "dos/files.h"
#include "dos/key_codes.h"
#include "dos/text_files.h"
#include "manual/help_entry.h"
#include "manual/manual_file.h"
#include "manual/viewer_commands.h"
#include "manual/viewer_writers.h"
#include "memory/error_reporting.h"
#include "platform/pc/console.h"
#include "screen/mouse_layer.h"
#include "screen/screen_image.h"
#include "screen/screen_layer.h"
#include "screen/toolkit_state.h"
#include "text/blanks.h"
#include "text/numbers.h"
#include "text/text_parts.h"

namespace talmor {

namespace {

constexpr int kListLines = 22;

constexpr KeyHelpRow kTopicKeys[] = {
    {"btD/Esc/Q :", " Quit"},
    {"Home / D  :", " Beginning of file"},
    {"PgUp / P  :", " Page Up (previous)"},
    {"PgDn / S  :", " Page Down (next)"},
    {"End  / F  :", " End of file"},
    {"btG  / C  :", " Consult a section"},
};

void WriteHotItem(const ShortText& word) {
  WriteHotFirst(word, ColourScheme.DialogBg, ColourScheme.DialogFg, ColourScheme.HotFg);
}

void DrawList(TopicListView& view, std::int16_t first) {
  DrawViewerTitle("HELP TOPICS"_t, first + 1);
  view.shown = first;
  // A list shorter than a page can have a negative first: with 10 entries the End command gives
  // -12, so last is still 9 and the loop has to start at 0.
  const int last = std::min(first + kListLines - 1, view.n - 1);
  for (int i = std::max<int>(first, 0); i <= last; ++i) {
    ShortText s = " "_t + view.topic_list.Get(i);
    s = ReplaceAll(s, ShortText::Of(kTopicMark), " "_t);
    s = ReplaceAll(s, "."_t, " "_t);
    pc::ConsoleWrite(s);
    // An entry that ends on a row's last cell has wrapped already.
    if (s.Length() % 80 != 0 && i < first + kListLines - 1) pc::WriteLineEnd();
  }
}

// Asks for a topic's number and opens it.
void ConsultTopic(TopicListView& view) {
  ResetWindow();
  pc::GotoXY(1, 25);
  pc::ConsoleWrite(Spaces(79));
  pc::GotoXY(1, 25);
  pc::ConsoleWrite("Numéro de la rubrique à consulter: "_t);
  view.choice = ReadConsoleLine(3);
  const std::int32_t k = TextToInteger(view.choice) - 1;
  // The user counts from 1 and the table from 0: typing 1 gives k = 0, the whole manual, which is
  // asked for with an empty topic.
  if (k < 0 || k >= view.n) {
    ShowError(3, false, "rubrique non trouvé."_t);
  } else if (k == 0) {
    ShowHelpTopic(ShortText());
  } else {
    // Position 4 on drops the entry's number; once the blanks are trimmed, position 2 on drops the
    // topic mark and leaves the bare key.
    ShortText key = view.topic_list.Get(k).Sub(4, ShortText::kMaxLength);
    key = TrimLeft(key);
    ShowHelpTopic(key.Sub(2, ShortText::kMaxLength));
  }
}

}  // namespace

// Gives the number of entries: 0 only when the manual is not found, else at least 1 for the fixed
// first entry.
int LoadTopicList(TopicListTable& list) {
  const ShortText path = ManualPath();
  if (!FileExists(path)) {
    ShowError(3, false, path + " "_t + "non "_t + "trouvé"_t);
    return 0;
  }
  ShowPleaseWait();
  TextFile file;
  OpenTextForReading(file, path);
  list.Set(0, "  1   ∙.ALL THE MANUAL"_t);
  int n = 1;
  bool left_out = false;
  while (!AtEndOfText(file)) {
    const ShortText line = ReadTextLine(file);
    if (TrimLeft(line).AtPosition(1) != kTopicMark) continue;
    // Topics past the table's size are only noted, so that the message comes once, after the file
    // is closed.
    if (n == kTopicListSize) {
      left_out = true;
      continue;
    }
    // Leaves off the line's last nonblank character. The line holds at least its topic mark here,
    // so the length cannot go below 0.
    const ShortText text = line.Sub(1, TrimRight(line).Length() - 1);
    list.Set(n, (NumberToText(n + 1, 3, 0) + text).Sub(1, kTopicEntryLength));
    ++n;
  }
  CloseTextFile(file);
  TakeIoResult();
  if (left_out) ShowError(3, false, "rubriques au-delà de 249 non listées."_t);
  return n;
}

std::uint8_t ReadTopicCommand() {
  const int x = pc::WhereX();
  const int y = pc::WhereY();
  WriteBottomMessage(ShortText());
  FullWindow();
  pc::GotoXY(3, 25);
  SetColours(ColourScheme.DialogFg, ColourScheme.DialogBg);
  pc::ConsoleWrite("btD/Esc-"_t);
  for (const ShortText& item : {"Quitter Home-"_t, "Début PgUp-"_t, "Précédent PgDn-"_t,
                                "Suivant End-"_t, "Fin btG-"_t, "Consulter"_t})
    WriteHotItem(item);

  for (;;) {
    const std::uint16_t key = PollKey();
    std::uint8_t letter = 0;
    if (key >= 32 && key <= 255) {
      letter = static_cast<std::uint8_t>(key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key);
    }
    if (key == kKeyEsc) letter = 'Q';
    if (key == kKeyPgUp) letter = 'P';
    if (key == kKeyEnter || key == kKeyPgDn) letter = 'S';
    if (key == kKeyHome) letter = 'D';
    if (key == kKeyEnd) letter = 'F';
    bool by_mouse = false;
    // Buttons are looked at after the key, so a click wins over a key met in the same turn.
    if (MouseButtons() == 1) {
      letter = 'C';
      by_mouse = true;
      PauseAfterMouse();
    }
    if (MouseButtons() == 2) {
      letter = 'Q';
      by_mouse = true;
      PauseAfterMouse();
    }
    if (key == kKeyF1) ShowKeyHelp(kTopicKeys, 6, 6);
    switch (letter) {
      case 'Q':
      case 'C':
      case 'P':
      case 'S':
      case 'D':
      case 'F':
        // A button still held would be taken again for a click at the next command.
        if (by_mouse) WaitMouseRelease();
        RestoreWindow();
        pc::GotoXY(x, y);
        return letter;
      default:
        break;
    }
  }
}

// Handles C itself and returns only the other commands, with first already moved; the new page is
// drawn by the next call.
std::uint8_t ShowTopicList(TopicListView& view, std::int16_t& first) {
  if (first != view.shown) DrawList(view, first);
  for (;;) {
    ResetWindow();
    view.command = ReadTopicCommand();
    if (view.command != 'C') break;
    ConsultTopic(view);
    DrawList(view, first);
  }
  // The last page is kept full: with 50 entries last_first is 28, so paging down from 0 gives 22,
  // then 28 rather than 44.
  const int last_first = view.n - kListLines;
  switch (view.command) {
    case 'S':
      first = static_cast<std::int16_t>(std::min(first + kListLines, last_first));
      break;
    case 'P':
      first = static_cast<std::int16_t>(std::max(first - kListLines, 0));
      break;
    case 'D':
      first = 0;
      break;
    case 'F':
      first = static_cast<std::int16_t>(last_first);
      break;
    default:
      break;
  }
  return view.command;
}

namespace {

void RunTopicList() {
  TopicListView view;
  view.n = LoadTopicList(view.topic_list);
  if (view.n == 0) return;
  view.mouse_x = PointerX();
  view.mouse_y = PointerY();
  HidePointer();
  std::int16_t first = 0;
  // Differs from first, so that the first call draws the list.
  view.shown = -1;
  while (ShowTopicList(view, first) != 'Q') {
  }
  LimitPointerX(0, 640);
  LimitPointerY(0, 200);
  ShowPointer();
  MovePointer(view.mouse_x, view.mouse_y);
}

}  // namespace

void HelpTopics() {
  // The list takes the whole screen from its first drawing on (its commands reset the window);
  // the caller's window and field area are given back when it closes.
  const ScreenRect window = WindowRecord;
  const std::int16_t margin = FieldAreaMargin;
  const std::uint8_t centring = FieldAreaCentring;
  ResetWindow();
  RunTopicList();
  // The saved values go back before RestoreWindow, which would otherwise run with those the list
  // left.
  WindowRecord = window;
  FieldAreaMargin = margin;
  FieldAreaCentring = centring;
  RestoreWindow();
}

}  // namespace talmor
