#include "manual/viewer_writers.h"

#include "platform/pc/console.h"
#include "screen/screen_layer.h"
#include "text/blanks.h"
#include "text/numbers.h"
#include "text/text_parts.h"

namespace talmor {

namespace {

void SelectDialogColours() {
  SetColours(ColourScheme.DialogFg, ColourScheme.DialogBg);
}

ShortText ExpandTabs(const ShortText& line) {
  if (line.Find('\t') == 0) return line;  // most lines: nothing to build
  return ReplaceAll(line, "\t"_t, Spaces(6));
}

// The cells a line with its tabs expanded takes: the braces are not shown (and are rare).
int ShownWidth(const ShortText& expanded) {
  int width = expanded.Length();
  for (const std::uint8_t brace : {std::uint8_t{'{'}, std::uint8_t{'}'}}) {
    for (int at = expanded.Find(brace); at > 0; at = expanded.Find(brace, at + 1)) --width;
  }
  return width;
}

// A marked line whose tabs are already expanded.
void WriteExpandedMarkedLine(const ShortText& line) {
  const int open = line.Find('{');
  const int close = line.Find('}');
  if (open == 0 && close == 0) {
    pc::ConsoleWrite(line);
    return;
  }
  ShortText s = line;
  // A closing brace first: the line is highlighted from its start. The brace put in front is
  // not shown, so the line's last character is kept even when the text is 255 long.
  bool highlight_first = close > 0 && (open == 0 || close < open);
  while (highlight_first || s.Find('{') > 0) {
    if (!highlight_first) {
      const int p = s.Find('{');
      pc::ConsoleWrite(s.Sub(1, p - 1));
      s.Delete(1, p);
    }
    highlight_first = false;
    int e = s.Find('}');
    if (e == 0) e = s.Length() + 1;
    WriteHighlighted(s.Sub(1, e - 1));
    s.Delete(1, e);
  }
  pc::ConsoleWrite(s);
}

// A marked line whose tabs are already expanded, cut to its first `cells` shown cells.
ShortText CutExpandedMarkedLine(const ShortText& s, int cells) {
  if (ShownWidth(s) <= cells) return s;  // most lines fit whole
  int width = 0;
  for (int i = 1; i <= s.Length(); ++i) {
    if (s.AtPosition(i) == '{' || s.AtPosition(i) == '}') continue;
    if (++width > cells) return s.Sub(1, i - 1);
  }
  return s;
}

}  // namespace

void WriteHighlighted(const ShortText& text) {
  SetColours(ColourScheme.NormalFg, ColourScheme.NormalBg);
  pc::ConsoleWrite(text);
  SelectDialogColours();
}

void WriteMarkedLine(const ShortText& line) {
  WriteExpandedMarkedLine(ExpandTabs(line));
}

int MarkedLineWidth(const ShortText& line) {
  return ShownWidth(ExpandTabs(line));
}

ShortText CutMarkedLine(const ShortText& line, int cells) {
  return CutExpandedMarkedLine(ExpandTabs(line), cells);
}

int WriteCutMarkedLine(const ShortText& line, int cells) {
  const ShortText s = CutExpandedMarkedLine(ExpandTabs(line), cells);
  WriteExpandedMarkedLine(s);
  return ShownWidth(s);
}

void DrawViewerTitle(const ShortText& title, std::int32_t n) {
  SelectDialogColours();
  ClearAll();
  SetColours(ColourScheme.NormalFg, ColourScheme.NormalBg);
  const ShortText number = n > 0 ? " ("_t + NumberToTrimmedText(n, 6, 0) + ")"_t : ShortText();
  // The heading stays within 79 columns: a longer one would wrap and push the text down.
  const ShortText heading = title.Sub(1, 79 - number.Length()) + number;
  pc::GotoXY(1, 1);
  CentreOnLine(80, heading);
  pc::GotoXY(1, 3);
  SelectDialogColours();
}

void ShowPleaseWait() {
  SelectDialogColours();
  ClearAll();
  pc::ConsoleWrite(" Patientez s.v.p ..."_t);
  WriteBottomLine();
}

}  // namespace talmor
