#include "menus/box_preparation.h"

#include <algorithm>

#include "menus/box_style.h"
#include "text/letter_case.h"

namespace talmor {

namespace {

constexpr std::uint8_t kHorizontalMark = '@';
constexpr std::uint8_t kVerticalMark = '~';
constexpr std::uint8_t kHideMark = 255;

// Removes the run of ch that ends the text and gives its length.
int StripTrailing(ShortText& text, std::uint8_t ch) {
  int count = 0;
  while (text.Length() > 0 && text.AtIndex(text.Length() - 1) == ch) {
    text.SetLength(text.Length() - 1);
    ++count;
  }
  return count;
}

// Where byte `position` of the entry lies in the block.
std::size_t EntryOffset(int entry, int position) {
  return static_cast<std::size_t>(entry) * kBoxEntryBytes + static_cast<std::size_t>(position);
}

}  // namespace

std::uint8_t EntryLength(const MenuBlockImage& block, int entry) {
  return block[EntryOffset(entry, 0)];
}

std::uint8_t EntryChar(const MenuBlockImage& block, int entry, int position) {
  return block[EntryOffset(entry, position)];
}

ShortText EntryText(const MenuBlockImage& block, int entry) {
  // A length byte above 76 would reach into the next entry: the text stops at its own entry.
  const int length = std::min<int>(EntryLength(block, entry), kBoxEntryChars);
  return ShortText(&block[EntryOffset(entry, 1)], length);
}

bool IsHiddenLine(const MenuBlockImage& block, int entry) {
  return EntryChar(block, entry, 2) == kHideMark;
}

bool IsSpacerLine(const MenuBlockImage& block, int entry) {
  return EntryLength(block, entry) == 2 && EntryChar(block, entry, 1) == kHideMark &&
         EntryChar(block, entry, 2) == kHideMark;
}

PreparedBox PrepareBox(const MenuBlockImage& block, int style, int h_margin, int v_margin,
                       bool keep, int initial) {
  PreparedBox box;
  box.h_margin = h_margin;
  box.v_margin = v_margin;

  // The at signs that end the title widen the box, then the tildes before them heighten it.
  box.title = EntryText(block, 0);
  box.h_margin += StripTrailing(box.title, kHorizontalMark);
  box.width = box.title.Length();
  box.v_margin += StripTrailing(box.title, kVerticalMark);

  for (int k = kBoxMaxLines; k >= 1 && box.line_count == 0; --k) {
    if (EntryLength(block, k) != 0) box.line_count = k;
  }
  const int n = box.line_count;

  box.remember = style >= kRememberStyle;
  box.style = box.remember ? style - kRememberStyle : style;
  box.keep = keep || (initial < 0 && box.style == 0);

  int highest = n;  // the highest selection number of the style
  switch (box.style) {
    case 3:
    case 4:
      highest = n + 1;
      break;
    case 1:
    case 2:
      highest = n + 2;
      break;
    case 5:
      highest = n + 3;
      break;
    default:
      break;
  }
  box.initial = std::min(initial, highest);

  ShortText letters;
  for (int k = 1; k <= n; ++k) {
    ShortText line = EntryText(block, k);
    box.hidden[k] = IsHiddenLine(block, k);
    box.spacer[k] = IsSpacerLine(block, k);
    if (box.hidden[k]) ++box.hidden_count;
    box.width = std::max(box.width, line.Length());
    StripTrailing(line, kVerticalMark);
    box.longest_line = std::max(box.longest_line, line.Length());
    box.lines[k] = line;
    letters.Append(EntryChar(block, k, 1));
  }
  box.line_letters = initial < 0 ? ShortText() : UpperCase(letters);

  const BoxStyleInfo info = StyleInfo(box.style);
  box.width = std::max(box.width, info.min_width);
  for (int b = 0; b < info.button_count; ++b)
    box.button_letters.Append(info.labels[b].AtPosition(1));
  return box;
}

}  // namespace talmor
