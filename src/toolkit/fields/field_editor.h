// The field editor: a framed box of one to four text lines over one text of at most 255
// characters, with a label in front, "Valider" and "Annuler" under it, insert and overwrite
// typing, the cursor moved by keys and the mouse, the work file, unit conversion and marking.
//
// The screen is kept in ScreenSaveBuffer for the call and given back on leaving; the pointer is
// confined to the box meanwhile and left hidden with the whole screen as its range.
#pragma once

#include <cstdint>

#include "base/short_text.h"

namespace talmor {

// entry_mode: 0 normal, 1 the first key replaces the text, 2 marking mode (the right button
// marks a cell with '*'). auto_validate 1: the field validates itself once as many characters
// were typed as it holds. insert_mode: 1 insert, 0 overwrite. unit_field 1: the text is a length
// in base units, shown and typed in UnitName.
//
// Gives the text when validated, the empty text when abandoned (FieldAbandonCode 27 or 68). A
// request it cannot show (lines outside 1..4, fewer than two columns between the borders after
// the clamps, text lines outside the window) draws nothing and is abandoned with 27.
ShortText EditField(std::uint16_t left, std::uint16_t top, std::uint16_t right, std::uint16_t lines,
                    std::uint8_t text_colour, std::uint8_t back_colour, const ShortText& label,
                    const ShortText& initial, std::uint16_t entry_mode, std::uint16_t auto_validate,
                    std::uint16_t insert_mode, std::uint16_t unit_field);

}  // namespace talmor
