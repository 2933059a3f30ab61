/*
 * Turns a prepared box and its requested place into cell positions and mouse rectangles, without
 * touching the screen. The frame comes first, each axis on its own, then the rows inside it, then
 * the buttons below the lines. The order matters: the rows and buttons are measured from the final
 * frame, after any position relative to the remembered rectangle has been resolved.
 */
#include "menus/box_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "text/numbers.h"

namespace talmor {

namespace {

constexpr int kInsideDialog = 100;  // a coordinate above it places the box inside DialogRect
constexpr int kDialogBase = 200;
constexpr int kLastColumn = 80;
constexpr int kLastBoxLine = 24;
constexpr int kButtonAreaWidth = 7;

std::uint16_t Pixel(int cells) {
  return static_cast<std::uint16_t>(std::max(cells, 0) * 8);
}

}  // namespace

// Cells count from 1 and pixels from 0, with 8 pixels to a cell: column 34, row 25 and width 7
// give x 264 to 320 and y 192 to 200.
MouseArea CellsArea(int column, int row, int width) {
  if (width <= 0) return {};
  return {Pixel(column - 1), Pixel(row - 1), Pixel(column - 1 + width), Pixel(row)};
}

BoxLayout ComputeBoxLayout(const PreparedBox& box, int align, int left, int top,
                           BoxRect& dialog_rect) {
  BoxLayout layout;
  const int w = box.width;
  const int n = box.line_count;
  const int s = box.hidden_count;
  const int h_margin = box.h_margin;
  const int v_margin = box.v_margin;
  const BoxStyleInfo info = StyleInfo(box.style);
  const bool buttons = info.button_count > 0;
  layout.button_lines = !buttons ? 0 : (n == 0 ? 1 : 2);
  const int b = layout.button_lines;

  // Each axis is worked out on its own: from the arguments when they are at most 100, from the
  // remembered rectangle (below) when they are above.
  int x = left;
  int y = top;
  int x2 = 0;
  int y2 = 0;
  if (left <= kInsideDialog) {
    // With width 20 and margin 1, 28.5 rounds to 28 and the frame ends at column 52.
    if (left < 1) x = std::max(RoundHalfEven((79 - w - 2 * h_margin) / 2.0), 1);
    x2 = x + w + 2 + 2 * h_margin;
    // With buttons, an odd span is widened by one column where there is room, so that the two
    // halves around the middle are equal.
    if (box.style > 0 && (x2 - x) % 2 != 0 && x2 < kLastColumn) ++x2;
    if (x2 > kLastColumn) {
      x2 = kLastColumn;
      x = std::max(78 - w - 2 * h_margin, 1);
    }
  }
  if (top <= kInsideDialog) {
    if (top < 1) y = std::max(RoundHalfEven((22 - n - 2 * v_margin) / 2.0), 1);
    y2 = y + n + 3 + 2 * v_margin + b;
    if (y2 > kLastBoxLine) {
      y2 = kLastBoxLine;
      y = std::max(21 - n - 2 * v_margin - b, 1);
    }
  }
  y += s;  // hidden lines take no room
  if (box.remember) dialog_rect = {x, y, x2, y2};
  if (left > kInsideDialog) {
    // Both 203 and 197 mean 3 cells in: a remembered rectangle from 20 to 60 gives a frame from 23
    // to 57.
    const int d = std::abs(x - kDialogBase);
    x = dialog_rect.left + d;
    x2 = dialog_rect.right - d;
  }
  if (top > kInsideDialog) {
    const int d = std::abs(y - kDialogBase);
    y = dialog_rect.top + d;
    y2 = dialog_rect.bottom - d;
  }
  layout.frame = {x, y, x2, y2};
  layout.middle = (x + x2) / 2;

  const int visible = n - s + (box.style > 0 ? 2 : 0);
  layout.first_row = y + (y2 - y + 1 - visible) / 2;
  for (int k = 1; k <= n; ++k) {
    const int length = box.lines[k].Text().Length();
    layout.row[k] = layout.first_row + k - 1;
    switch (align) {
      case 1:
        layout.column[k] = x + 2;
        break;
      case 2:
        layout.column[k] = x + (x2 - x + 1 - box.longest_line) / 2;
        break;
      default:
        layout.column[k] = x + (x2 - x - length) / 2;
        break;
    }
    if (!box.hidden[k]) layout.line_area[k] = CellsArea(layout.column[k], layout.row[k], length);
  }

  layout.button_count = info.button_count;
  layout.button_row = layout.first_row + n - s + 1;
  const int m = layout.middle;
  std::array<int, kMaxButtons> columns{};
  std::array<int, kMaxButtons> widths{kButtonAreaWidth, kButtonAreaWidth, kButtonAreaWidth};
  switch (info.button_count) {
    case 3: {
      // A frame from column 20 to 44 gives a gap of 2, with Oui at 23 and Non at 28.
      const int g = (x2 - x + 1 - 12) / 5;
      columns = {x + 1 + g, x + 4 + 2 * g, x + 8 + 2 * g + (x2 - x - 12 - 4 * g)};
      widths = {3, 3, 7};
      break;
    }
    case 2:
      // Each label is centred in its half of the frame: from column 20 to 44, Valider starts at 23
      // and Annuler at 35.
      columns[0] = x + (m - x - info.labels[0].Length() + 1) / 2;
      columns[1] = m + (x2 - m - info.labels[1].Length() + 1) / 2;
      break;
    case 1:
      columns[0] = x + (x2 - x - 6) / 2;
      break;
    default:
      break;
  }
  for (int i = 0; i < info.button_count; ++i) {
    BoxButtonPlace& place = layout.buttons[static_cast<std::size_t>(i)];
    place.label = info.labels[static_cast<std::size_t>(i)];
    place.column = columns[static_cast<std::size_t>(i)];
    place.area = CellsArea(place.column, layout.button_row, widths[static_cast<std::size_t>(i)]);
  }
  return layout;
}

}  // namespace talmor
