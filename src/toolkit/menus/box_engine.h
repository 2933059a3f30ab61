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

// Parameters:
//   align    0 each line centred, 1 flush left, 2 lines left-aligned as one centred block
//   style    button row: 0 none, 1 Valider+Annuler, 2 Oui+Non, 3 Valider, 4 Annuler,
//            5 Oui+Non+Annuler; add 10 to record the frame in DialogRect
//   left/top < 1 centre on that axis; > 100 position relative to DialogRect
//   keep     false: the screen under the box is saved and restored on return
//   initial  line highlighted at start; negative turns lines into plain text (a style 0 box is
//            then drawn and left at once)
//
// Result (also stored in LastChoice): the chosen line (minus 2 when initial < 0); -1 for
// Valider/Oui/F10; 0 for Annuler in styles 1 and 4, for Non, for Esc, and for Enter with no
// line highlighted; -2 for the third button of style 5.
std::int16_t RunBox(std::uint8_t align, std::uint8_t style, std::uint8_t bg, std::uint8_t fg,
                    std::uint8_t hot_fg, std::int16_t left, std::int16_t top, std::uint8_t h_margin,
                    std::uint8_t v_margin, bool keep, std::int16_t initial);

}  // namespace talmor
