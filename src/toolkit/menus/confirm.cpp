/*
 * Wraps the button bar so that the caller's cursor, read before any window opens, is set again
 * only after the last one has opened.
 */
#include "menus/confirm.h"

#include "menus/button_bar.h"
#include "platform/pc/console.h"
#include "screen/screen_image.h"
#include "screen/screen_layer.h"

namespace talmor {

std::uint8_t Confirm(bool single) {
  const int column = pc::WhereX();
  const int line = pc::WhereY();
  WriteBottomMessage(ShortText());
  FullWindow();
  const std::uint8_t result = RunButtonBar(single) == 1 ? 1 : 0;
  RestoreWindow();
  pc::GotoXY(column, line);
  return result;
}

}  // namespace talmor
