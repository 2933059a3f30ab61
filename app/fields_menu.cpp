/*
 * Lets the user try three input fields from a menu: a length in a chosen unit, a text of four
 * lines and a marking field. Each dialog draws a fresh screen, reads its field, resets the window
 * and then shows the result, or the abandon code, in a box. The toolkit's state is global: the
 * number dialog sets the unit and label before reading, and FieldAbandonCode must be tested before
 * a result is used.
 */
#include "fields_menu.h"

#include <cstdint>
#include <initializer_list>

#include "base/short_text.h"
#include "fields/field_editor.h"
#include "fields/field_entry.h"
#include "fields/field_state.h"
#include "menus/confirm.h"
#include "menus/menu_block.h"
#include "menus/menu_entry_points.h"
#include "platform/pc/console.h"
#include "screen/mouse_layer.h"
#include "screen/screen_layer.h"
#include "screen/toolkit_state.h"
#include "text/blanks.h"
#include "text/numbers.h"
#include "text/units.h"

namespace talmor {

namespace {

// These numbers are both the codes the menu returns and the indexes into HelpKeys, so they must
// follow the order of the texts in RunFieldsMenu.
enum FieldsMenuLine : std::int16_t { kNumberLine = 1, kTextLine = 2, kMarkingLine = 3 };

constexpr std::uint8_t kNoButtons = 0;
constexpr std::uint8_t kRemembered = 10;
constexpr std::int16_t kCentred = 0;
constexpr std::int16_t kPlainText = -1;
// Four lines of 64 hold 256 characters, enough for the longest text of 255.
constexpr int kShownChars = 64;  // of a long text, per line of the result box

void FreshScreen() {
  HidePointer();
  NewScreen(3);
  ShowPointer();
}

// The number of lines passed sets the size of the box. Waiting for the mouse button before and
// after keeps a click still held from one step from acting on the next.
void ShowResult(const ShortText& title, std::initializer_list<ShortText> lines) {
  ShowPointer();
  WaitMouseRelease();
  SetMenuTexts(title, lines);
  RunBlockMenuWithoutHelp(static_cast<std::uint8_t>(lines.size()), kRemembered, kCentred, kCentred,
                          kPlainText);
  Confirm(true);
  WaitMouseRelease();
}

ShortText Quoted(const ShortText& text) {
  return "'"_t + text + "'"_t;
}

ShortText AbandonLine() {
  return "Abandon, code "_t + NumberToTrimmedText(FieldAbandonCode, 0, 0);
}

// The unit of the number, chosen among the five; false when the menu is left.
bool ChooseUnit() {
  const ShortText units[] = {"trace"_t, "cm"_t, "inch"_t, "pica"_t, "douze"_t};
  SetMenuTexts("Unité~"_t, {units[0], units[1], units[2], units[3], units[4]});
  SetAllHelpKeys("NOMBRE"_t);
  const std::int16_t choice = RunBlockMenu(5, kNoButtons, kCentred, kCentred, 1);
  WaitMouseRelease();
  // Keeps the index below within the five units, and leaves UnitName untouched when no line was
  // chosen. Choice 3 gives units[2], "inch".
  if (choice < 1 || choice > 5) return false;
  UnitName = units[choice - 1];
  return true;
}

void NumberDialog() {
  if (!ChooseUnit()) return;
  FreshScreen();
  // Room for two message lines, a blank one, the field's box and its buttons.
  const ShortText blank = " "_t;
  SetMenuTexts("Nombre~@"_t, {Spaces(44), blank, blank, blank, blank, blank, blank, blank});
  RunBlockMenuWithoutHelp(8, kRemembered, kCentred, kCentred, kPlainText);
  SetFieldArea(1, 2);
  ShowCentredLine("Tapez une longueur"_t);
  ShowCentredLine("(en "_t + UnitName + ", gardée en unités de base)"_t);
  pc::WriteLineEnd();
  pc::GotoXY(8, pc::WhereY());
  FieldLabel = "Longueur : "_t;
  ReadNumberField(""_t, 8, 1);
  ResetWindow();
  // UnitName is global, so the chosen unit is copied for the result box and the global goes back
  // to "trace" before the abandon test, on both ways out.
  const ShortText unit = UnitName;
  UnitName = "trace"_t;
  if (FieldAbandonCode != 0) {
    ShowResult("Nombre~@"_t, {AbandonLine()});
    return;
  }
  ShowResult("Nombre~@"_t, {"Unité : "_t + unit, "FieldText : "_t + Quoted(FieldText),
                            "FieldValue : "_t + NumberToTrimmedText(FieldValue, 0, 3),
                            "FieldInteger : "_t + NumberToTrimmedText(FieldInteger, 0, 0)});
}

void TextDialog() {
  FreshScreen();
  pc::GotoXY(1, 4);
  CentreOnLine(80, "Un texte de quatre lignes (255 caractères au plus)"_t);
  pc::GotoXY(1, 6);
  const ShortText text = ReadTextLines(""_t, 4);
  ResetWindow();
  if (FieldAbandonCode != 0) {
    ShowResult("Texte~@"_t, {AbandonLine()});
    return;
  }
  // The pieces start at characters 1, 65, 129 and 193, counted from 1; a full text of 255 fills
  // three lines of 64 and one of 63.
  ShowResult("Texte~@"_t, {NumberToTrimmedText(text.Length(), 0, 0) + " caractères :"_t,
                           Quoted(text.Sub(1, kShownChars)), text.Sub(kShownChars + 1, kShownChars),
                           text.Sub(2 * kShownChars + 1, kShownChars),
                           text.Sub(3 * kShownChars + 1, kShownChars)});
}

// Unlike the number dialog, which reads FieldText, this one shows the text that EditField returns.
void MarkingDialog() {
  FreshScreen();
  pc::GotoXY(1, 8);
  CentreOnLine(80, "Le bouton droit marque une case, Enter valide"_t);
  // Twenty columns and an odd difference: the box grows by one, the label is a space, and 40
  // cells remain.
  const ShortText text = EditField(20, 10, 61, 1, ColourScheme.FieldFg, ColourScheme.FieldBg,
                                   ShortText(), Spaces(40), 2, 0, 0, 0);
  ResetWindow();
  if (FieldAbandonCode != 0) {
    ShowResult("Marquage~@"_t, {AbandonLine()});
    return;
  }
  ShowResult("Marquage~@"_t, {Quoted(text)});
}

}  // namespace

void RunFieldsMenu() {
  SetMenuTexts("Champs~"_t, {"Nombre"_t, "Texte"_t, "Marquage"_t});
  // Clears the keys left by an earlier menu, so it must come before the separate assignments,
  // which it would otherwise wipe out.
  SetAllHelpKeys(ShortText());
  HelpKeys[0] = "CHAMPS"_t;
  HelpKeys[kNumberLine] = "NOMBRE"_t;
  HelpKeys[kTextLine] = "TEXTE"_t;
  HelpKeys[kMarkingLine] = "MARQUAGE"_t;
  const std::int16_t choice = RunBlockMenu(3, kNoButtons, kCentred, kCentred, 1);
  WaitMouseRelease();
  switch (choice) {
    case kNumberLine:
      NumberDialog();
      break;
    case kTextLine:
      TextDialog();
      break;
    case kMarkingLine:
      MarkingDialog();
      break;
    // Leaving the menu without a choice opens no dialog and returns to the caller.
    default:
      break;
  }
}

}  // namespace talmor
