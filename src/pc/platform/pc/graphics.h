// The graphics library and the adapter's I/O ports, as far as programs of this machine use
// them: detection of the adapter, writes to configuration ports (the Hercules card's 3BFh),
// and, for messages on a graphics screen, the drawing colour, the line style, text drawn at a
// pixel position and the current position. Drawn texts are recorded, not rasterised.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talmor::pc {

// The adapter number of the configuration (see Adapter in machine_config.h).
int DetectAdapter();

// Port output. The machine keeps the last value written to each port.
inline constexpr std::uint16_t kHerculesConfigPort = 0x03BF;
void PortWrite(std::uint16_t port, std::uint8_t value);
std::optional<std::uint8_t> LastPortWrite(std::uint16_t port);

// Drawing colour (0 at start).
void SetDrawColour(int colour);
int DrawColour();

inline constexpr int kSolidLine = 0;
inline constexpr int kNormalWidth = 1;
inline constexpr int kThickWidth = 3;
struct LineStyle {
  int style = kSolidLine;
  std::uint16_t pattern = 0xFFFF;  // used by the user-defined style
  int thickness = kNormalWidth;
  friend bool operator==(const LineStyle&, const LineStyle&) = default;
};
void SetLineStyle(LineStyle line_style);
LineStyle CurrentLineStyle();

// The current graphics position (0, 0 at start). Drawing text does not move it.
void SetGraphicsPosition(int x, int y);
int GraphicsX();
int GraphicsY();

// A text of CP437 bytes drawn with its top left corner at pixel (x, y) in the current colour.
struct DrawnText {
  int x = 0;
  int y = 0;
  int colour = 0;
  std::string text;  // CP437 bytes
  friend bool operator==(const DrawnText&, const DrawnText&) = default;
};
void OutTextXY(int x, int y, std::string_view cp437_text);
// Everything drawn since boot, oldest first.
const std::vector<DrawnText>& DrawnTexts();

}  // namespace talmor::pc
