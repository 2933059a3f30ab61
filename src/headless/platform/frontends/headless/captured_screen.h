// A copy of the displayed text screen (characters and attributes, as video memory holds them),
// with the readings that screen tests and dumps need. Rows and columns are 1-based, as on the
// toolkit's screen: row 1 is the top line, column 1 the left edge.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/pc/display.h"

namespace talmor::headless {

enum class DumpMode {
  kNone,  // dumps are kept as screens only, nothing printed
  kText,  // 25 lines of 80 characters, UTF-8 of the code page 437 glyphs
  kAttr,  // 25 lines of 80 attributes, two hex digits each ("1F")
  kBoth,  // the text lines, then the attribute lines
};

class CapturedScreen {
 public:
  // A blank screen: every cell character 0, attribute 0.
  CapturedScreen() = default;
  explicit CapturedScreen(const std::uint8_t* bytes);  // pc::kScreenBytes bytes

  // What the adapter displays right now.
  static CapturedScreen Now();

  // Cells outside the screen read as character 0 and attribute 0.
  std::uint8_t Char(int row, int column) const;
  std::uint8_t Attr(int row, int column) const;

  // The row's 80 glyphs in UTF-8 (character 0 shows as a space).
  std::string Text(int row) const;
  // `width` glyphs from (row, column), cut at the right edge.
  std::string Text(int row, int column, int width) const;
  // The row's text without its trailing spaces.
  std::string TrimmedText(int row) const;
  // The row's 80 attributes as two upper-case hex digits each, without separators.
  std::string Attributes(int row) const;

  // Every row, each ended by a line feed: 25 lines for kText and kAttr, 50 for kBoth, none for
  // kNone.
  std::string Dump(DumpMode mode) const;

  const std::array<std::uint8_t, pc::kScreenBytes>& Bytes() const { return bytes_; }
  friend bool operator==(const CapturedScreen&, const CapturedScreen&) = default;

 private:
  std::array<std::uint8_t, pc::kScreenBytes> bytes_{};
};

}  // namespace talmor::headless
