#include "manual/page_viewer.h"

#include <array>

#include "dos/console_services.h"
#include "dos/files.h"
#include "manual/line_reader.h"
#include "manual/manual_file.h"
#include "manual/manual_scans.h"
#include "manual/viewer_commands.h"
#include "manual/viewer_writers.h"
#include "memory/error_reporting.h"
#include "platform/pc/console.h"
#include "screen/mouse_layer.h"
#include "screen/screen_layer.h"
#include "text/blanks.h"
#include "text/numbers.h"

namespace talmor {

namespace {

constexpr std::uint8_t kRuleChar = 196;
constexpr int kLastTextRow = 24;

bool IsOneOf(std::uint8_t command, const char* letters) {
  for (const char* c = letters; *c != 0; ++c)
    if (command == static_cast<std::uint8_t>(*c)) return true;
  return false;
}

void Report(const ShortText& message) {
  ShowError(3, false, message);
}

// A page break drawn as a rule ending with the shown number of the page above it.
ShortText RuleLine(const ManualView& view, int shown_number) {
  const ShortText label =
      shown_number > 0 ? NumberToText(shown_number, 4, 0) : RepeatChar(4, kRuleChar);
  return " "_t + view.rule + label;
}

// One manual line at the cursor, cut so that it never runs past the last text row (writing the
// status row's last cell would scroll the screen); then down to the next row unless it is the
// last line of the screen or it ended on a row's last cell (the cursor has wrapped already).
void WriteScreenLine(const ShortText& line, bool line_feed) {
  const int cells = (kLastTextRow - pc::WhereY()) * 80 + 81 - pc::WhereX();
  const bool indented = line.AtPosition(1) == ' ' && line.AtPosition(2) == ' ';
  const int width = WriteCutMarkedLine(indented ? line.Sub(3, ShortText::kMaxLength) : line, cells);
  if (line_feed && (width == 0 || width % 80 != 0)) pc::WriteLineEnd();
}

void DrawDisplayed(const ManualView& view) {
  DrawViewerTitle(view.topic.Empty() ? view.path : view.topic,
                  view.displayed_page - ManualPageOffset + 1);
  const ManualScreen& lines = view.displayed_lines;
  int count = view.displayed_count;
  if (view.displayed_forward) {
    // Page-break lines are numbered from the last one back.
    std::array<int, kScreenLineCount> numbers{};
    int n = view.displayed_page - ManualPageOffset;
    for (int k = count; k >= 1; --k) {
      if (lines.LastCharacter(k - 1) == kFormFeed) numbers[static_cast<std::size_t>(k - 1)] = n--;
    }
    for (int k = 1; k <= count && pc::WhereY() <= kLastTextRow; ++k) {
      ShortText s = lines.Get(k - 1);
      if (IsPageBreakLine(s)) s = RuleLine(view, numbers[static_cast<std::size_t>(k - 1)]);
      WriteScreenLine(s, k < kScreenLineCount);
    }
    return;
  }
  while (count >= 1 && TrimRight(lines.Get(count - 1)).Empty()) --count;
  int n = view.displayed_page - ManualPageOffset;
  for (int k = count; k >= 1 && pc::WhereY() <= kLastTextRow; --k) {
    ShortText s = lines.Get(k - 1);
    if (IsPageBreakLine(s)) s = RuleLine(view, ++n);
    WriteScreenLine(s, k > 1);
  }
}

void DrawScreen(ManualView& view) {
  view.displayed_lines.CopyFrom(view.screen_lines);
  view.displayed_count = view.count;
  view.displayed_forward = view.screen_forward;
  view.displayed_page = view.page;
  view.drawn_in_pass = true;
  DrawDisplayed(view);
}

// The topic's first screen back in screen_lines, in the order of the current gathering.
void PutBackFirstScreen(ManualView& view) {
  view.count = view.saved_count;
  for (int k = 1; k <= view.count; ++k) {
    const int to = view.screen_forward ? k : view.count - k + 1;
    view.screen_lines.Set(to - 1, view.first_screen_lines.Get(k - 1));
  }
}

void DropTrailingBlankLines(ManualView& view) {
  while (view.count > 0 && TrimLeft(view.screen_lines.Get(view.count - 1)).Empty()) --view.count;
}

void StartNewScreen(ManualView& view) {
  view.count = 0;
  view.prev_kept = ShortText();
}

// Waits on a screen shown at a topic's boundary (or the file's) until a command leaves it.
std::uint8_t ShowBoundaryScreen(ManualView& view, bool at_last) {
  std::uint8_t command = 0;
  do {
    command = ShowManualScreen(view, at_last ? 1 : -1);
  } while (!IsOneOf(command, at_last ? "QPR" : "QSR"));
  return command;
}

// A full screen: shown, or dropped when it is the screen on display read again the other way.
// False when the line that filled it is to be taken no further.
bool TakeFullScreen(ManualView& view) {
  if (view.screen_forward != view.forward) {
    StartNewScreen(view);
    view.screen_forward = view.forward;
    return false;
  }
  view.nothing_shown = false;
  view.screens_moved += view.forward ? 1 : -1;
  if (view.screens_moved > 1 || view.page_mode) {
    view.command = ShowManualScreen(view, 0);
  } else {
    if (view.save_first) {
      view.first_screen_lines.CopyFrom(view.screen_lines);
      view.saved_count = view.count;
      view.save_first = false;
    } else {
      PutBackFirstScreen(view);
    }
    view.command = ShowBoundaryScreen(view, false);
  }
  if (IsOneOf(view.command, "QR")) view.running = false;
  StartNewScreen(view);
  return true;
}

void TakeTopicEnd(ManualView& view) {
  DropTrailingBlankLines(view);
  if (view.screen_forward == view.forward && view.count > 0)
    view.screens_moved += view.forward ? 1 : -1;
  if (view.screens_moved == 1 && !view.topic.Empty() && view.saved_count > 0)
    PutBackFirstScreen(view);
  view.command = ShowBoundaryScreen(view, view.forward);
  StartNewScreen(view);
  view.topic_ended = false;
  view.in_topic = true;
  if (IsOneOf(view.command, "QR")) view.running = false;
}

void TakeFileEnd(ManualView& view) {
  view.at_end = false;
  if (!view.running) return;
  if (view.screen_forward != view.forward) StartNewScreen(view);
  DropTrailingBlankLines(view);
  if (view.nothing_shown && view.count == 0) {
    Report("page non trouvé."_t);
    // A restart that again finds nothing ends the viewer instead of restarting forever.
    view.command = view.restart_pass ? 'Q' : 'C';
    view.running = false;
    return;
  }
  if (view.count == 0 && view.ends_in_a_row > 0) {
    // Both ends met with nothing to show between them (every line now hidden): the screen on
    // display waits for a command rather than the viewer bouncing between the two ends. It was
    // counted in advance at the other end; nothing was read back since.
    view.screens_moved += view.forward ? 1 : -1;
    view.drawn_screens = view.screens_moved;
    view.command = ShowBoundaryScreen(view, view.forward);
    if (IsOneOf(view.command, "QR")) view.running = false;
  } else if (view.count == 0) {
    ++view.ends_in_a_row;
    FullWindow();
    pc::GotoXY(1, 25);
    WriteHighlighted(PadRight((view.forward ? "fin"_t : "début"_t) + " de fichier."_t, 79));
    while (!KeyWaiting()) {
    }
    // The screen read back from here is the one on display: counted once more now, reading it
    // counts back to it, so the screens before it keep their numbers (a topic's first one too).
    // It is drawn again as read back (examples switched since show).
    view.screens_moved += view.forward ? 1 : -1;
    view.drawn_screens = view.screens_moved;
    view.forward = !view.forward;
  } else {
    // What was gathered up to the end is shown, and the user chooses where to go from there.
    view.nothing_shown = false;
    view.screens_moved += view.forward ? 1 : -1;
    view.command = ShowBoundaryScreen(view, view.forward);
    if (IsOneOf(view.command, "QR")) view.running = false;
  }
  view.screen_forward = view.forward;
  StartNewScreen(view);
}

void TakeOneLine(ManualView& view) {
  ShortText line;
  int used = 0;
  const ReadStatus status = view.forward
                                ? ReadLineForward(view.handle, ManualBlockSize, line, used)
                                : ReadLineBackward(view.handle, ManualBlockSize, line, used);
  if (status == ReadStatus::ReadFailed) {
    Report("manuel illisible : "_t + view.path);
    view.command = 'Q';
    view.running = false;
    return;
  }
  // Only the real end of the file ends it; a blank line near the end is a line like others.
  if (status == ReadStatus::ReadShort && used == 0) {
    view.at_end = true;
    TakeFileEnd(view);
    return;
  }
  if (IsPageBreakLine(line)) view.page += view.forward ? 1 : -1;

  ShortText trimmed;
  if (!view.topic.Empty()) {
    if (view.in_topic && IsPageHeaderLine(line)) line = ShortText();
    trimmed = TrimLeft(line);
    ShortText key;
    if (TopicStartKey(line, key) && key == view.topic) {
      if (view.forward) {
        view.in_topic = true;
      } else {
        view.topic_ended = true;
        view.in_topic = false;
      }
    }
    if (TopicEndKey(line, key) && key == view.topic) {
      if (view.forward) {
        view.topic_ended = true;
        view.in_topic = false;
      } else {
        view.in_topic = true;
      }
    }
  }

  if (view.in_topic && view.page + 1 >= view.target_page) {
    view.target_page = -32000;
    if (view.topic.Empty()) {
      if (IsPageHeaderLine(line)) line = ShortText();
      trimmed = TrimLeft(line);
    }
    const std::uint8_t mark = trimmed.AtPosition(1);
    if ((mark != kExampleMark || view.show_examples) && mark != kTopicEndMark &&
        (!trimmed.Empty() || !view.prev_kept.Empty()) && trimmed.Find(view.topic_start) == 0) {
      view.screen_lines.Set(view.count, line);
      ++view.count;
      view.prev_kept = trimmed;
      if (view.count == kScreenLineCount && !TakeFullScreen(view)) return;
    }
  }
  if (view.topic_ended) TakeTopicEnd(view);
}

void RunPass(ManualView& view) {
  view.topic_start = ShortText::Of(kTopicMark) + view.topic + kTopicMark;
  view.drawn_screens = 0;
  view.drawn_in_pass = false;
  view.prev_kept = ShortText();
  view.saved_count = 0;
  view.save_first = true;
  view.in_topic = false;
  if (view.topic.Empty()) {
    view.save_first = false;
    view.in_topic = true;
    view.page_mode = true;
  } else {
    view.page = 0;
    ShowPleaseWait();
    std::int32_t breaks = 0;
    view.start_offset = FindTextLine(view.path, view.topic_start, 0, breaks);
    view.page = breaks;
    if (view.start_offset == -1) {
      Report("rubrique non trouvée."_t);
      view.command = 'Q';
      return;
    }
  }
  view.topic_ended = false;
  view.running = true;
  view.screens_moved = 0;
  view.count = 0;
  if (OpenTextHandle(view.path, view.handle) != 0) {
    Report("manuel illisible : "_t + view.path);
    view.command = 'Q';
    return;
  }
  view.at_end = false;
  view.forward = true;
  view.screen_forward = true;
  view.nothing_shown = true;
  if (view.start_offset != 0) {
    // At most the end of the file: a start past the last line (a restart in a manual of fewer
    // pages) must not read its last byte as a line of its own.
    MoveTextHandle(view.handle, view.start_offset, view.file_size + 1);
    view.start_offset = 0;
  }
  while (view.running) TakeOneLine(view);
  CloseTextHandle(view.handle);
}

}  // namespace

std::uint8_t ShowManualScreen(ManualView& view, int mode) {
  view.ends_in_a_row = 0;
  if (view.drawn_screens != view.screens_moved || !view.drawn_in_pass) {
    view.drawn_screens = view.screens_moved;
    DrawScreen(view);
  }
  std::uint8_t command = 0;
  for (;;) {
    ResetWindow();
    command = ReadViewerCommand(mode);
    if (command != 'E') break;
    // Only the lines gathered from now on follow the switch: the screen is drawn as it was.
    view.show_examples = !view.show_examples;
    DrawDisplayed(view);
  }
  view.screen_forward = view.forward;
  if (command == 'P' && mode != -1) view.forward = false;
  if (command == 'S' && mode != 1) view.forward = true;
  if (command == 'F') {
    ResetWindow();
    pc::GotoXY(1, 25);
    pc::ConsoleWrite(Spaces(79));
    pc::GotoXY(1, 25);
    pc::ConsoleWrite("Chaîne à rechercher: "_t);
    view.search_text = ReadConsoleLine(80);
    view.search_from = 0;
  }
  if (command == 'N') command = 'R';
  return command;
}

void ShowManual(const ShortText& topic) {
  ManualView view;
  view.topic = topic.Sub(1, 80);
  view.path = ManualPath();
  if (!FileExists(view.path)) {
    Report(view.path + " "_t + "non "_t + "trouvé"_t);
    return;
  }
  view.file_size = FileSize(view.path);
  view.rule = RepeatChar(74, kRuleChar);
  view.mouse_x = PointerX();
  view.mouse_y = PointerY();
  HidePointer();
  ShowPleaseWait();
  for (;;) {
    RunPass(view);
    view.restart_pass = false;
    if (view.command == 'C') {
      view.restart_pass = true;
      view.page_mode = true;
      view.topic = ShortText();
      ShowPleaseWait();
      std::int32_t n = ManualPageOffset;
      view.start_offset = FindPageStart(view.path, n);
      view.page = n;
      view.target_page = view.page + 1;
    } else if (view.command == 'R') {
      view.page_mode = true;
      view.topic = ShortText();
      ShowPleaseWait();
      std::int32_t breaks = 0;
      const std::int32_t offset =
          FindTextLine(view.path, view.search_text, view.search_from, breaks);
      view.target_page = breaks;
      view.page = breaks;
      view.start_offset = offset;
      if (offset == -1) {
        Report("chaîne «"_t + view.search_text + "» non trouvée."_t);
        view.start_offset = 0;
      } else {
        view.search_from = offset + 1;
      }
    } else {
      break;
    }
  }
  LimitPointerX(0, 640);
  LimitPointerY(0, 200);
  ShowPointer();
  MovePointer(view.mouse_x, view.mouse_y);
}

}  // namespace talmor
