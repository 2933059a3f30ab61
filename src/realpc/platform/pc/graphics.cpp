// The adapter detection and the ports of the real PC, and the graphics library's state for
// messages on a graphics screen. The program stays in text mode, so drawn texts are not drawn.
//
// Detection, most capable first: the VGA BIOS's display combination (int 10h AX=1A00h), then the
// EGA BIOS's information (int 10h AH=12h BL=10h), then the video mode: mode 7 is a monochrome
// adapter, a Hercules card when the vertical retrace bit of port 3BAh changes, else the
// monochrome display adapter (reported as the EGA mono number: its text screen is at B000h
// too); any other mode is a CGA.
#include "platform/pc/graphics.h"

#include "platform/pc/machine_config.h"
#include "platform/pc/real_mode.h"

namespace talmor::pc {

namespace {

constexpr std::uint16_t kBiosData = 0x0040;
constexpr std::uint16_t kVideoModeOffset = 0x49;
constexpr std::uint16_t kHerculesStatusPort = 0x03BA;

int FromDisplayCode(std::uint8_t code) {
  switch (code) {
    case 0x01:
      return kAdapterEgaMono;  // MDA
    case 0x02:
      return kAdapterCga;
    case 0x04:
      return kAdapterEga;
    case 0x05:
      return kAdapterEgaMono;
    case 0x07:
      return kAdapterEgaMono;  // VGA with a monochrome display
    case 0x0A:
    case 0x0B:
    case 0x0C:
      return kAdapterMcga;
    default:
      return kAdapterVga;
  }
}

bool HerculesRetraceChanges() {
  const std::uint8_t first = real::InByte(kHerculesStatusPort) & 0x80;
  for (int i = 0; i < 0x8000; ++i)
    if ((real::InByte(kHerculesStatusPort) & 0x80) != first) return true;
  return false;
}

struct DrawState {
  int colour = 0;
  LineStyle line_style;
  int x = 0;
  int y = 0;
};
DrawState g_draw;

}  // namespace

int DetectAdapter() {
  Registers vga;
  vga.ax = 0x1A00;
  real::RawInterrupt(0x10, vga);
  if (vga.al() == 0x1A) return FromDisplayCode(vga.bl());

  Registers ega;
  ega.set_ah(0x12);
  ega.bx = 0xFF10;
  real::RawInterrupt(0x10, ega);
  if (ega.bl() != 0x10) {
    if (ega.bh() == 1) return kAdapterEgaMono;
    return ega.bl() == 0 ? kAdapterEga64 : kAdapterEga;
  }

  if (real::FarReadByte(kBiosData, kVideoModeOffset) == 7)
    return HerculesRetraceChanges() ? kAdapterHercules : kAdapterEgaMono;
  return kAdapterCga;
}

void PortWrite(std::uint16_t port, std::uint8_t value) {
  real::OutByte(port, value);
}

void SetDrawColour(int colour) {
  g_draw.colour = colour;
}

int DrawColour() {
  return g_draw.colour;
}

void SetLineStyle(LineStyle line_style) {
  g_draw.line_style = line_style;
}

LineStyle CurrentLineStyle() {
  return g_draw.line_style;
}

void SetGraphicsPosition(int x, int y) {
  g_draw.x = x;
  g_draw.y = y;
}

int GraphicsX() {
  return g_draw.x;
}

int GraphicsY() {
  return g_draw.y;
}

void OutTextXY(int, int, std::string_view) {}

}  // namespace talmor::pc
