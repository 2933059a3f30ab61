// Turns a copy of the menu block into a PreparedBox: margins from the title's marks, the visible,
// hidden and spacer lines, the content width, and the string of hot letters.
//
// Block format: 24 records of 77 bytes (length 0..76, then 76 characters); record 0 is the
// title and 1..23 are lines. Byte 1 of a record is its hot letter, read even for an empty
// record. A byte 255 in position 2 hides the line; a record holding exactly two 255 bytes is a
// spacer, hidden and skipped by the arrow keys.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "base/short_text.h"

namespace talmor {

inline constexpr int kBoxEntryBytes = 77;
inline constexpr int kBoxEntryChars = 76;
inline constexpr int kBoxEntries = 24;  // the title and 23 lines
inline constexpr int kBoxMaxLines = 23;
inline constexpr int kBoxBlockBytes = kBoxEntries * kBoxEntryBytes;  // 1848

// The bytes of a menu block, as the application left them.
using MenuBlockImage = std::array<std::uint8_t, kBoxBlockBytes>;

// A line of a box in its entry's room (76 characters), not a full ShortText: a box's 24 lines
// stay under 2 KB of the stack.
class BoxLine {
 public:
  BoxLine() = default;
  BoxLine(const ShortText& text)  // NOLINT(google-explicit-constructor): stored as it is given
      : length_(static_cast<std::uint8_t>(std::min(text.Length(), kBoxEntryChars))) {
    std::copy_n(text.Data(), length_, chars_.begin());
  }
  ShortText Text() const { return ShortText(chars_.data(), length_); }

 private:
  std::uint8_t length_ = 0;
  std::array<std::uint8_t, kBoxEntryChars> chars_{};
};

// Reading one entry of a block image.
std::uint8_t EntryLength(const MenuBlockImage& block, int entry);
// The character byte at a 1-based position (1..76) of an entry, whatever its length.
std::uint8_t EntryChar(const MenuBlockImage& block, int entry, int position);
// The entry's text, cut to 76 characters.
ShortText EntryText(const MenuBlockImage& block, int entry);
bool IsHiddenLine(const MenuBlockImage& block, int entry);
bool IsSpacerLine(const MenuBlockImage& block, int entry);

struct PreparedBox {
  int style = 0;  // 0..5, the remember flag taken off
  bool remember = false;
  bool keep = false;  // forced true for a display-only box
  int initial = 0;    // bounded by the selection numbers of the style
  int h_margin = 0;
  int v_margin = 0;
  ShortText title;       // both runs of marks removed
  int width = 0;         // W: the widest of the title (tildes counted), the lines and the minimum
  int line_count = 0;    // N: the last line whose entry is not empty
  int hidden_count = 0;  // S: hidden lines among 1..N (spacers included)
  std::array<BoxLine, kBoxEntries> lines{};  // 1..N, trailing tildes removed
  std::array<bool, kBoxEntries> hidden{};
  std::array<bool, kBoxEntries> spacer{};
  int longest_line = 0;      // L: the longest of lines 1..N after the tilde removal
  ShortText line_letters;    // the lines' hot letters upper-cased; empty with a negative initial
  ShortText button_letters;  // the buttons' letters, in selection order
};

// Preparation of a box: style 0..5 or 10..15; the margins are those the caller asked for,
// before the title's marks add to them.
PreparedBox PrepareBox(const MenuBlockImage& block, int style, int h_margin, int v_margin,
                       bool keep, int initial);

}  // namespace talmor
