#include "platform/pc/graphics.h"

#include <map>

#include "platform/pc/machine.h"
#include "platform/pc/services.h"

namespace talmor::pc {

namespace {

struct GraphicsState {
  std::map<std::uint16_t, std::uint8_t> ports;
  int colour = 0;
  LineStyle line_style;
  int x = 0;
  int y = 0;
  std::vector<DrawnText> texts;
};

GraphicsState g_graphics;

}  // namespace

void ResetGraphics(const MachineConfig&) {
  g_graphics = GraphicsState{};
}

int DetectAdapter() {
  return Config().adapter;
}

void PortWrite(std::uint16_t port, std::uint8_t value) {
  g_graphics.ports[port] = value;
}

std::optional<std::uint8_t> LastPortWrite(std::uint16_t port) {
  const auto it = g_graphics.ports.find(port);
  if (it == g_graphics.ports.end()) return std::nullopt;
  return it->second;
}

void SetDrawColour(int colour) {
  g_graphics.colour = colour;
}
int DrawColour() {
  return g_graphics.colour;
}

void SetLineStyle(LineStyle line_style) {
  g_graphics.line_style = line_style;
}
LineStyle CurrentLineStyle() {
  return g_graphics.line_style;
}

void SetGraphicsPosition(int x, int y) {
  g_graphics.x = x;
  g_graphics.y = y;
}
int GraphicsX() {
  return g_graphics.x;
}
int GraphicsY() {
  return g_graphics.y;
}

void OutTextXY(int x, int y, std::string_view cp437_text) {
  g_graphics.texts.push_back({x, y, g_graphics.colour, std::string(cp437_text)});
}

const std::vector<DrawnText>& DrawnTexts() {
  return g_graphics.texts;
}

}  // namespace talmor::pc
