/*
 * Copies the displayed text screen byte for byte and reads the copy back as characters, attributes
 * or printable lines. The readings go through Char and Attr, which check the 1-based position
 * before Offset turns it into an index, so a position off the screen yields 0 instead of a stray
 * byte. Cells are joined into rows by Text and Attributes, and rows into the whole screen by Dump.
 */
#include "platform/frontends/headless/captured_screen.h"

#include <algorithm>
#include <cstring>

#include "base/cp437.h"

namespace talmor::headless {

namespace {

bool Inside(int row, int column) {
  return row >= 1 && row <= pc::kScreenRows && column >= 1 && column <= pc::kScreenColumns;
}

std::size_t Offset(int row, int column) {
  // A cell takes two bytes, character then attribute: row 2, column 3 is cell 80 + 2 = 82, so its
  // character is at 164 and its attribute at 165.
  const std::size_t cell = (static_cast<std::size_t>(row) - 1) * pc::kScreenColumns +
                           (static_cast<std::size_t>(column) - 1);
  return cell * 2;
}

}  // namespace

CapturedScreen::CapturedScreen(const std::uint8_t* bytes) {
  std::memcpy(bytes_.data(), bytes, bytes_.size());
}

CapturedScreen CapturedScreen::Now() {
  return CapturedScreen(pc::DisplayedScreen());
}

std::uint8_t CapturedScreen::Char(int row, int column) const {
  return Inside(row, column) ? bytes_[Offset(row, column)] : 0;
}

std::uint8_t CapturedScreen::Attr(int row, int column) const {
  return Inside(row, column) ? bytes_[Offset(row, column) + 1] : 0;
}

std::string CapturedScreen::Text(int row) const {
  return Text(row, 1, pc::kScreenColumns);
}

std::string CapturedScreen::Text(int row, int column, int width) const {
  std::string out;
  // The end comes from the column as given, before the start is raised to 1: column -1 with width
  // 5 yields columns 1 to 3.
  const int last = std::min(column + width - 1, pc::kScreenColumns);
  for (int c = std::max(column, 1); c <= last; ++c) {
    cp437::AppendUtf8(out, cp437::kGlyphs[Char(row, c)]);
  }
  return out;
}

std::string CapturedScreen::TrimmedText(int row) const {
  std::string text = Text(row);
  // On a row of spaces only, the search returns npos; adding 1 wraps it to 0 and the whole text is
  // erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string CapturedScreen::Attributes(int row) const {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (int c = 1; c <= pc::kScreenColumns; ++c) {
    const std::uint8_t a = Attr(row, c);
    out += kHex[a >> 4];
    out += kHex[a & 0x0F];
  }
  return out;
}

std::string CapturedScreen::Dump(DumpMode mode) const {
  std::string out;
  if (mode == DumpMode::kText || mode == DumpMode::kBoth) {
    for (int r = 1; r <= pc::kScreenRows; ++r) out += Text(r) + '\n';
  }
  if (mode == DumpMode::kAttr || mode == DumpMode::kBoth) {
    for (int r = 1; r <= pc::kScreenRows; ++r) out += Attributes(r) + '\n';
  }
  return out;
}

}  // namespace talmor::headless
