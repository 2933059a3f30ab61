/*
 * Runs a menu box and puts its surroundings in order: RunMenu trims the line count, shows the
 * pointer where needed, hands over to RunBox, then pauses and returns to the normal colours. The
 * other entry points fix the alignment or empty the help keys and end in RunMenu, so a change
 * there reaches them all.
 */
#include "menus/menu_entry_points.h"

#include <algorithm>

#include "dos/console_services.h"
#include "menus/box_engine.h"
#include "screen/mouse_layer.h"
#include "screen/screen_layer.h"
#include "screen/toolkit_state.h"
#include "text/numbers.h"

namespace talmor {

namespace {

constexpr int kMaxMenuLines = 20;
constexpr int kMaxLinesWithButtons = 18;
constexpr double kPauseSeconds = 0.17;

}  // namespace

std::int16_t RunMenu(std::uint8_t count, std::uint8_t style, std::int16_t left, std::int16_t top,
                     std::int16_t initial, std::uint8_t align) {
  int lines = std::min<int>(count, kMaxMenuLines);
  // A count of 19 stays 19 for style 0 but becomes 18 otherwise, and entry 19 then loses its
  // length below.
  if (style != 0) lines = std::min(lines, kMaxLinesWithButtons);
  if (!Menu.IsNull()) {
    for (int k = lines + 1; k < kMenuEntries; ++k) {
      MenuEntry e = ReadMenuEntry(k);
      e.length = 0;
      WriteMenuEntry(k, e);
    }
  }
  // The driver counts shows and hides, so the same condition has to guard both calls.
  const bool pointer = style != 0 || initial >= 0;
  if (pointer) ShowPointer();
  const std::int16_t result = RunBox(align, style, ColourScheme.DialogBg, ColourScheme.DialogFg,
                                     ColourScheme.HotFg, left, top, 1, 0, true, initial);
  if (pointer) HidePointer();
  // The factor is read as a number on each run: 1 waits 0.17 second, 2 waits 0.34.
  WaitSeconds(TextToReal(PauseFactorText) * kPauseSeconds);
  SetColours(ColourScheme.NormalFg, ColourScheme.NormalBg);
  return result;
}

std::int16_t RunMenuAligned(std::uint8_t count, std::uint8_t style, std::int16_t left,
                            std::int16_t top, std::int16_t initial, std::uint8_t align) {
  return RunMenu(count, style, left, top, initial, align);
}

std::int16_t RunBlockMenu(std::uint8_t count, std::uint8_t style, std::int16_t left,
                          std::int16_t top, std::int16_t initial) {
  return RunMenu(count, style, left, top, initial, 2);
}

std::int16_t RunMenuWithoutHelp(std::uint8_t count, std::uint8_t style, std::int16_t left,
                                std::int16_t top, std::int16_t initial, std::uint8_t align) {
  SetAllHelpKeys(ShortText());
  return RunMenu(count, style, left, top, initial, align);
}

std::int16_t RunBlockMenuWithoutHelp(std::uint8_t count, std::uint8_t style, std::int16_t left,
                                     std::int16_t top, std::int16_t initial) {
  SetAllHelpKeys(ShortText());
  return RunMenuWithoutHelp(count, style, left, top, initial, 2);
}

void SetAllHelpKeys(const ShortText& text) {
  const ShortText key = text.Sub(1, 80).Sub(1, kHelpKeyChars);
  HelpKeys.fill(key);
}

}  // namespace talmor
