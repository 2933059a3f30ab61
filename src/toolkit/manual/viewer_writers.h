// The small writers of the manual's screens, shared by the page viewer and the topic list.
#pragma once

#include <cstdint>

#include "base/short_text.h"

namespace talmor {

// A manual line at the cursor in the current colours: tabs become six spaces, text between
// braces is highlighted and the braces are not shown.
void WriteMarkedLine(const ShortText& line);
// The number of cells WriteMarkedLine takes for the line.
int MarkedLineWidth(const ShortText& line);
// The line with its tabs widened, cut after at most cells shown characters (braces kept).
ShortText CutMarkedLine(const ShortText& line, int cells);
// The line cut as CutMarkedLine cuts it, then written as WriteMarkedLine writes it: the cells
// it took.
int WriteCutMarkedLine(const ShortText& line, int cells);
// The text in the normal colours; the dialog colours are selected afterwards.
void WriteHighlighted(const ShortText& text);
// Clears the screen in the dialog colours and centres the title (with " (n)" when n > 0) on
// line 1 in the normal colours; the cursor ends at column 1 of line 3, dialog colours selected.
void DrawViewerTitle(const ShortText& title, std::int32_t n);
// A cleared screen saying to wait, with the program's name line.
void ShowPleaseWait();

}  // namespace talmor
