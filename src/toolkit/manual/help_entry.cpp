#include "manual/help_entry.h"

#include "dos/console_services.h"
#include "platform/pc/console.h"
#include "screen/mouse_layer.h"
#include "screen/screen_layer.h"

namespace talmor {

namespace {

// The notice, then a wait for a key or a click (and the button's release, so that the caller
// does not take the click for its own).
void ShowNotice(const ShortText& text) {
  HidePointer();
  ClearScreen();
  SetColours(ColourScheme.DialogFg, ColourScheme.DialogBg);
  CentreOnMiddleLine(80, text.Sub(1, 80));
  pc::GotoXY(1, 14);
  CentreOnLine(80, "Une touche pour revenir"_t);
  SetColours(ColourScheme.NormalFg, ColourScheme.NormalBg);
  ShowPointer();
  while (PollKey() == 0 && MouseButtons() == 0) {
  }
  WaitMouseRelease();
}

}  // namespace

void ShowHelpTopic(const ShortText& key) {
  ShowNotice("Aide : "_t + key.Sub(1, 80));
}

void HelpTopics() {
  ShowNotice("Rubriques d'aide"_t);
}

}  // namespace talmor
