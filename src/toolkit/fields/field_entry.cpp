/*
 * Places fields inside a dialog or across the screen and passes on what was typed. SetFieldArea
 * turns the remembered dialog box into the window, ShowCentredLine writes messages in it, and
 * ReadNumberField opens a field at the cursor and stores the result as text, real and integer in
 * shared variables. Both reading functions take their place from the cursor, so it has to be set
 * before the call.
 */
#include "fields/field_entry.h"

#include "fields/field_editor.h"
#include "fields/field_state.h"
#include "platform/pc/console.h"
#include "screen/screen_layer.h"
#include "screen/toolkit_state.h"
#include "text/numbers.h"
#include "text/screen_char.h"

namespace talmor {

namespace {

constexpr double kLargestInteger = 2000000000.0;
constexpr int kKeptLineChars = 50;
constexpr int kLastFieldLine = 23;

}  // namespace

void SetFieldArea(std::uint8_t margin, std::uint8_t centring) {
  FieldAreaMargin = margin;
  FieldAreaCentring = centring;
  const ScreenRect& d = DialogRect;
  WindowRecord = {
      static_cast<std::uint8_t>(d.left + margin), static_cast<std::uint8_t>(d.top + margin),
      static_cast<std::uint8_t>(d.right - margin), static_cast<std::uint8_t>(d.bottom - margin)};
  RestoreWindow();
  SetColours(ColourScheme.DialogFg, ColourScheme.DialogBg);
  pc::WriteLineEnd();
}

void ShowCentredLine(const ShortText& text) {
  const ShortText s = text + ShortText::Of(10) + ShortText::Of(13);
  int column = pc::WhereX();
  int line = pc::WhereY();
  const ScreenRect& d = DialogRect;
  if (FieldAreaCentring == 1 || FieldAreaCentring == 2) {
    // The length includes the two line-end characters: in a dialog of 60 columns, 20 characters
    // give (60 - 22) / 2 = 19.
    column = (d.right - d.left + 1 - s.Length()) / 2;
  }
  if (FieldAreaCentring == 1 || FieldAreaCentring == 3) line = (d.bottom - d.top - 3) / 2;
  MoveCursor(column, line);
  SetColours(ColourScheme.DialogFg, ColourScheme.DialogBg);
  pc::ConsoleWrite(s);
}

ShortText ReadNumberField(const ShortText& initial, std::uint8_t width, std::uint8_t unit_field) {
  // Too low for the box: the first 50 characters of the cursor's line are read before the clearing
  // and written again near the top, so the prompt stays above the field.
  if (pc::WhereY() > kLastFieldLine) {
    ShortText kept;
    const int line = pc::WhereY();
    for (int column = 1; column <= kKeptLineChars; ++column)
      kept.Append(ScreenCharAt(line, column));
    ClearAll();
    pc::WriteLineEnd();
    pc::ConsoleWrite(kept);
    pc::WriteLineEnd();
    pc::WriteLineEnd();
  }
  const int column = pc::WhereX();
  const int line = pc::WhereY();
  // The top border goes one line above the cursor, so the text is on its line. At column 5 with
  // width 10 and a label of 6, right is 22: 16 columns between the borders, 10 of them for text.
  const ShortText result = EditField(
      static_cast<std::uint16_t>(column), static_cast<std::uint16_t>(line - 1),
      static_cast<std::uint16_t>(column + 1 + width + FieldLabel.Length()), 1, ColourScheme.FieldFg,
      ColourScheme.FieldBg, FieldLabel, initial, FieldReplaceFirst, 1, 0, unit_field);
  FieldText = result;
  FieldValue = TextToReal(FieldText);
  // Limited before rounding, so a huge value gives 2000000000 instead of overflowing the integer.
  if (FieldValue > kLargestInteger) {
    FieldInteger = 2000000000;
  } else if (FieldValue < -kLargestInteger) {
    FieldInteger = -2000000000;
  } else {
    FieldInteger = RoundHalfEven(FieldValue);
  }
  MoveCursor(1, line);
  FieldReplaceFirst = 1;
  return result;
}

ShortText ReadTextLines(const ShortText& initial, std::uint8_t lines) {
  const int y0 = pc::WhereY();
  const ShortText result =
      EditField(1, static_cast<std::uint16_t>(y0), 80, lines, ColourScheme.FieldFg,
                ColourScheme.FieldBg, ShortText(), initial, 1, 0, 1, 0);
  MoveCursor(1, y0 + 1);
  return result;
}

}  // namespace talmor
