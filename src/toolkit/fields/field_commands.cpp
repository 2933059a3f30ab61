/*
 * Carries out the editor's commands that need no drawing: it composes the top-line texts, keeps
 * one text in a work file and converts lengths between units. Saving goes through a scratch file
 * and two renames, and the order of those steps is what protects the previous file. Conversion
 * finds the unit from the key, then lends it to the shared UnitName for the length of one call.
 */
#include "fields/field_commands.h"

#include "dos/files.h"
#include "dos/key_codes.h"
#include "dos/text_files.h"
#include "platform/pc/console.h"
#include "text/blanks.h"
#include "text/units.h"

namespace talmor {

namespace {

constexpr std::uint8_t kBell = 7;
constexpr std::uint16_t kDosFileMissing = 2;

// The arrows of code page 437.
constexpr std::uint8_t kArrowLeft = 27;
constexpr std::uint8_t kArrowUp = 24;
constexpr std::uint8_t kArrowDown = 25;
constexpr std::uint8_t kArrowRight = 26;

ShortText Arrows() {
  ShortText t;
  for (std::uint8_t ch : {kArrowLeft, kArrowUp, kArrowDown, kArrowRight}) t.Append(ch);
  return t;
}

ShortText Up() {
  return ShortText::Of(kArrowUp);
}

ShortText ToPoints() {
  return ShortText::Of(kArrowRight) + "pt"_t;
}

constexpr ShortText kUnitNames[] = {"cm"_t, "inch"_t, "pica"_t, "douze"_t};

}  // namespace

ShortText FieldStatusText(bool marking) {
  const ShortText keys = " Tab "_t + Up() + "Tab Enter Esc Home-Reset F2/F3-Save/Load edit.$$$"_t;
  if (marking) return "btG:"_t + Arrows() + " btD-Marquer"_t + keys;
  return "Souris:"_t + Arrows() + " Ins Del BS"_t + keys;
}

ShortText FieldHelpText(bool marking) {
  if (marking) return "Tab-Tabulation Gauche "_t + Up() + "Tab-Tabulation Droite"_t;
  // Built piece by piece: one chain of + would hold a temporary text per piece on the stack.
  const ShortText to = ShortText::Of(kArrowRight);
  ShortText text;
  for (const ShortText& unit : {"F6:cm"_t, " F7:in"_t, " F8:pi"_t, " F9:dz"_t}) {
    text += unit;
    text += ToPoints();
  }
  // Each piece after the first opens with the unit that completes the one before it: "^F6:pt",
  // arrow, "cm", then "^F7:pt", arrow, "in". The last unit is added after the loop.
  for (const ShortText& unit : {" ^F6:pt"_t, "cm ^F7:pt"_t, "in ^F8:pt"_t, "pi ^F9:pt"_t}) {
    text += unit;
    text += to;
  }
  text += "dz"_t;
  return text;
}

void Beep() {
  pc::ConsoleWriteChar(kBell);
}

bool SaveWorkFile(const ShortText& text) {
  TextFile file;
  OpenTextForWriting(file, kWorkFileNewName);
  if (TakeIoResult() != 0) return false;
  WriteText(file, text);
  // Taken before closing, so that the close gives a result of its own; a failure of either one
  // drops the new file.
  const std::uint16_t written = TakeIoResult();
  CloseTextFile(file);
  const std::uint16_t closed = TakeIoResult();
  if (written != 0 || closed != 0) {
    DeleteFile(kWorkFileNewName);
    return false;
  }
  // DOS renames only onto a free name: the old file steps aside under a name of its own, and is
  // deleted only once the new one has its name; on any failure it gets its name back.
  DeleteFile(kWorkFileOldName);
  const std::uint16_t aside = RenameFile(kWorkFileName, kWorkFileOldName);
  // Result 2 means there was no work file yet, as on a first save, so the new file can take the
  // name at once.
  if (aside != 0 && aside != kDosFileMissing) {
    DeleteFile(kWorkFileNewName);
    return false;
  }
  if (RenameFile(kWorkFileNewName, kWorkFileName) != 0) {
    // Only a file that was really moved aside has a name to get back.
    if (aside == 0) RenameFile(kWorkFileOldName, kWorkFileName);
    DeleteFile(kWorkFileNewName);
    return false;
  }
  DeleteFile(kWorkFileOldName);
  return true;
}

WorkFileLoad LoadWorkFile(ShortText& text) {
  if (!FileExists(kWorkFileName)) return WorkFileLoad::kMissing;
  TextFile file;
  OpenTextForReading(file, kWorkFileName);
  if (TakeIoResult() != 0) return WorkFileLoad::kUnreadable;
  const ShortText line = ReadTextLine(file);
  const std::uint16_t read = TakeIoResult();
  CloseTextFile(file);
  const std::uint16_t closed = TakeIoResult();
  if (read != 0 || closed != 0) return WorkFileLoad::kUnreadable;
  // The caller's text changes only here, after both the read and the close have succeeded.
  text = line;
  return WorkFileLoad::kLoaded;
}

ShortText ConversionUnit(std::uint16_t key, bool& to_base) {
  // k runs along the keys and kUnitNames together: Ctrl+F8 matches at k = 2 and gives "pica" with
  // to_base false. For other keys to_base stays as it was.
  for (int k = 0; k < 4; ++k) {
    if (key == FunctionKey(6 + k)) {
      to_base = true;
      return kUnitNames[k];
    }
    if (key == CtrlFunctionKey(6 + k)) {
      to_base = false;
      return kUnitNames[k];
    }
  }
  return ShortText();
}

ShortText ConvertTypedValue(const ShortText& text, std::uint16_t key, int width) {
  bool to_base = false;
  const ShortText unit = ConversionUnit(key, to_base);
  // Not a conversion key: the text goes back untouched, trailing blanks included.
  if (unit.Empty()) return text;
  const ShortText kept = UnitName;
  UnitName = unit;
  const ShortText value = TrimRight(text);
  const ShortText result =
      TrimLeft(to_base ? UnitTextToBaseText(value, width) : BaseTextToUnitText(value, width));
  UnitName = kept;
  return result;
}

}  // namespace talmor
