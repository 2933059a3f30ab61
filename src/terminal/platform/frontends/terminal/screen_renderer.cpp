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

// The cell at `column` of a row of character and attribute bytes.
const std::uint8_t* CellOf(const std::uint8_t* row, int column) {
  return row + static_cast<std::ptrdiff_t>(column) * 2;
}

// Cell tables are kept by column: the moves made are mostly to the starts of rows.
std::size_t ByColumn(int row, int column) {
  return static_cast<std::size_t>(column) * kScreenRows + static_cast<std::size_t>(row);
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

ScreenRenderer::ScreenRenderer(const TerminalCodes& codes) : codes_(codes) {
  static_assert(sizeof(Glyph) == 4);
  for (int code = 0; code < 256; ++code) {
    const auto c = static_cast<std::uint8_t>(code);
    Glyph& g = glyphs_[c];
    bool alternate = false;
    if (codes_.utf8) {
      const std::string_view utf8 = GlyphUtf8(c);
      std::memcpy(g.bytes.data(), utf8.data(), utf8.size());
      g.length = static_cast<std::uint8_t>(utf8.size());
    } else {
      const auto letter = static_cast<unsigned char>(GlyphAlternate(c));
      const char mapped = codes_.enter_alternate.empty() ? '\0' : codes_.alternate_map[letter];
      alternate = letter != 0 && mapped != 0;
      g.bytes[0] = alternate ? mapped : GlyphAscii(c);
      g.length = 1;
    }
    const bool blank = g.text() == " " && !alternate;
    glyph_kinds_[c] = (alternate ? kAlternateGlyph : 0) | (blank ? kBlankGlyph : 0);
  }
  if (!codes_.carriage_return.empty() && !codes_.cursor_down.empty())
    next_line_ = codes_.carriage_return + codes_.cursor_down;
  if (codes_.erase_characters) {
    for (int count = 1; count <= kScreenColumns; ++count)
      erase_characters_[static_cast<std::size_t>(count)] = codes_.erase_characters(count);
  }
  MakePens(false);
  Invalidate();
}

void ScreenRenderer::Invalidate() {
  shown_valid_ = false;
  pen_ = -1;
  cursor_known_ = false;
  cursor_shown_.reset();
}

Pen ScreenRenderer::PenOf(int pen) const {
  if (pen == kInvisiblePen) return Pen{};
  Pen p = PenFor(static_cast<std::uint8_t>(pen & 0xFF), monochrome_, codes_.colours);
  p.alternate = (pen & kAlternatePen) != 0;
  return p;
}

void ScreenRenderer::MakePens(bool monochrome) {
  monochrome_ = monochrome;
  for (int attribute = 0; attribute < 256; ++attribute) {
    const auto a = static_cast<std::uint8_t>(attribute);
    AttributeLook& look = attribute_looks_[a];
    look.invisible = Invisible(a, monochrome);
    // An erased cell keeps the colours at most (xterm, libvterm and the Linux console keep
    // both), and without bce not even those; terminals disagree on the modes (xterm drops them,
    // libvterm and the Linux console keep some): blanks with modes are written.
    const Pen p = PenOf(look.invisible ? kInvisiblePen : attribute);
    const bool modes = p.bold || p.blink || p.underline || p.reverse;
    const bool default_colours = p.foreground < 0 && p.background < 0;
    look.erased = kNotErasable;
    if (!modes && (codes_.erase_with_background || default_colours))
      look.erased = static_cast<std::uint16_t>((p.foreground + 1) << 8 | (p.background + 1));
  }
  // The pens' numbers now stand for other pens.
  pen_changes_ = {};
}

inline ScreenRenderer::Look ScreenRenderer::LookAt(const std::uint8_t* cell) const {
  const std::uint8_t code = cell[0];
  const std::uint8_t attribute = cell[1];
  const AttributeLook a = attribute_looks_[attribute];
  if (a.invisible) return {kInvisiblePen, ' ', a.erased};
  const std::uint8_t kind = glyph_kinds_[code];
  return {attribute + (kind & kAlternateGlyph ? kAlternatePen : 0), code,
          kind & kBlankGlyph ? a.erased : kNotErasable};
}

// Which cells differ from `was` (all of them when it is null), in one loop that the compiler
// does many cells at a time.
void ScreenRenderer::FindChanges(const std::uint8_t* now, const std::uint8_t* was, Row& row) {
  row.cells = now;
  if (was == nullptr) {
    row.changed.fill(1);
    return;
  }
  std::array<std::uint8_t, kScreenColumns + 1> changed;
  for (std::size_t c = 0; c < std::size_t{kScreenColumns}; ++c)
    changed[c] = (now[c * 2] != was[c * 2]) | (now[c * 2 + 1] != was[c * 2 + 1]);
  changed[kScreenColumns] = 1;
  row.changed = changed;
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

std::string_view ScreenRenderer::PenChangeText(int from, int to) {
  if (from == to) return {};
  KeptPenChange& kept = pen_changes_[static_cast<std::size_t>(from * 7 + to) % kKeptPenChanges];
  if (kept.from != from || kept.to != to) {
    long_pen_change_ =
        from < 0 ? PenChange(std::nullopt, PenOf(to)) : PenChange(PenOf(from), PenOf(to));
    if (long_pen_change_.size() > kKeptPenChange) return long_pen_change_;
    kept.from = static_cast<std::int16_t>(from);
    kept.to = static_cast<std::int16_t>(to);
    kept.length = static_cast<std::uint8_t>(long_pen_change_.size());
    std::memcpy(kept.bytes.data(), long_pen_change_.data(), long_pen_change_.size());
  }
  return {kept.bytes.data(), kept.length};
}

std::size_t ScreenRenderer::PenChangeLength(int from, int to) {
  return PenChangeText(from, to).size();
}

void ScreenRenderer::ChangePen(int pen, std::string& out) {
  if (pen_ == pen) return;
  out += PenChangeText(pen_, pen);
  pen_ = pen;
}

void ScreenRenderer::Put(int pen, const Glyph& glyph, std::string& out) {
  ChangePen(pen, out);
  out += glyph.text();
  ++cursor_column_;
  // Past the last column terminals differ (wrap pending, stay, wrap): forget where it is.
  if (cursor_column_ >= kScreenColumns) cursor_known_ = false;
}

// Moves the cursor to (row, column) of the row: by rewriting the unchanged cells before it,
// from the cursor or from the start of the row after a return, when that is shorter than the
// jump.
void ScreenRenderer::MoveTo(int row, int column, const Row& cells, std::string& out) {
  if (cursor_known_ && cursor_row_ == row && cursor_column_ == column) return;
  const std::size_t jump = JumpLength(row, column);
  int from = -1;
  std::size_t cost = 0;
  if (cursor_known_ && cursor_row_ == row && cursor_column_ < column) {
    from = cursor_column_;
  } else if (cursor_known_ && (cursor_row_ == row || cursor_row_ + 1 == row)) {
    from = 0;
    cost = JumpLength(row, 0);
  }
  if (from >= 0 && column - from <= kLongestRewrite) {
    int pen = pen_;
    for (int c = from; c < column; ++c) {
      const Look look = LookAt(CellOf(cells.cells, c));
      cost += PenChangeLength(pen, look.pen) + glyphs_[look.glyph].length;
      pen = look.pen;
    }
    if (cost < jump) {
      if (from != cursor_column_ || row != cursor_row_) {
        out += Jump(row, 0);
        cursor_row_ = row;
        cursor_column_ = 0;
      }
      for (int c = from; c < column; ++c) {
        const Look look = LookAt(CellOf(cells.cells, c));
        Put(look.pen, glyphs_[look.glyph], out);
      }
      return;
    }
  }
  out += Jump(row, column);
  cursor_known_ = true;
  cursor_row_ = row;
  cursor_column_ = column;
}

inline ScreenRenderer::Way ScreenRenderer::WayTo(int row, int column) {
  if (cursor_known_ && column == 0) {
    if (row == cursor_row_ && !codes_.carriage_return.empty()) return Way::kReturn;
    if (row == cursor_row_ + 1 && !next_line_.empty() && next_line_.size() < MotionLength(row, 0))
      return Way::kNextLine;
  }
  return Way::kMotion;
}

std::string_view ScreenRenderer::Jump(int row, int column) {
  switch (WayTo(row, column)) {
    case Way::kReturn:
      return codes_.carriage_return;
    case Way::kNextLine:
      return next_line_;
    case Way::kMotion:
      break;
  }
  return Motion(row, column);
}

inline std::size_t ScreenRenderer::JumpLength(int row, int column) {
  switch (WayTo(row, column)) {
    case Way::kReturn:
      return codes_.carriage_return.size();
    case Way::kNextLine:
      return next_line_.size();
    case Way::kMotion:
      break;
  }
  return MotionLength(row, column);
}

inline std::size_t ScreenRenderer::MotionLength(int row, int column) {
  const std::uint8_t known = motion_lengths_[ByColumn(row, column)];
  return known != 0 ? known : Motion(row, column).size();
}

std::string_view ScreenRenderer::Motion(int row, int column) {
  const std::size_t cell = ByColumn(row, column);
  std::uint8_t& length = motion_lengths_[cell];
  std::array<char, kKeptMotion>& bytes = motions_[cell];
  if (length == 0) {
    long_motion_ = codes_.move_to(row, column);
    if (long_motion_.empty() || long_motion_.size() > kKeptMotion) return long_motion_;
    length = static_cast<std::uint8_t>(long_motion_.size());
    std::memcpy(bytes.data(), long_motion_.data(), long_motion_.size());
  }
  return {bytes.data(), length};
}

// The end of the run of cells equal to the one at `column`. Four cells are compared at once:
// rows end in long runs of blanks.
int ScreenRenderer::RepeatEnd(const std::uint8_t* row, int column) {
  std::uint16_t cell;
  std::memcpy(&cell, CellOf(row, column), 2);
  const std::uint64_t four = cell * std::uint64_t{0x0001000100010001};
  int end = column + 1;
  for (; end + 4 <= kScreenColumns; end += 4) {
    std::uint64_t next;
    std::memcpy(&next, CellOf(row, end), 8);
    if (next != four) break;
  }
  while (end < kScreenColumns && std::memcmp(CellOf(row, end), &cell, 2) == 0) ++end;
  return end;
}

// The first changed cell from `column` on, kScreenColumns when there is none.
int ScreenRenderer::NextChange(const Row& cells, int column) {
  const void* found = std::memchr(cells.changed.data() + column, 1, cells.changed.size() - column);
  return static_cast<int>(static_cast<const std::uint8_t*>(found) - cells.changed.data());
}

// Brings the changed cells of a row to their looks.
void ScreenRenderer::RenderRow(int row, const Row& cells, std::string& out) {
  int column = 0;
  for (;;) {
    column = NextChange(cells, column);
    if (column >= kScreenColumns) return;
    MoveTo(row, column, cells, out);
    column = LookAt(CellOf(cells.cells, column)).erased != kNotErasable
                 ? DrawBlanks(row, column, cells, out)
                 : DrawText(column, cells, out);
  }
}

// Draws the changed cells from the cursor at `column` on, up to an unchanged cell or two blanks
// that might be erased. Gives the column after the cells drawn.
int ScreenRenderer::DrawText(int column, const Row& cells, std::string& out) {
  // The glyphs of one pen are gathered and appended at once.
  std::array<char, kScreenColumns * 3 + 1> text;
  std::size_t length = 0;
  const std::uint8_t* const row = cells.cells;
  const std::uint8_t* const changed = cells.changed.data();
  int c = column;
  Look look = LookAt(CellOf(row, c));
  for (;;) {
    if (look.pen != pen_) {
      out.append(text.data(), length);
      length = 0;
      ChangePen(look.pen, out);
    }
    const Glyph& glyph = glyphs_[look.glyph];
    std::memcpy(text.data() + length, &glyph, sizeof glyph);
    length += glyph.length;
    if (++c >= kScreenColumns || !changed[c]) break;
    look = LookAt(CellOf(row, c));
    if (look.erased != kNotErasable && c + 1 < kScreenColumns &&
        LookAt(CellOf(row, c + 1)).erased != kNotErasable)
      break;
  }
  out.append(text.data(), length);
  cursor_column_ += c - column;
  // Past the last column terminals differ (wrap pending, stay, wrap): forget where it is.
  if (cursor_column_ >= kScreenColumns) cursor_known_ = false;
  return c;
}

// Draws the run of blanks of one look from the cursor at `column`, which has changed: by erasing
// them when that is shorter than writing them. Gives the column after the cells drawn.
int ScreenRenderer::DrawBlanks(int row, int column, const Row& cells, std::string& out) {
  const Look first = LookAt(CellOf(cells.cells, column));
  // The blanks that erase alike, [column, end): mostly one cell repeated, taken without looks.
  int end = column;
  do {
    end = RepeatEnd(cells.cells, end);
  } while (end < kScreenColumns && LookAt(CellOf(cells.cells, end)).erased == first.erased);
  int last_changed = end - 1;
  while (!cells.changed[last_changed]) --last_changed;  // the run's first cell changed
  const int count = last_changed - column + 1;
  // An erase leaves the cursor at the run's start: a later change on the row needs a move.
  const int next = NextChange(cells, end);
  const std::size_t move_after = next < kScreenColumns ? MotionLength(row, next) : 0;

  std::string_view erase;
  auto cost = static_cast<std::size_t>(count);  // of writing the blanks
  const bool to_row_end =
      end == kScreenColumns && (rows_end_with_screen_ || first.erased == kDefaultColours);
  if (to_row_end && !codes_.erase_line.empty() && codes_.erase_line.size() < cost) {
    erase = codes_.erase_line;
    cost = erase.size();
  }
  const std::string& characters = erase_characters_[static_cast<std::size_t>(count)];
  if (!characters.empty() && characters.size() + move_after < cost) erase = characters;

  ChangePen(first.pen, out);  // with bce the erased cells take its colours
  if (erase.empty()) {
    out.append(static_cast<std::size_t>(count), ' ');
    cursor_column_ += count;
    if (cursor_column_ >= kScreenColumns) cursor_known_ = false;
  } else {
    out += erase;
  }
  return last_changed + 1;
}

void ScreenRenderer::Render(const Frame& frame, std::string& out) {
  if (frame.monochrome != monochrome_) {
    MakePens(frame.monochrome);
    shown_valid_ = false;
    pen_ = -1;  // its number now stands for another pen
  }
  constexpr std::size_t kRowBytes = std::size_t{kScreenColumns} * 2;
  Row cells;
  for (int row = 0; row < kScreenRows; ++row) {
    const std::size_t start = static_cast<std::size_t>(row) * kRowBytes;
    const std::uint8_t* now = frame.cells + start;
    const std::uint8_t* was = shown_valid_ ? shown_.data() + start : nullptr;
    if (was != nullptr && std::memcmp(now, was, kRowBytes) == 0) continue;
    FindChanges(now, was, cells);
    RenderRow(row, cells, out);
  }
  std::memcpy(shown_.data(), frame.cells, shown_.size());
  shown_valid_ = true;

  if (frame.cursor_visible) {
    const int row = std::clamp(frame.cursor_row, 0, kScreenRows - 1);
    const int column = std::clamp(frame.cursor_column, 0, kScreenColumns - 1);
    if (!cursor_known_ || cursor_row_ != row || cursor_column_ != column) {
      out += Jump(row, column);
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
