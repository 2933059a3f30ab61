// A small model of an xterm-like terminal for tests: it applies the bytes a renderer writes
// (cursor moves, return and line feed, erasing, attributes, colours, the line-drawing set, UTF-8
// text) to a grid of cells, and records anything it does not understand, so tests can compare
// the picture cell by cell. Erased cells are blanks with the current colours (bce, as xterm and
// libvterm do) or, for a terminal without bce, with the default ones; never with the modes.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "base/cp437.h"
#include "platform/frontends/terminal/screen_renderer.h"

namespace talmor::terminal::testing {

struct VtCell {
  char32_t glyph = U' ';
  Pen pen;  // `alternate` set when the glyph was written in the line-drawing set
};

// Cursor, pen, character set and errors carry over from one Apply call to the next, so a picture
// may be built up in several writes. An escape sequence must arrive whole in one call: its parse
// state is local to Escape, and a cut one is only recorded as an error.
class VtModel {
 public:
  VtModel(int columns, int rows, bool erase_with_background = true)
      : columns_(columns),
        rows_(rows),
        erase_with_background_(erase_with_background),
        cells_(columns * rows) {}

  // Row and column count from 0 and are not checked; the grid is stored row by row, so in an
  // 80-column model row 2, column 5 is cell 165.
  const VtCell& At(int row, int column) const { return cells_[row * columns_ + column]; }
  bool cursor_visible() const { return cursor_visible_; }
  int cursor_row() const { return row_; }
  int cursor_column() const { return column_; }
  const std::string& errors() const { return errors_; }

  void Apply(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
      const auto b = static_cast<unsigned char>(bytes[i]);
      if (b == 0x1B) {
        i = Escape(bytes, i);
      } else if (b == '\a') {
        ++i;
      } else if (b == '\r') {
        column_ = 0;
        ++i;
      } else if (b == '\n') {
        // A line feed keeps the column. On the last row the grid does not move and the cursor
        // stays there; only the error shows that a real screen would have scrolled.
        if (row_ == rows_ - 1) errors_ += "scroll; ";
        row_ = std::min(row_ + 1, rows_ - 1);
        ++i;
      } else if (b < 0x20) {
        errors_ += "control " + std::to_string(b) + "; ";
        ++i;
      } else {
        std::size_t pos = i;
        // In the line-drawing set one byte is one glyph and is stored untranslated, so 'q' stays
        // 'q' and is told from a letter by `pen.alternate`. Otherwise DecodeUtf8 moves `pos` past
        // the character it read.
        const char32_t c = alternate_ ? static_cast<char32_t>(b) : cp437::DecodeUtf8(bytes, pos);
        i = alternate_ ? i + 1 : pos;
        Put(c);
      }
    }
  }

 private:
  void Put(char32_t c) {
    // The wrap waits for the next character: after column 79 of 80 is written, column_ rests at
    // 80, and a return or a cursor move can still follow without a new row.
    if (column_ >= columns_) {  // autowrap
      column_ = 0;
      if (row_ < rows_ - 1) ++row_;
    }
    VtCell& cell = cells_[row_ * columns_ + column_];
    cell.glyph = c;
    cell.pen = pen_;
    // The character set is kept apart from pen_, so an attribute reset, which replaces the whole
    // pen, does not leave the line-drawing set.
    cell.pen.alternate = alternate_;
    ++column_;
  }

  // Takes the index of the escape byte and returns the index just after the sequence, which is
  // where Apply goes on.
  std::size_t Escape(std::string_view s, std::size_t i) {
    if (i + 1 >= s.size()) {
      errors_ += "lone escape; ";
      return s.size();
    }
    if (s[i + 1] == '(' && i + 2 < s.size()) {
      alternate_ = s[i + 2] == '0';
      return i + 3;
    }
    if (s[i + 1] != '[') {
      errors_ += "escape " + std::string(1, s[i + 1]) + "; ";
      return i + 2;
    }
    std::size_t j = i + 2;
    bool private_mode = j < s.size() && s[j] == '?';
    if (private_mode) ++j;
    std::vector<int> params;
    std::string number;
    bool any = false;
    while (j < s.size() && ((s[j] >= '0' && s[j] <= '9') || s[j] == ';')) {
      if (s[j] == ';') {
        // An empty parameter counts as 0, so ";7" gives 0 and 7.
        params.push_back(number.empty() ? 0 : std::stoi(number));
        number.clear();
      } else {
        number += s[j];
      }
      any = true;
      ++j;
    }
    // The last number has no semicolon to close it. With no parameter bytes at all the list stays
    // empty, which the 'm' case relies on.
    if (any) params.push_back(number.empty() ? 0 : std::stoi(number));
    if (j >= s.size()) {
      errors_ += "unfinished sequence; ";
      return s.size();
    }
    const char final = s[j];
    // A missing or zero parameter takes the default; a bare 'H' thus becomes 1,1 and lands on row
    // 0, column 0.
    const auto param = [&](std::size_t k, int otherwise) {
      return k < params.size() && params[k] > 0 ? params[k] : otherwise;
    };
    if (private_mode && params == std::vector<int>{25} && (final == 'h' || final == 'l')) {
      cursor_visible_ = final == 'h';
    } else if (private_mode) {
      errors_ += "private mode; ";
    } else if (final == 'H') {
      row_ = param(0, 1) - 1;
      column_ = param(1, 1) - 1;
      if (row_ >= rows_ || column_ >= columns_) errors_ += "move off the screen; ";
    } else if (final == 'K' && param(0, 0) == 0) {
      Erase(columns_ - column_);
    } else if (final == 'X') {
      Erase(std::min(param(0, 1), columns_ - column_));
    } else if (final == 'J' && param(0, 0) == 2) {
      for (VtCell& c : cells_) c = VtCell{};
    } else if (final == 'm') {
      // A bare 'm' means reset. Parameters are applied from left to right, so "0;1" clears the pen
      // and then sets bold.
      if (params.empty()) params.push_back(0);
      for (int p : params) Attribute(p);
    } else {
      errors_ += "sequence " + std::string(1, final) + "; ";
    }
    return j + 1;
  }

  // `count` cells from the cursor; the cursor stays.
  void Erase(int count) {
    // With a wrap pending, column_ equals columns_ and the loop below would erase nothing, so the
    // case is recorded instead.
    if (column_ >= columns_) errors_ += "erase past the edge; ";
    VtCell blank;
    if (erase_with_background_) {
      blank.pen.foreground = pen_.foreground;
      blank.pen.background = pen_.background;
    }
    for (int c = column_; c < column_ + count && c < columns_; ++c)
      cells_[row_ * columns_ + c] = blank;
  }

  void Attribute(int p) {
    if (p == 0) {
      pen_ = Pen{};
    } else if (p == 1) {
      pen_.bold = true;
    } else if (p == 4) {
      pen_.underline = true;
    } else if (p == 5) {
      pen_.blink = true;
    } else if (p == 7) {
      pen_.reverse = true;
    } else if (p >= 30 && p <= 37) {
      pen_.foreground = p - 30;
    } else if (p == 39) {
      pen_.foreground = -1;
    } else if (p >= 40 && p <= 47) {
      pen_.background = p - 40;
    } else if (p == 49) {
      pen_.background = -1;
    } else if (p >= 90 && p <= 97) {
      // Bright colours follow the eight plain ones: 93 becomes 11.
      pen_.foreground = p - 90 + 8;
    } else {
      errors_ += "attribute " + std::to_string(p) + "; ";
    }
  }

  int columns_, rows_;
  bool erase_with_background_;
  std::vector<VtCell> cells_;
  int row_ = 0, column_ = 0;
  Pen pen_;
  bool alternate_ = false;
  bool cursor_visible_ = true;
  std::string errors_;
};

}  // namespace talmor::terminal::testing
