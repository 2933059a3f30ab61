// Field entry inside a dialog: the field area in the remembered box, centred message lines,
// number fields with their label, and full-width text fields of one to four lines.
//
// A number dialog: open a box that records its frame (style + 10), SetFieldArea, ShowCentredLine
// for each message line, set FieldLabel, ReadNumberField, then test FieldAbandonCode for 0 and
// read FieldText, FieldValue or FieldInteger (fields/field_state.h).
#pragma once

#include <cstdint>

#include "base/short_text.h"

namespace talmor {

// The field area: DialogRect shrunk by margin on each side becomes the window, in the dialog's
// colours, the cursor on its second line. centring: 0 none, 1 both ways, 2 across only, 3 up and
// down only; it places field boxes and centred lines until the window is reset.
void SetFieldArea(std::uint8_t margin, std::uint8_t centring);

// Writes the text and a line end, centred as the field area says (a text wider than the dialog
// where the cursor stands); the cursor then stands at column 1 of the next line.
void ShowCentredLine(const ShortText& text);

// A one-line field of `width` characters after FieldLabel, its text on the cursor's line; fills
// FieldText, FieldValue and FieldInteger, and sets FieldReplaceFirst back to 1.
ShortText ReadNumberField(const ShortText& initial, std::uint8_t width, std::uint8_t unit_field);

// A field across the screen's width whose top border is the cursor's line, with `lines` lines of
// 78 characters (255 in all for four).
ShortText ReadTextLines(const ShortText& initial, std::uint8_t lines);

}  // namespace talmor
