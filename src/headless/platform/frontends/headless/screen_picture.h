// The text screen as the VGA shows it on a monitor: 80 x 25 cells of 9 x 16 pixels (720 x 400),
// the glyphs of the character generator, the 16 colours of the palette.
//
// Cells are 9 pixels wide: the ninth column repeats the eighth for the line-drawing characters
// C0h..DFh, so that horizontal lines join, and is background for every other character. Bit 7 of
// an attribute is taken as the bright background (the adapter with blinking turned off) rather
// than as blinking: a picture cannot blink, and TALMOR's screens use it for bright backgrounds.
// A monochrome adapter shows its attributes in one colour of phosphor: black (nothing shown),
// normal, bright (bit 3), reverse (70h) and underline (foreground 1).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/frontends/headless/captured_screen.h"
#include "platform/frontends/headless/psf_font.h"

namespace talmor::headless {

inline constexpr int kCellWidth = 9;
inline constexpr int kCellHeight = 16;
inline constexpr int kPictureWidth = kCellWidth * pc::kScreenColumns;  // 720
inline constexpr int kPictureHeight = kCellHeight * pc::kScreenRows;   // 400

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The VGA's 16 text colours, by PC colour number.
inline constexpr std::array<Rgb, 16> kVgaPalette = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

enum class Phosphor { kGreen, kAmber, kWhite };

// The normal and the bright colour of a monochrome monitor.
struct PhosphorColours {
  Rgb normal, bright;
};
PhosphorColours ColoursOf(Phosphor phosphor);

// The scan line a monochrome adapter underlines (the VGA's mode 7 setting).
inline constexpr int kUnderlineRow = 13;

struct PictureStyle {
  bool monochrome = false;
  Phosphor phosphor = Phosphor::kGreen;
};

// Pixels row by row from the top left, three bytes (red, green, blue) each.
struct Picture {
  int width = kPictureWidth;
  int height = kPictureHeight;
  std::vector<std::uint8_t> rgb;
  Rgb At(int x, int y) const;
};

Picture DrawScreen(const CapturedScreen& screen, const Cp437Font& font, const PictureStyle& style);

}  // namespace talmor::headless
