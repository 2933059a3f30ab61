// How each of the 256 code page 437 characters is written to a terminal: its Unicode glyph in
// UTF-8, or, when the locale is not UTF-8, a line-drawing character of the terminal's alternate
// set where one fits and a readable ASCII stand-in for the rest.
#pragma once

#include <cstdint>
#include <string_view>

namespace talmor::terminal {

// The UTF-8 bytes of the glyph (code 0 is a space, 1..31 and 127 their pictures).
std::string_view GlyphUtf8(std::uint8_t code);

// The ASCII stand-in (always printable).
char GlyphAscii(std::uint8_t code);

// The VT100 alternate-set letter that draws the glyph ('q' horizontal line, 'x' vertical,
// 'l' top-left corner ...), or 0 when none fits.
char GlyphAlternate(std::uint8_t code);

}  // namespace talmor::terminal
