#include "hello_menu.h"

#include <cstdint>
#include <vector>

#include "base/short_text.h"
#include "dos/text_files.h"
#include "memory/error_reporting.h"
#include "menus/confirm.h"
#include "menus/menu_block.h"
#include "menus/menu_entry_points.h"
#include "screen/mouse_layer.h"
#include "screen/screen_layer.h"
#include "screen/toolkit_state.h"
#include "text/blanks.h"
#include "text/dates.h"
#include "text/numbers.h"

namespace hello {

using namespace talmor;

namespace {

// The lines of the main menu; a line's number is the code the menu gives for it.
enum MenuLine : std::int16_t {
  kGreetingLine = 1,
  kClockLine = 2,
  kFileLine = 3,
  kQuestionLine = 4,
  kSpacerLine = 5,
  kQuitLine = 6,
};
constexpr std::uint8_t kMenuLines = 6;

// Box styles (plus kRemembered to keep the frame in DialogRect), placement and the codes of the
// buttons, as the box engine defines them.
constexpr std::uint8_t kNoButtons = 0;
constexpr std::uint8_t kYesNo = 2;
constexpr std::uint8_t kYesNoCancel = 5;
constexpr std::uint8_t kRemembered = 10;
constexpr std::uint8_t kCentredLines = 0;
constexpr std::int16_t kCentred = 0;
constexpr std::int16_t kPlainText = -1;
constexpr std::int16_t kYes = -1;
constexpr std::int16_t kNo = 0;
constexpr std::int16_t kCancel = -2;

// The file the Fichier line shows, in the current directory, and how many of its lines.
const ShortText kFileName = "BONJOUR.TXT"_t;
constexpr int kFileLinesShown = 8;

// A line of two characters 255: an empty line that the arrows step over.
const ShortText kSpacer = ShortText::FromBytes("\xFF\xFF");

// Clears the screen and draws both status lines (keys at the top, HELLO's name at the bottom),
// with the pointer out of the way while it draws.
void DrawBackground() {
  HidePointer();
  NewScreen(3);
  ShowPointer();
}

std::int16_t ChooseFromMainMenu(std::int16_t initial) {
  // The tilde after the title adds a line of margin above and below the lines.
  SetMenuTexts("HELLO~"_t, {"Bonjour"_t, "Date et heure"_t, "Fichier BONJOUR.TXT"_t, "Question"_t,
                            kSpacer, "Au revoir"_t});
  SetAllHelpKeys(ShortText());
  HelpKeys[0] = "HELLO"_t;
  HelpKeys[kGreetingLine] = "BONJOUR"_t;
  HelpKeys[kClockLine] = "DATE ET HEURE"_t;
  HelpKeys[kFileLine] = "FICHIER"_t;
  HelpKeys[kQuestionLine] = "QUESTION"_t;
  HelpKeys[kQuitLine] = "AU REVOIR"_t;
  const std::int16_t choice = RunBlockMenu(kMenuLines, kNoButtons, kCentred, kCentred, initial);
  WaitMouseRelease();
  return choice;
}

// Plain lines in a frame in the middle of a fresh screen, acknowledged on the button bar of line
// 25. The two at signs after the title widen the frame by a column on each side.
void ShowMessage(const ShortText& title, const std::vector<ShortText>& lines) {
  DrawBackground();
  SetMenuTexts(title + "~@@"_t, lines);
  RunBlockMenuWithoutHelp(static_cast<std::uint8_t>(lines.size()), kRemembered, kCentred, kCentred,
                          kPlainText);
  Confirm(true);
  WaitMouseRelease();
}

void ShowGreeting() {
  ShowMessage("Bonjour"_t, {"Bonjour tout le monde !"_t, ""_t,
                            "Ce programme est écrit avec la boîte à outils TALMOR :"_t,
                            "un menu, des cadres, la barre de boutons."_t});
}

void ShowClock() {
  ShowMessage("Date et heure"_t,
              {"Nous sommes le "_t + DateText() + "."_t, "Il est "_t + TimeText() + "."_t});
}

// Reads the first lines of the file. A file that cannot be read is reported on line 1 (in the
// error colours, until a key or a click) and nothing else is shown.
void ShowFile() {
  TextFile file;
  OpenTextForReading(file, kFileName);
  if (CheckIOResult(TextDisplay ? 1 : 0) != 0) {
    WaitMouseRelease();
    return;
  }
  std::vector<ShortText> lines;
  int count = 0;
  while (!AtEndOfText(file)) {
    const ShortText line = ReadTextLine(file);
    if (TakeIoResult() != 0) break;
    if (count < kFileLinesShown) lines.push_back(line.Sub(1, 60));
    ++count;
  }
  CloseTextFile(file);
  TakeIoResult();
  lines.push_back(""_t);
  lines.push_back(TrimLeft(NumberToText(count, 0, 0)) + (count == 1 ? " ligne"_t : " lignes"_t));
  ShowMessage(kFileName, lines);
}

void AskQuestion() {
  // The line's first character is its hot letter, as in any box: it must not be A, which is
  // also what Esc stands for in a box with "Annuler".
  SetMenuTexts("Question~@"_t, {"Le mode texte vous plaît-il ?"_t});
  // The initial selection 2 is the first button after the one line: "Oui".
  const std::int16_t answer =
      RunMenuWithoutHelp(1, kYesNoCancel, kCentred, kCentred, 2, kCentredLines);
  WaitMouseRelease();
  ShortText said = "Vous n'avez pas répondu."_t;
  if (answer == kYes) said = "Vous avez répondu oui."_t;
  if (answer == kNo) said = "Vous avez répondu non."_t;
  if (answer == kCancel) said = "Vous avez annulé."_t;
  ShowMessage("Réponse"_t, {said});
}

bool ConfirmQuit() {
  SetMenuTexts("Au revoir~@"_t, {"Voulez-vous quitter HELLO ?"_t});
  const bool yes = RunMenuWithoutHelp(1, kYesNo, kCentred, kCentred, 2, kCentredLines) == kYes;
  WaitMouseRelease();
  return yes;
}

void RunMainMenu() {
  std::int16_t initial = kGreetingLine;
  for (;;) {
    DrawBackground();
    const std::int16_t choice = ChooseFromMainMenu(initial);
    if (choice > 0) initial = choice;  // the menu comes back on the line last chosen
    switch (choice) {
      case kGreetingLine:
        ShowGreeting();
        break;
      case kClockLine:
        ShowClock();
        break;
      case kFileLine:
        ShowFile();
        break;
      case kQuestionLine:
        AskQuestion();
        break;
      case kQuitLine:
      case 0:  // Esc or a right click
        if (ConfirmQuit()) return;
        break;
      default:
        break;
    }
  }
}

}  // namespace

int RunHelloMenu() {
  StartToolkit("1.0"_t, "HELLO"_t, /*no_mouse=*/false, /*check_manual=*/false);
  StartMemory();
  RunMainMenu();
  StopToolkit();
  return 0;
}

}  // namespace hello
