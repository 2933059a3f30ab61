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
  explicit ScreenRenderer(const TerminalCodes& codes) : codes_(codes) { Invalidate(); }

  // The terminal's picture is unknown (started, cleared, resized): the next frame draws every
  // cell, and sets pen and cursor before using them.
  void Invalidate();

  // Appends the bytes that bring the terminal from the last frame to this one (nothing when
  // they are the same).
  void Render(const Frame& frame, std::string& out);

 private:
  struct Look {
    Pen pen;
    std::string_view glyph;
    char byte = 0;  // the glyph when it is one byte (ASCII or alternate set), else 0
  };
  Look LookOf(std::uint8_t character, std::uint8_t attribute, bool monochrome) const;
  // PenFor the attribute, kept for the next cell: neighbouring cells mostly share one.
  const Pen& PenOf(std::uint8_t attribute, bool monochrome) const;
  void ChangePen(const Pen& to, std::string& out);
  std::string PenChange(const std::optional<Pen>& from, const Pen& to) const;
  void MoveTo(int row, int column, const std::uint8_t* cells, bool monochrome, std::string& out);
  void Put(const Look& look, std::string& out);
  void Put(const Pen& pen, std::string_view glyph, std::string& out);
  // The terminal's motion to a cell, formatted once: formatting it costs more than the rest of
  // drawing a cell. Its length is kept apart, by row, for the many moves that weigh it against
  // rewriting a short gap and are not made.
  std::string_view Motion(int row, int column);
  std::size_t MotionLength(int row, int column);

  const TerminalCodes& codes_;
  std::array<std::uint8_t, pc::kScreenBytes> shown_{};
  bool shown_valid_ = false;
  bool monochrome_ = false;
  std::optional<Pen> pen_;  // unknown until set
  bool cursor_known_ = false;
  int cursor_row_ = 0, cursor_column_ = 0;
  std::optional<bool> cursor_shown_;
  static constexpr std::size_t kKeptMotion = 15;  // longer ones are made each time
  static constexpr std::size_t kCells = std::size_t{pc::kScreenRows} * pc::kScreenColumns;
  std::array<std::uint8_t, kCells> motion_lengths_{};  // 0: not yet
  std::array<std::array<char, kKeptMotion>, kCells> motions_{};
  struct KnownPen {
    std::uint8_t attribute = 0;
    bool monochrome = false;
    bool known = false;
    Pen pen;
  };
  mutable KnownPen last_pen_;
  std::string long_motion_;  // one too long to keep
};

// Joins neighbouring attribute sequences (Esc [ a m Esc [ b m into Esc [ a ; b m).
std::string JoinAttributeSequences(const std::string& codes);

}  // namespace talmor::terminal
