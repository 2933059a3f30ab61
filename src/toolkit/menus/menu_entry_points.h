// The ordinary ways to run a box: in the dialog colours, one column of margin on each side, the
// box left on the screen after return (the application draws its next screen over it), and a
// short pause scaled by PauseFactorText so that a click does not reach what comes next.
//
// count is the number of lines the application wrote into Menu (at most 20, at most 18 with
// buttons); the lengths of the entries after them are set to 0. Styles, placement, initial
// selection and results are those of RunBox (box_engine.h).
#pragma once

#include <cstdint>

#include "base/short_text.h"

namespace talmor {

std::int16_t RunMenu(std::uint8_t count, std::uint8_t style, std::int16_t left, std::int16_t top,
                     std::int16_t initial, std::uint8_t align);
std::int16_t RunMenuAligned(std::uint8_t count, std::uint8_t style, std::int16_t left,
                            std::int16_t top, std::int16_t initial, std::uint8_t align);
// Lines aligned as a block.
std::int16_t RunBlockMenu(std::uint8_t count, std::uint8_t style, std::int16_t left,
                          std::int16_t top, std::int16_t initial);
// With every help key emptied first.
std::int16_t RunMenuWithoutHelp(std::uint8_t count, std::uint8_t style, std::int16_t left,
                                std::int16_t top, std::int16_t initial, std::uint8_t align);
std::int16_t RunBlockMenuWithoutHelp(std::uint8_t count, std::uint8_t style, std::int16_t left,
                                     std::int16_t top, std::int16_t initial);

// Every help key receives the first 75 characters of the text.
void SetAllHelpKeys(const ShortText& text);

}  // namespace talmor
