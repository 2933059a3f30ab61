/*
 * Draws a captured text screen into an RGB buffer, cell by cell. The attribute is first turned
 * into two colours and an underline flag, by palette or by phosphor; each glyph row is then
 * widened to nine bits and written out as pixels. The buffer gets its full size first, because the
 * cells write straight into it.
 */
#include "platform/frontends/headless/screen_picture.h"

namespace talmor::headless {

namespace {

constexpr int kLineDrawingFirst = 0xC0;
constexpr int kLineDrawingLast = 0xDF;

struct CellLook {
  Rgb foreground, background;
  bool underline = false;
};

// Attribute 1Eh gives colour 14 on colour 1: the low four bits choose the foreground, the high
// four the background.
CellLook ColourLook(std::uint8_t attribute) {
  return {kVgaPalette[attribute & 0x0F], kVgaPalette[attribute >> 4], false};
}

CellLook MonochromeLook(std::uint8_t attribute, Phosphor phosphor) {
  const PhosphorColours colours = ColoursOf(phosphor);
  const Rgb black{};
  const Rgb lit = (attribute & 0x08) ? colours.bright : colours.normal;
  // Bits 3 and 7 are masked out, so 08h, 80h and 88h show nothing either.
  if ((attribute & 0x77) == 0x00) return {black, black, false};
  if ((attribute & 0x77) == 0x70) {
    return {(attribute & 0x08) ? colours.normal : black,
            (attribute & 0x80) ? colours.bright : colours.normal, false};
  }
  // What remains is lit on black: 01h normal and underlined, 09h bright and underlined.
  return {lit, black, (attribute & 0x07) == 0x01};
}

}  // namespace

PhosphorColours ColoursOf(Phosphor phosphor) {
  switch (phosphor) {
    case Phosphor::kAmber:
      return {{0xC8, 0x80, 0x00}, {0xFF, 0xC0, 0x30}};
    case Phosphor::kWhite:
      return {{0xAA, 0xAA, 0xAA}, {0xFF, 0xFF, 0xFF}};
    case Phosphor::kGreen:
      break;
  }
  return {{0x00, 0xAA, 0x00}, {0x55, 0xFF, 0x55}};
}

// Coordinates count from 0 and are not checked against the picture's size.
Rgb Picture::At(int x, int y) const {
  const std::size_t at = (static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)) * 3;
  return {rgb[at], rgb[at + 1], rgb[at + 2]};
}

Picture DrawScreen(const CapturedScreen& screen, const Cp437Font& font, const PictureStyle& style) {
  Picture picture;
  picture.rgb.resize(static_cast<std::size_t>(picture.width) * picture.height * 3);
  for (int row = 1; row <= pc::kScreenRows; ++row) {
    for (int column = 1; column <= pc::kScreenColumns; ++column) {
      const std::uint8_t code = screen.Char(row, column);
      const std::uint8_t attribute = screen.Attr(row, column);
      const CellLook look =
          style.monochrome ? MonochromeLook(attribute, style.phosphor) : ColourLook(attribute);
      const bool ninth_repeats = code >= kLineDrawingFirst && code <= kLineDrawingLast;
      for (int line = 0; line < kCellHeight; ++line) {
        // The eight glyph pixels move to bits 8 to 1, leaving bit 0 for the ninth column as
        // background.
        auto bits = static_cast<std::uint16_t>(font.rows[code][line] << 1);
        // Bit 1 holds the eighth pixel: a row of FFh becomes 1FEh, then 1FFh.
        if (ninth_repeats) bits |= (bits >> 1) & 1;
        // Set last, so that the line spans all nine pixels and replaces the glyph's own row.
        if (look.underline && line == kUnderlineRow) bits = 0x1FF;
        const int y = (row - 1) * kCellHeight + line;
        std::uint8_t* out =
            picture.rgb.data() + (static_cast<std::size_t>(y) * picture.width +
                                  static_cast<std::size_t>((column - 1) * kCellWidth)) *
                                     3;
        for (int x = 0; x < kCellWidth; ++x) {
          const Rgb& colour = (bits & (0x100 >> x)) ? look.foreground : look.background;
          *out++ = colour.r;
          *out++ = colour.g;
          *out++ = colour.b;
        }
      }
    }
  }
  return picture;
}

}  // namespace talmor::headless
