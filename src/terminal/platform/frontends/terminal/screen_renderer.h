// Turns the PC's text screen into the bytes that make a terminal show it, keeping the copy last
// drawn so that each frame sends only the cells that changed. Pure: it writes into a string and
// knows the terminal only through its TerminalCodes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/frontends/terminal/terminal_codes.h"
#include "platform/pc/display.h"

namespace talmor::terminal {

// What the terminal is asked to show for one cell.
struct Pen {
  int foreground = -1;  // terminal colour number, -1 the terminal's default
  int background = -1;
  bool bold = false, blink = false, underline = false, reverse = false;
  bool alternate = false;  // the character comes from the line-drawing set
  friend bool operator==(const Pen&, const Pen&) = default;
};

// The terminal's colour number of each PC colour 0..7 (PC blue is 1, the terminal's blue 4).
inline constexpr std::array<int, 8> kAnsiOfPc = {0, 4, 2, 6, 1, 5, 3, 7};

// How an attribute byte looks: PC colours on a colour terminal (bright foregrounds as bold when
// it has only 8 colours, bit 7 as blink), or, for a monochrome adapter or a terminal without
// colours, the default colours with bold, underline and reverse as the attribute asks.
Pen PenFor(std::uint8_t attribute, bool monochrome, int colours);

// A monochrome attribute that shows nothing (black on black).
bool Invisible(std::uint8_t attribute, bool monochrome);

struct Frame {
  const std::uint8_t* cells = nullptr;  // pc::kScreenBytes: character then attribute
  bool monochrome = false;
  bool cursor_visible = false;
  int cursor_row = 0;  // 0-based
  int cursor_column = 0;
};

class ScreenRenderer {
 public:
  explicit ScreenRenderer(const TerminalCodes& codes);

  // The terminal's picture is unknown (started, cleared, resized): the next frame draws every
  // cell, and sets pen and cursor before using them.
  void Invalidate();

  // How wide the terminal is (the PC's screen fills its top left): wider than the screen, rows
  // are erased to their end only in the default colours, those right of the screen.
  void SetTerminalColumns(int columns) { rows_end_with_screen_ = columns <= pc::kScreenColumns; }

  // Appends the bytes that bring the terminal from the last frame to this one (nothing when
  // they are the same).
  void Render(const Frame& frame, std::string& out);

 private:
  // How a character byte is written: its UTF-8 glyph, or its ASCII stand-in or alternate-set
  // byte when the locale is not UTF-8. Four bytes, so that a glyph is copied as one word.
  struct Glyph {
    std::array<char, 3> bytes{};
    std::uint8_t length = 0;
    std::string_view text() const { return {bytes.data(), length}; }
  };
  static constexpr std::uint8_t kAlternateGlyph = 1;  // from the line-drawing set
  static constexpr std::uint8_t kBlankGlyph = 2;  // a space in the normal set: what an erase leaves
  // Pens are numbered: the attribute byte, plus kAlternatePen when the glyph is from the
  // line-drawing set, or kInvisiblePen (the default pen) for a cell that shows nothing.
  static constexpr int kAlternatePen = 256, kInvisiblePen = 512;
  // The colours a blank is erased with, as a number that two blanks share exactly when they
  // look alike (erasable pens differ in nothing else); kDefaultColours is the terminal's own.
  static constexpr std::uint16_t kDefaultColours = 0, kNotErasable = 0xFFFF;
  struct AttributeLook {
    std::uint16_t erased = kNotErasable;  // what a blank in it is erased with
    bool invisible = false;
  };
  // How a cell is drawn: its pen, the glyph of its character and, for a blank that can be
  // erased, what it is erased with (else kNotErasable).
  struct Look {
    int pen = 0;
    std::uint8_t glyph = 0;
    std::uint16_t erased = kNotErasable;
  };
  // A row being drawn: its cells and which of them changed (0 or 1 each), worked out in one
  // pass. One column past the row counts as changed, to end the searches for the next change.
  struct Row {
    const std::uint8_t* cells = nullptr;
    std::array<std::uint8_t, pc::kScreenColumns + 1> changed;
  };

  void MakePens(bool monochrome);
  Pen PenOf(int pen) const;
  Look LookAt(const std::uint8_t* cell) const;
  static void FindChanges(const std::uint8_t* now, const std::uint8_t* was, Row& row);
  static int NextChange(const Row& cells, int column);
  static int RepeatEnd(const std::uint8_t* row, int column);
  void RenderRow(int row, const Row& cells, std::string& out);
  int DrawText(int column, const Row& cells, std::string& out);
  int DrawBlanks(int row, int column, const Row& cells, std::string& out);
  void ChangePen(int pen, std::string& out);
  std::size_t PenChangeLength(int from, int to);
  std::string_view PenChangeText(int from, int to);
  std::string PenChange(const std::optional<Pen>& from, const Pen& to) const;
  void MoveTo(int row, int column, const Row& cells, std::string& out);
  void Put(int pen, const Glyph& glyph, std::string& out);
  // The shortest way to the cell from where the cursor is without drawing: a return (and a row
  // down) to the start of a row, else the terminal's motion. Its length alone is what most
  // moves weighed against rewriting a gap need.
  enum class Way { kReturn, kNextLine, kMotion };
  Way WayTo(int row, int column);
  std::string_view Jump(int row, int column);
  std::size_t JumpLength(int row, int column);
  // The terminal's motion to a cell, formatted once: formatting it costs more than the rest of
  // drawing a cell. Its length is kept apart for the many moves that weigh it against rewriting
  // a short gap and are not made.
  std::string_view Motion(int row, int column);
  std::size_t MotionLength(int row, int column);

  const TerminalCodes& codes_;
  std::array<Glyph, 256> glyphs_{};
  std::array<std::uint8_t, 256> glyph_kinds_{};
  std::array<AttributeLook, 256> attribute_looks_{};
  std::string next_line_;                                             // return and a row down
  std::array<std::string, pc::kScreenColumns + 1> erase_characters_;  // by count
  std::array<std::uint8_t, pc::kScreenBytes> shown_{};
  bool rows_end_with_screen_ = true;
  bool shown_valid_ = false;
  bool monochrome_ = false;
  int pen_ = -1;  // unknown until set
  bool cursor_known_ = false;
  int cursor_row_ = 0, cursor_column_ = 0;
  std::optional<bool> cursor_shown_;
  // The pen changes made lately, by the pens' numbers (from -1: the pen unknown): the same few
  // recur from frame to frame, and making one builds strings.
  static constexpr std::size_t kKeptPenChanges = 16;
  static constexpr std::size_t kKeptPenChange = 30;  // longer ones are made each time
  struct KeptPenChange {
    std::int16_t from = 0, to = 0;  // from == to: none kept
    std::uint8_t length = 0;
    std::array<char, kKeptPenChange> bytes{};
  };
  std::array<KeptPenChange, kKeptPenChanges> pen_changes_{};
  std::string long_pen_change_;                   // one too long to keep
  static constexpr std::size_t kKeptMotion = 15;  // longer ones are made each time
  static constexpr std::size_t kCells = std::size_t{pc::kScreenRows} * pc::kScreenColumns;
  // By column: the moves made are mostly to the starts of rows, kept side by side.
  std::array<std::uint8_t, kCells> motion_lengths_{};  // 0: not yet
  std::array<std::array<char, kKeptMotion>, kCells> motions_{};
  std::string long_motion_;  // one too long to keep
};

// Joins neighbouring attribute sequences (Esc [ a m Esc [ b m into Esc [ a ; b m).
std::string JoinAttributeSequences(const std::string& codes);

}  // namespace talmor::terminal
