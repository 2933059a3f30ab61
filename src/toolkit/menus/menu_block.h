// Writing and reading the application's Menu block (24 entries of a length byte and 76
// characters, entry 0 the title, in the heap block StartMemory allocates). The application may
// also write the entries directly; these keep the bytes after the text as they were.
#pragma once

#include <vector>

#include "base/short_text.h"

namespace talmor {

// Entry 0..23 receives the text, cut to 76 characters. Nothing happens before StartMemory or
// for an entry outside 0..23.
void SetMenuEntry(int entry, const ShortText& text);
// The text of entry 0..23 (at most 76 characters); empty before StartMemory.
ShortText MenuEntryText(int entry);
// A whole box at once: every entry is blanked first (so that no byte of an earlier, longer box
// is left to give a hot letter or a hide mark), then the title goes to entry 0 and the lines to
// entries 1, 2 ...; entries after the last line are left empty.
void SetMenuTexts(const ShortText& title, const std::vector<ShortText>& lines);

}  // namespace talmor
