// Layout of one field box, computed from the call's parameters and the field area without
// drawing: the box after widening, centring and clamps, the label as shown, the line ends, the
// button places and the pointer's areas; and the pure moves of the cursor over the text.
//
// Box coordinates are those of the current window (the field area's when one is in force);
// the pointer's areas are in the driver's screen pixels, 8 per cell.
#pragma once

#include <array>
#include <cstdint>

#include "base/short_text.h"
#include "screen/screen_rect.h"

namespace talmor {

inline constexpr int kFieldMaxLines = 4;
inline constexpr int kFieldButtonWidth = 7;

// What EditField is asked for, and the field area in force.
struct FieldRequest {
  int left = 1;
  int top = 1;
  int right = 80;
  int lines = 1;
  ShortText label;
  bool area = false;  // a field area is in force
  int margin = 0;
  int centring = 0;
  ScreenRect dialog;  // DialogRect, read while a field area is in force
};

// A half-open rectangle of pixels [x1, x2) x [y1, y2); empty when x1 == x2.
struct PixelArea {
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
  friend constexpr bool operator==(const PixelArea&, const PixelArea&) = default;
};

struct FieldButton {
  int column = 0;   // first cell of the caption, box coordinates
  int visible = 0;  // caption cells left of column 81 (a caption is cut there, never wrapped)
  PixelArea area;   // screen pixels of the visible cells
};

struct FieldGeometry {
  // False for a request the editor refuses: lines outside 1..4, a box with fewer than two
  // cells between its borders' columns, or text lines outside the window.
  bool ok = false;
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  ShortText label;
  int column_offset = 0;  // screen column = box column + column_offset
  int line_offset = 0;
  int lines = 1;
  int line_width = 0;
  std::array<int, kFieldMaxLines> line_end{};  // lineEnd1..lineEnd3 and the end of line 4
  int max_length = 0;
  int button_column = 0;  // c, the free cell between the buttons
  int button_line = 0;    // bottom + 1
  FieldButton valider;
  FieldButton annuler;
  // Pointer range (inclusive, as LimitPointerX/Y take it) and the cells strictly inside.
  int limit_x1 = 0;
  int limit_x2 = 0;
  int limit_y1 = 0;
  int limit_y2 = 0;
  int inside_x1 = 0;  // inside: x1 < x < x2 and y1 < y < y2
  int inside_x2 = 0;
  int inside_y1 = 0;
  int inside_y2 = 0;
};

// window_columns and window_lines are the size of the current window.
FieldGeometry ComputeFieldGeometry(const FieldRequest& request, int window_columns,
                                   int window_lines);

// Where text position p (from 1) is shown, in box coordinates.
struct FieldCell {
  int column = 0;
  int line = 0;
};
FieldCell PositionCell(const FieldGeometry& g, int p);
// True when the cell is one of the box's text cells (not the label, not a border).
bool IsTextCell(const FieldGeometry& g, FieldCell cell);

// The line (1..4) that holds text position p.
int LineOfPosition(const FieldGeometry& g, int p);

// The text position under the pointer's screen cell (column, line), inside the box, for a text
// of `length` characters: 1 on the label and past the end; always in 1..min(length + 1, max).
int PointerPosition(const FieldGeometry& g, int screen_column, int screen_line, int length);

// Cursor moves over a text of `length` characters; the result is in 1..min(length + 1, max).
int MoveRight(const FieldGeometry& g, int cursor, int length, int step);
int MoveLeft(int cursor, int length, int step);
int MoveDown(const FieldGeometry& g, int cursor, int length);
int MoveUp(const FieldGeometry& g, int cursor, int length);

}  // namespace talmor
