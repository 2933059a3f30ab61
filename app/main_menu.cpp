#include "main_menu.h"

#include <cstdint>
#include <initializer_list>

#include "base/short_text.h"
#include "fields_menu.h"
#include "manual/help_entry.h"
#include "menus/confirm.h"
#include "menus/menu_block.h"
#include "menus/menu_entry_points.h"
#include "screen/mouse_layer.h"
#include "screen/screen_layer.h"
#include "screen/toolkit_state.h"
#include "system_screen.h"

namespace talmor {

namespace {

// The lines of the main menu, in their order (their numbers are the menu's codes).
enum MainMenuLine : std::int16_t {
  kSystemLine = 1,
  kAboutLine = 2,
  kManualLine = 3,
  kFieldsLine = 4,
  kSpacerLine = 5,
  kQuitLine = 6,
};
constexpr std::uint8_t kMainMenuLines = 6;

// A spacer: a line of two characters 255, neither shown nor reached by the arrows.
const ShortText kSpacer = ShortText::FromBytes("\xFF\xFF");

constexpr std::uint8_t kNoButtons = 0;
constexpr std::uint8_t kYesNo = 2;
constexpr std::uint8_t kRemembered = 10;
constexpr std::int16_t kCentred = 0;
constexpr std::int16_t kPlainText = -1;
constexpr std::int16_t kYes = -1;

void DrawMainMenuScreen() {
  HidePointer();
  NewScreen(3);
  ShowPointer();
}

// The menu itself; gives the chosen line, 0 for Esc or a right click.
std::int16_t ChooseFromMainMenu(std::int16_t initial) {
  // The tilde gives one line of margin above and below the lines.
  SetMenuTexts("Menu principal~"_t,
               {"Système"_t, "Informations"_t, "Manuel"_t, "Champs"_t, kSpacer, "Quitter"_t});
  SetAllHelpKeys(ShortText());
  HelpKeys[0] = "MENU PRINCIPAL"_t;
  HelpKeys[kSystemLine] = "SYSTEME"_t;
  HelpKeys[kAboutLine] = "INFORMATIONS"_t;
  HelpKeys[kManualLine] = "MANUEL"_t;
  HelpKeys[kFieldsLine] = "CHAMPS"_t;
  HelpKeys[kQuitLine] = "QUITTER"_t;
  const std::int16_t choice = RunBlockMenu(kMainMenuLines, kNoButtons, kCentred, kCentred, initial);
  WaitMouseRelease();
  return choice;
}

// A remembered frame with plain lines in it, acknowledged on the bar of line 25.
void ShowMessageFrame(const ShortText& title, std::initializer_list<ShortText> lines) {
  SetMenuTexts(title, lines);
  RunBlockMenuWithoutHelp(static_cast<std::uint8_t>(lines.size()), kRemembered, kCentred, kCentred,
                          kPlainText);
  Confirm(true);
  WaitMouseRelease();
}

void ShowAbout() {
  ShowMessageFrame("Informations~@@"_t,
                   {"TALMOR, version 1.0"_t, ""_t, "Boîte à outils pour programmes plein écran"_t,
                    "en mode texte : 80 colonnes sur 25 lignes,"_t, "clavier et souris."_t});
}

void ShowSystem() {
  ShowSystemScreen();
  WaitMouseRelease();
}

void ShowManual() {
  HidePointer();
  ClearScreen();
  ShowPointer();
  HelpTopics();
}

bool ConfirmQuit() {
  SetMenuTexts("Quitter~@"_t, {"Voulez-vous quitter TALMOR ?"_t});
  // "Oui" (after the one line) is selected first, so that Enter confirms.
  const bool yes = RunMenuWithoutHelp(1, kYesNo, kCentred, kCentred, 2, 0) == kYes;
  WaitMouseRelease();
  return yes;
}

}  // namespace

void RunMainMenu() {
  std::int16_t initial = kSystemLine;
  for (;;) {
    DrawMainMenuScreen();
    const std::int16_t choice = ChooseFromMainMenu(initial);
    if (choice > 0) initial = choice;
    switch (choice) {
      case kSystemLine:
        ShowSystem();
        break;
      case kAboutLine:
        ShowAbout();
        break;
      case kManualLine:
        ShowManual();
        break;
      case kFieldsLine:
        RunFieldsMenu();
        break;
      case kQuitLine:
      case 0:
        if (ConfirmQuit()) return;
        break;
      default:
        break;
    }
  }
}

}  // namespace talmor
