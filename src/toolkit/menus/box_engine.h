// The box engine: draws every menu and message box from the application's Menu block and runs
// its dialogue with the keyboard and the mouse.
//
// The box is sized and placed from its content (box_geometry.h), drawn with its frame, title,
// lines (hot letter in hotFg) and buttons, and the pointer is confined to it. The pointer over a
// line or button selects it, Down and Up move among the lines (wrapping, stepping over spacer
// lines), a hot letter chooses at once, Enter or a left click chooses the selection, Esc or a
// right click cancels, F10 validates; F1 opens the manual at the selected entry's help key and
// Ctrl-F1 the list of topics, the screen kept around them.
#pragma once

#include <cstdint>

namespace talmor {

// align: 0 centred lines, 1 at the left, 2 as a block. style: 0 no buttons, 1 Valider/Annuler,
// 2 Oui/Non, 3 Valider, 4 Annuler, 5 Oui/Non/Annuler; plus 10 to remember the rectangle in
// DialogRect. left, top: below 1 centres, above 100 places inside DialogRect. keep false saves
// the screen under the box and gives it back on return. initial: the selection shown first; a
// negative one makes the lines plain text (a box of style 0 is then only drawn).
//
// Gives, and leaves in LastChoice: a line number (lowered by 2 with a negative initial), -1 for
// Valider, Oui or F10, 0 for Annuler (styles 1 and 4), Non, Esc or Enter with nothing
// selected, -2 for Annuler of the three-button box.
std::int16_t RunBox(std::uint8_t align, std::uint8_t style, std::uint8_t bg, std::uint8_t fg,
                    std::uint8_t hotFg, std::int16_t left, std::int16_t top, std::uint8_t hMargin,
                    std::uint8_t vMargin, bool keep, std::int16_t initial);

}  // namespace talmor
