/*
 * Works out where a field's box, label, text cells and buttons lie, and moves the cursor through
 * the text; it draws nothing. ComputeFieldGeometry fills one record, and the other functions
 * translate with it between text positions, counted from 1, and cells. Box cells count within the
 * window; the offsets lead to screen cells, and pixels are eight to a cell. The label takes room
 * from the first line only, which is why that line is a special case throughout.
 */
#include "fields/field_geometry.h"

#include <algorithm>

namespace talmor {

namespace {

constexpr int kLastColumn = 80;
constexpr int kLastBoxLine = 23;
constexpr int kLongestText = 255;
constexpr int kCell = 8;
// The buttons stand under a box at least this many columns wide.
constexpr int kButtonSpan = 15;

// Centring on one axis inside the dialog: the box of `size` cells keeps its size.
int CentredStart(int dialog_low, int dialog_high, int size, int margin) {
  // The result counts in the window inside the margin. Dialog columns 10 to 69, size 30 and margin
  // 2 give 15 + 1 - 2 = 14, which is screen column 25 and leaves 15 columns on either side.
  return (dialog_high - dialog_low + 1 - size) / 2 + 1 - margin;  // truncated toward zero
}

FieldButton PlaceButton(int column, int line, const FieldGeometry& g, int window_columns,
                        int window_lines) {
  FieldButton button;
  button.column = column;
  if (line > window_lines || column > window_columns) return button;
  // A button that crosses the window's edge is cut: at column 35 of 40 at most 6 characters
  // remain, and the clickable area shrinks with them.
  button.visible = std::clamp(window_columns - column + 1, 0, kFieldButtonWidth);
  const int x = (column + g.column_offset - 1) * kCell;
  const int y = (line + g.line_offset - 1) * kCell;
  button.area = {x, y, x + button.visible * kCell, y + kCell};
  return button;
}

}  // namespace

FieldGeometry ComputeFieldGeometry(const FieldRequest& request, int window_columns,
                                   int window_lines) {
  FieldGeometry g;
  g.lines = request.lines;
  if (request.lines < 1 || request.lines > kFieldMaxLines) return g;
  int left = request.left;
  int top = request.top;
  int right = request.right;
  ShortText label = request.label;

  // An odd difference leaves the buttons off centre: the box grows by one column.
  if ((right - left) % 2 != 0 && right < kLastColumn) {
    ++right;
    // The extra column goes to the label, so the text keeps its length.
    label.Append(' ');
  }
  int bottom = top + request.lines + 1;

  const int m = request.margin;
  const ScreenRect& d = request.dialog;
  const int centring = request.area ? request.centring : 0;
  if (centring == 1 || centring == 2) {
    const int w = right - left + 1;
    left = CentredStart(d.left, d.right, w, m);
    right = left + w - 1;
  }
  if (centring == 1 || centring == 3) {
    const int h = bottom - top + 2;  // the box and its button line
    top = CentredStart(d.top, d.bottom, h, m);
    bottom = top + h - 2;
  }

  // A box larger than its dialog gets a centred start below 1, so the clamps come after the
  // centring.
  left = std::max(left, 1);
  top = std::max(top, 1);
  if (request.area) {
    // This limit is one less than the window's width, and the next one less than its height, which
    // keeps a line free for the buttons.
    right = std::min(right, d.right - d.left - 2 * m);
    bottom = std::min(bottom, d.bottom - d.top - 2 * m);
    g.column_offset = d.left + m - 1;
    g.line_offset = d.top + m - 1;
  } else {
    right = std::min(right, kLastColumn);
    bottom = std::min(bottom, kLastBoxLine);
  }
  if (right - left < 2 || right > window_columns || top + request.lines > window_lines) return g;

  g.left = left;
  g.top = top;
  g.right = right;
  g.bottom = bottom;
  // Cut to one column less than the line, so at least one text cell remains on the first line.
  g.label = label.Sub(1, right - left - 2);

  const int l = g.label.Length();
  g.line_width = right - left - 1;
  // The last text position on each line. With 20 columns and a label of 5 these are 15, 35, 55 and
  // 75; with 78 columns and no label the fourth would be 312 and is held at 255.
  for (int k = 0; k < kFieldMaxLines; ++k) g.line_end[k] = (k + 1) * g.line_width - l;
  g.line_end[3] = std::min(g.line_end[3], kLongestText);
  g.max_length = std::min(g.line_end[request.lines - 1], kLongestText);

  // A narrow box centres its buttons as if it were wider: left 5 and right 11 give r = 20 and c =
  // 12, with "Annuler" starting at column 13.
  const int r = std::max(right, left + kButtonSpan);
  const int c = (left + r) / 2;
  g.button_column = c;
  g.button_line = bottom + 1;
  g.valider = PlaceButton(c - kFieldButtonWidth, g.button_line, g, window_columns, window_lines);
  g.annuler = PlaceButton(c + 1, g.button_line, g, window_columns, window_lines);

  const int sx = g.column_offset;
  const int sy = g.line_offset;
  g.limit_x1 = (left + sx - 1) * kCell;
  g.limit_x2 = (right + sx - 1) * kCell;
  g.limit_y1 = (top + sy - 1) * kCell;
  // One cell below the inside limit, which is exactly the top edge of the button areas, so the
  // confined pointer can still reach them.
  g.limit_y2 = (bottom + sy - 1) * kCell + kCell;
  g.inside_x1 = g.limit_x1;
  g.inside_x2 = g.limit_x2;
  g.inside_y1 = g.limit_y1;
  g.inside_y2 = (bottom + sy - 1) * kCell;
  g.ok = true;
  return g;
}

int LineOfPosition(const FieldGeometry& g, int p) {
  for (int k = 0; k < kFieldMaxLines - 1; ++k) {
    if (p <= g.line_end[k]) return k + 1;
  }
  return kFieldMaxLines;
}

FieldCell PositionCell(const FieldGeometry& g, int p) {
  const int line = LineOfPosition(g, p);
  if (line == 1) return {g.left + g.label.Length() + p, g.top + 1};
  return {g.left + p - g.line_end[line - 2], g.top + line};
}

bool IsTextCell(const FieldGeometry& g, FieldCell cell) {
  if (cell.line < g.top + 1 || cell.line > g.top + g.lines) return false;
  if (cell.column > g.right - 1) return false;
  const int first = cell.line == g.top + 1 ? g.left + g.label.Length() + 1 : g.left + 1;
  return cell.column >= first;
}

namespace {

// The highest position the cursor may take.
int LastCursor(const FieldGeometry& g, int length) {
  // One past the text, for appending, but not beyond the field; 1 for an empty text.
  return std::max(std::min(length + 1, g.max_length), 1);
}

}  // namespace

// The reverse of PositionCell, starting from screen cells. Cells on the label, outside the text
// lines or too far behind the text give position 1.
int PointerPosition(const FieldGeometry& g, int screen_column, int screen_line, int length) {
  const int k = screen_column - g.column_offset;
  const int line = screen_line - g.line_offset - g.top;
  if (line < 1 || line > g.lines) return 1;
  const int p = line == 1 ? k - g.left - g.label.Length() : g.line_end[line - 2] + k - g.left;
  if (p < 1 || p > LastCursor(g, length)) return 1;
  return p;
}

int MoveRight(const FieldGeometry& g, int cursor, int length, int step) {
  const int c = cursor + step;
  // One past the end is allowed, anything further wraps to 1: with length 20, a step of 8 goes
  // from 13 to 21 and then to 1.
  return c > length + 1 || c > g.max_length ? 1 : c;
}

int MoveLeft(int cursor, int length, int step) {
  const int c = cursor - step;
  if (c >= 1) return c;
  // Wraps to the last character, not to the place behind it.
  return length > 0 ? length : 1;
}

int MoveDown(const FieldGeometry& g, int cursor, int length) {
  const int w = g.line_width;
  const int line = LineOfPosition(g, cursor);
  int c = cursor + w;
  if (line == 4) {
    c = cursor - 3 * w;
  } else if (c > length) {
    if (line == 1 || length > g.line_end[line - 1]) {
      c = length;
    } else {
      c -= line * w;  // back to line 1 at the same column
    }
  }
  return std::clamp(c, 1, LastCursor(g, length));
}

int MoveUp(const FieldGeometry& g, int cursor, int length) {
  const int w = g.line_width;
  const int line = LineOfPosition(g, cursor);
  int c = line == 1 ? cursor + w * (LineOfPosition(g, length) - 1) : cursor - w;
  c = std::max(c, 1);
  c = std::min(c, length);
  return std::clamp(c, 1, LastCursor(g, length));
}

}  // namespace talmor
