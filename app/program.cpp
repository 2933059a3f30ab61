/*
 * Runs a whole TALMOR session: the toolkit and its memory start before the main menu and the
 * toolkit stops after it.
 */
#include "program.h"

#include "main_menu.h"

#include "base/short_text.h"
#include "screen/toolkit_state.h"

namespace talmor {

namespace {

const ShortText kVersion = "1.0"_t;
const ShortText kName = "TALMOR"_t;

}  // namespace

int RunTalmor() {
  StartToolkit(kVersion, kName, false, true);
  StartMemory();
  RunMainMenu();
  StopToolkit();
  return 0;
}

}  // namespace talmor
