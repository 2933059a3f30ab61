/*
 * Keeps port values, drawing settings and drawn texts in the machine's state and hands them back
 * on request; only the adapter number comes from the configuration.
 */
#include "platform/pc/graphics.h"

#include <map>

#include "platform/pc/graphics_state.h"
#include "platform/pc/machine.h"
#include "platform/pc/machine_state.h"

namespace talmor::pc {

namespace {

GraphicsState& State() {
  return Machine().graphics;
}

}  // namespace

int DetectAdapter() {
  return Config().adapter;
}

void PortWrite(std::uint16_t port, std::uint8_t value) {
  State().ports[port] = value;
}

std::optional<std::uint8_t> LastPortWrite(std::uint16_t port) {
  GraphicsState& graphics = State();
  const auto it = graphics.ports.find(port);
  // Nothing is returned for a port not yet written, which tells it apart from one last written
  // with 0.
  if (it == graphics.ports.end()) return std::nullopt;
  return it->second;
}

void SetDrawColour(int colour) {
  State().colour = colour;
}
int DrawColour() {
  return State().colour;
}

void SetLineStyle(LineStyle line_style) {
  State().line_style = line_style;
}
LineStyle CurrentLineStyle() {
  return State().line_style;
}

void SetGraphicsPosition(int x, int y) {
  GraphicsState& graphics = State();
  graphics.x = x;
  graphics.y = y;
}
int GraphicsX() {
  return State().x;
}
int GraphicsY() {
  return State().y;
}

void OutTextXY(int x, int y, std::string_view cp437_text) {
  GraphicsState& graphics = State();
  // The current colour and a copy of the bytes are stored, so a later SetDrawColour or a reused
  // caller buffer leaves this entry unchanged.
  graphics.texts.push_back({x, y, graphics.colour, std::string(cp437_text)});
}

const std::vector<DrawnText>& DrawnTexts() {
  return State().texts;
}

}  // namespace talmor::pc
