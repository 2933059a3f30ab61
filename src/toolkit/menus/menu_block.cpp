/*
 * Edits the menu block in far memory as whole records: an entry is copied out, changed and copied
 * back, so a shorter text replaces only the length byte and the leading characters.
 */
#include "menus/menu_block.h"

#include <algorithm>

#include "screen/toolkit_state.h"
#include "text/blanks.h"

namespace talmor {

void SetMenuEntry(int entry, const ShortText& text) {
  if (Menu.IsNull() || entry < 0 || entry >= kMenuEntries) return;
  MenuEntry e = ReadMenuEntry(entry);
  e.length = static_cast<std::uint8_t>(std::min(text.Length(), kMenuEntryChars));
  std::copy_n(text.Data(), e.length, e.chars);
  WriteMenuEntry(entry, e);
}

ShortText MenuEntryText(int entry) {
  if (Menu.IsNull() || entry < 0 || entry >= kMenuEntries) return {};
  const MenuEntry e = ReadMenuEntry(entry);
  // The application may write the length byte itself, so a value above 76 is capped.
  return ShortText(e.chars, std::min<int>(e.length, kMenuEntryChars));
}

void SetMenuTexts(const ShortText& title, const std::vector<ShortText>& lines) {
  for (int entry = 0; entry < kMenuEntries; ++entry) SetMenuEntry(entry, Spaces(kMenuEntryChars));
  SetMenuEntry(0, title);
  int entry = 1;
  // Past 23 lines, the range check in SetMenuEntry drops the rest.
  for (const ShortText& line : lines) SetMenuEntry(entry++, line);
  for (; entry < kMenuEntries; ++entry) SetMenuEntry(entry, ShortText());
}

}  // namespace talmor
