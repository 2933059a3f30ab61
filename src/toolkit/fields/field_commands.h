// The editor's commands that do not draw: the work file "edit.$$$" (save and load), the unit
// conversion keys, and the texts of the top line.
#pragma once

#include <cstdint>

#include "base/short_text.h"

namespace talmor {

// The status texts shown on line 1 at entry, and the help lines that F1 alternates them with.
ShortText FieldStatusText(bool marking);
ShortText FieldHelpText(bool marking);

// The work file, in the current directory; the file a save writes first, and the name the old
// work file takes while the new one replaces it.
inline constexpr ShortText kWorkFileName = "edit.$$$"_t;
inline constexpr ShortText kWorkFileNewName = "edit.$$1"_t;
inline constexpr ShortText kWorkFileOldName = "edit.$$2"_t;

// The bell, through the console.
void Beep();

// Writes the text into the work file: into a new file beside it first, which replaces the old
// one only once it is complete, so a failed save leaves the previous file as it was and neither
// scratch file behind. True when saved.
bool SaveWorkFile(const ShortText& text);

enum class WorkFileLoad : std::uint8_t { kLoaded, kMissing, kUnreadable };
// The work file's first line: up to a carriage return or an end-of-file character, at most 255
// characters.
WorkFileLoad LoadWorkFile(ShortText& text);

// The unit a conversion key stands for ("cm", "inch", "pica", "douze"), empty for other keys;
// to_base tells F6..F9 (to base units) from Ctrl+F6..F9 (from them).
ShortText ConversionUnit(std::uint16_t key, bool& to_base);
// The key's conversion of the typed text with the given width, UnitName kept as it was.
ShortText ConvertTypedValue(const ShortText& text, std::uint16_t key, int width);

}  // namespace talmor
