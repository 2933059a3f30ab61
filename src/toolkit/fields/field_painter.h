// The drawing rules of one field box: the frame, the buttons, the text in its line parts, the
// cursor cell with its position counter, and the typing mode's word. Every write but that word
// stays inside the box (or on its button line), and the pointer is hidden while it is done.
#pragma once

#include <cstdint>

#include "base/short_text.h"
#include "fields/field_geometry.h"

namespace talmor {

class FieldPainter {
 public:
  FieldPainter(const FieldGeometry& geometry, std::uint8_t text_colour, std::uint8_t back_colour)
      : g_(geometry), text_colour_(text_colour), back_colour_(back_colour) {}

  // Frame and cleared inside, in the field's colours.
  void DrawBox() const;
  // highlight: 1 "Valider" selected, 2 "Annuler" selected, 0 neither.
  void DrawButtons(int highlight) const;
  // The label from the first text line's first cell.
  void DrawLabel() const;
  // Every line part of the text, in normal colours.
  void DrawText(const ShortText& text) const;
  // Every text cell blanked (not the label).
  void BlankText() const;
  // The cell of position p: its character, or a space past the end; inverse for the cursor
  // (after the position counter of a field of several lines).
  void DrawCell(const ShortText& text, int p, bool cursor) const;
  // A space in the cell after the text's last character, when that cell is a text cell.
  void ClearAfter(const ShortText& text) const;
  // The unit's name on the bottom border, ending at the column left of the right border.
  void DrawUnit(const ShortText& unit) const;
  // "Insert" or "Surimp" at column 69 of the screen's last line, in the field's colours like the
  // position counter (not in whatever was drawn last), the field's window opened again after.
  void DrawTypingMode(bool insert) const;

 private:
  void Write(int column, int line, const ShortText& text) const;
  void NormalColours() const;

  const FieldGeometry& g_;
  std::uint8_t text_colour_;
  std::uint8_t back_colour_;
};

}  // namespace talmor
