#include "platform/frontends/terminal/screen_renderer.h"

#include <algorithm>
#include <cstring>

#include "platform/frontends/terminal/glyphs.h"

namespace talmor::terminal {

namespace {

using pc::kScreenColumns;
using pc::kScreenRows;

// Rewriting unchanged cells is cheaper than a cursor move only across short gaps.
constexpr int kLongestRewrite = 8;

// Grey level of the PC colours 0..7, to tell light from dark on a terminal without colours.
constexpr std::array<int, 8> kLightness = {0, 1, 4, 5, 2, 3, 6, 7};

bool IsAttributeSequence(const std::string& s, std::size_t at, std::size_t& end) {
  if (s.compare(at, 2, "\x1B[") != 0) return false;
  std::size_t i = at + 2;
  while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == ';')) ++i;
  if (i >= s.size() || s[i] != 'm') return false;
  end = i + 1;
  return true;
}

std::size_t RowMajor(int row, int column) {
  return static_cast<std::size_t>(row) * kScreenColumns + static_cast<std::size_t>(column);
}

// The character byte of a cell (0-based row and column) of video memory.
const std::uint8_t* CellAt(const std::uint8_t* cells, int row, int column) {
  return cells +
         (static_cast<std::size_t>(row) * kScreenColumns + static_cast<std::size_t>(column)) * 2;
}

}  // namespace

Pen PenFor(std::uint8_t attribute, bool monochrome, int colours) {
  Pen pen;
  const int fg = attribute & 7;
  const int bg = (attribute >> 4) & 7;
  pen.blink = (attribute & 0x80) != 0;
  pen.bold = (attribute & 0x08) != 0;
  if (monochrome) {
    if ((attribute & 0x77) == 0x70) {
      pen.reverse = true;
    } else if (fg == 1) {
      pen.underline = true;
    }
    return pen;
  }
  if (colours < 8) {
    pen.reverse = kLightness[bg] > kLightness[fg];
    return pen;
  }
  pen.foreground = kAnsiOfPc[fg];
  pen.background = kAnsiOfPc[bg];
  if (colours >= 16 && pen.bold) {
    pen.foreground += 8;
    pen.bold = false;
  }
  return pen;
}

bool Invisible(std::uint8_t attribute, bool monochrome) {
  return monochrome && (attribute & 0x77) == 0;
}

std::string JoinAttributeSequences(const std::string& codes) {
  std::string out;
  std::size_t i = 0;
  while (i < codes.size()) {
    std::size_t end = 0;
    if (!IsAttributeSequence(codes, i, end)) {
      out += codes[i++];
      continue;
    }
    // Collect the parameters of this and every attribute sequence that follows directly.
    std::string params;
    std::size_t next = i;
    while (IsAttributeSequence(codes, next, end)) {
      const std::string_view p = std::string_view(codes).substr(next + 2, end - next - 3);
      if (!params.empty()) params += ';';
      params += p.empty() ? std::string_view("0") : p;
      next = end;
    }
    out += "\x1B[";
    out += params;
    out += 'm';
    i = next;
  }
  return out;
}

void ScreenRenderer::Invalidate() {
  shown_valid_ = false;
  pen_.reset();
  cursor_known_ = false;
  cursor_shown_.reset();
}

ScreenRenderer::Look ScreenRenderer::LookOf(std::uint8_t character, std::uint8_t attribute,
                                            bool monochrome) const {
  Look look;
  look.pen = PenOf(attribute, monochrome);
  if (Invisible(attribute, monochrome)) {
    look.pen = Pen{};
    look.byte = ' ';
    return look;
  }
  if (codes_.utf8) {
    look.glyph = GlyphUtf8(character);
    return look;
  }
  const char alternate = GlyphAlternate(character);
  if (alternate && !codes_.enter_alternate.empty() &&
      codes_.alternate_map[static_cast<unsigned char>(alternate)]) {
    look.pen.alternate = true;
    look.byte = codes_.alternate_map[static_cast<unsigned char>(alternate)];
  } else {
    look.byte = GlyphAscii(character);
  }
  return look;
}

const Pen& ScreenRenderer::PenOf(std::uint8_t attribute, bool monochrome) const {
  if (!last_pen_.known || last_pen_.attribute != attribute || last_pen_.monochrome != monochrome)
    last_pen_ = {attribute, monochrome, true, PenFor(attribute, monochrome, codes_.colours)};
  return last_pen_.pen;
}

std::string ScreenRenderer::PenChange(const std::optional<Pen>& from, const Pen& to) const {
  if (from && *from == to) return {};
  std::string out;
  if ((!from || from->alternate) && !to.alternate) out += codes_.exit_alternate;
  const bool reset = !from || (from->bold && !to.bold) || (from->blink && !to.blink) ||
                     (from->underline && !to.underline) || (from->reverse && !to.reverse) ||
                     (from->foreground != to.foreground && to.foreground < 0) ||
                     (from->background != to.background && to.background < 0);
  Pen now = reset ? Pen{} : *from;
  if (reset) out += codes_.reset;
  if (to.bold && !now.bold) out += codes_.bold;
  if (to.blink && !now.blink) out += codes_.blink;
  if (to.underline && !now.underline) out += codes_.underline;
  if (to.reverse && !now.reverse) out += codes_.reverse;
  if (to.foreground >= 0 && (reset || to.foreground != now.foreground)) {
    out += codes_.foreground[static_cast<std::size_t>(to.foreground) & 15];
  }
  if (to.background >= 0 && (reset || to.background != now.background)) {
    out += codes_.background[static_cast<std::size_t>(to.background) & 7];
  }
  if (to.alternate && (!from || !from->alternate || reset)) out += codes_.enter_alternate;
  return JoinAttributeSequences(out);
}

void ScreenRenderer::ChangePen(const Pen& to, std::string& out) {
  if (pen_ == to) return;
  out += PenChange(pen_, to);
  pen_ = to;
}

void ScreenRenderer::Put(const Look& look, std::string& out) {
  Put(look.pen, look.glyph.empty() ? std::string_view(&look.byte, 1) : look.glyph, out);
}

void ScreenRenderer::Put(const Pen& pen, std::string_view glyph, std::string& out) {
  ChangePen(pen, out);
  out += glyph;
  ++cursor_column_;
  // Past the last column terminals differ (wrap pending, stay, wrap): forget where it is.
  if (cursor_column_ >= kScreenColumns) cursor_known_ = false;
}

// Moves the cursor to (row, column): by rewriting the unchanged cells in between when that is
// shorter than the cursor motion.
void ScreenRenderer::MoveTo(int row, int column, const std::uint8_t* cells, bool monochrome,
                            std::string& out) {
  if (cursor_known_ && cursor_row_ == row && cursor_column_ == column) return;
  if (cursor_known_ && cursor_row_ == row && cursor_column_ < column &&
      column - cursor_column_ <= kLongestRewrite) {
    std::size_t cost = 0;
    std::optional<Pen> pen = pen_;
    for (int c = cursor_column_; c < column; ++c) {
      const std::uint8_t* cell = CellAt(cells, row, c);
      const Look look = LookOf(cell[0], cell[1], monochrome);
      cost += PenChange(pen, look.pen).size() + (look.glyph.empty() ? 1 : look.glyph.size());
      pen = look.pen;
    }
    if (cost < MotionLength(row, column)) {
      for (int c = cursor_column_; c < column;) {
        const std::uint8_t* cell = CellAt(cells, row, c);
        Put(LookOf(cell[0], cell[1], monochrome), out);
        c = cursor_column_;
      }
      return;
    }
  }
  out += Motion(row, column);
  cursor_known_ = true;
  cursor_row_ = row;
  cursor_column_ = column;
}

std::size_t ScreenRenderer::MotionLength(int row, int column) {
  const std::uint8_t known = motion_lengths_[RowMajor(row, column)];
  return known != 0 ? known : Motion(row, column).size();
}

std::string_view ScreenRenderer::Motion(int row, int column) {
  std::uint8_t& length = motion_lengths_[RowMajor(row, column)];
  // By column: the moves made are mostly to the starts of rows, kept side by side.
  std::array<char, kKeptMotion>& bytes =
      motions_[static_cast<std::size_t>(column) * kScreenRows + static_cast<std::size_t>(row)];
  if (length == 0) {
    long_motion_ = codes_.move_to(row, column);
    if (long_motion_.empty() || long_motion_.size() > kKeptMotion) return long_motion_;
    length = static_cast<std::uint8_t>(long_motion_.size());
    std::memcpy(bytes.data(), long_motion_.data(), long_motion_.size());
  }
  return {bytes.data(), length};
}

void ScreenRenderer::Render(const Frame& frame, std::string& out) {
  if (frame.monochrome != monochrome_) {
    monochrome_ = frame.monochrome;
    shown_valid_ = false;
  }
  for (int row = 0; row < kScreenRows; ++row) {
    const std::size_t row_start = static_cast<std::size_t>(row) * kScreenColumns * 2;
    for (int column = 0; column < kScreenColumns; ++column) {
      const std::size_t at = row_start + static_cast<std::size_t>(column) * 2;
      if (shown_valid_ && shown_[at] == frame.cells[at] && shown_[at + 1] == frame.cells[at + 1]) {
        continue;
      }
      MoveTo(row, column, frame.cells, frame.monochrome, out);
      const std::uint8_t character = frame.cells[at];
      const std::uint8_t attribute = frame.cells[at + 1];
      if (codes_.utf8 && !Invisible(attribute, frame.monochrome)) {
        // Most cells, without making their Look: the attribute's pen and the UTF-8 glyph.
        Put(PenOf(attribute, frame.monochrome), GlyphUtf8(character), out);
      } else {
        Put(LookOf(character, attribute, frame.monochrome), out);
      }
    }
  }
  std::memcpy(shown_.data(), frame.cells, shown_.size());
  shown_valid_ = true;

  if (frame.cursor_visible) {
    const int row = std::clamp(frame.cursor_row, 0, kScreenRows - 1);
    const int column = std::clamp(frame.cursor_column, 0, kScreenColumns - 1);
    if (!cursor_known_ || cursor_row_ != row || cursor_column_ != column) {
      out += Motion(row, column);
      cursor_known_ = true;
      cursor_row_ = row;
      cursor_column_ = column;
    }
    if (cursor_shown_ != true) out += codes_.show_cursor;
  } else if (cursor_shown_ != false) {
    out += codes_.hide_cursor;
  }
  cursor_shown_ = frame.cursor_visible;
}

}  // namespace talmor::terminal
