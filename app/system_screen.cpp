/*
 * Draws one full screen of label and value pairs, then hands control to a button bar. Fixed rows
 * carry the paths, versions and disk space, read afresh on each call or taken from shared start-up
 * variables. The substituted drives come last because their number varies, and they stop at a set
 * row.
 */
#include "system_screen.h"

#include "dos/console_services.h"
#include "dos/disks.h"
#include "dos/path_names.h"
#include "dos/paths.h"
#include "dos/program_paths.h"
#include "dos/system_inspection.h"
#include "menus/button_bar.h"
#include "screen/mouse_layer.h"
#include "screen/screen_layer.h"
#include "text/numbers.h"

namespace talmor {

namespace {

constexpr int kLabelColumn = 3;
constexpr int kValueColumn = 33;
// Columns 33 to 79, so a full-width value of 47 characters leaves column 80 free.
constexpr int kValueWidth = 80 - kValueColumn;
constexpr int kLastListLine = 23;

ShortText DriveText(char letter) {
  return ShortText::Of(static_cast<std::uint8_t>(letter)) + ":"_t;
}

// "1 234 567 octets"; "inconnu" for a drive that does not answer.
ShortText BytesText(std::int32_t bytes) {
  // A negative size is the sign of failure; zero is still shown as a number.
  if (bytes < 0) return "inconnu"_t;
  const ShortText digits = NumberToTrimmedText(bytes, 0, 0);
  ShortText grouped;
  for (int i = 1; i <= digits.Length(); ++i) {
    grouped += digits.AtPosition(i);
    const int left = digits.Length() - i;
    // A space goes in when the digits left are a multiple of three: 1234567 breaks after the 1
    // (six left) and the 4 (three left).
    if (left > 0 && left % 3 == 0) grouped += " "_t;
  }
  return grouped + " octets"_t;
}

void ShowLine(int line, const ShortText& label, const ShortText& value) {
  SetColours(ColourScheme.NormalFg, ColourScheme.NormalBg);
  WriteAt(line, kLabelColumn, label);
  // The colon takes columns 31 and 32, so a label longer than 28 characters would be partly
  // overwritten.
  WriteAt(line, kValueColumn - 2, ": "_t);
  SetColours(ColourScheme.HotFg, ColourScheme.NormalBg);
  WriteAt(line, kValueColumn, ShortenPathForDisplay(value, kValueWidth));
}

void ShowSubstitutedDrives(int line) {
  ShowLine(line, "Lecteurs substitués"_t, ShortText());
  bool any = false;
  // The first drive found shares the label's row. Starting from row 18, at most six fit; further
  // ones are left out silently.
  for (int drive = 1; drive <= 26 && line <= kLastListLine; ++drive) {
    if (!DriveExists(drive)) continue;
    const SubstAnswer subst = SubstTarget(drive);
    if (subst.target.Empty()) continue;
    SetColours(ColourScheme.HotFg, ColourScheme.NormalBg);
    // Drive numbers start at 1, so 3 gives C.
    const ShortText text = DriveText(static_cast<char>('A' + drive - 1)) + " = "_t + subst.target;
    WriteAt(line++, kValueColumn, ShortenPathForDisplay(text, kValueWidth));
    any = true;
  }
  if (!any) WriteAt(line, kValueColumn, "aucun"_t);
}

}  // namespace

void ShowSystemScreen() {
  HidePointer();
  NewScreen(1);
  SetColours(ColourScheme.DialogFg, ColourScheme.NormalBg);
  MoveCursor(1, 3);
  CentreOnLine(80, "Système"_t);

  ShowLine(5, "Lecteur de départ"_t, DriveText(StartDrive));
  ShowLine(6, "Répertoire de départ"_t, StartDirectory);
  ShowLine(7, "Répertoire du programme"_t, ProgramDirectory);
  ShowLine(8, "Répertoire du recouvrement"_t, OverlayDirectory);

  const InterpreterVersion dos = InterpreterVersionText();
  ShortText dos_text = dos.version.Empty() ? "inconnue"_t : dos.version;
  if (dos.nt_family) dos_text += " (famille NT)"_t;
  ShowLine(10, "Version de DOS"_t, dos_text);
  const ShortText windows = WindowsVersionText();
  ShowLine(11, "Version de Windows"_t, windows.Empty() ? "absent"_t : windows);
  ShowLine(12, "Noms longs"_t, LongNamesAvailable() ? "oui"_t : "non"_t);

  ShowLine(14, "Lecteur courant"_t, DriveText(CurrentDriveLetter()));
  // Drive 0 means the current drive.
  ShowLine(15, "Espace libre"_t, BytesText(DiskFree(0)));
  ShowLine(16, "Espace total"_t, BytesText(DiskSize(0)));

  ShowSubstitutedDrives(18);

  SetColours(ColourScheme.NormalFg, ColourScheme.NormalBg);
  // The pointer stays hidden until all rows are drawn, and must be back before the bar waits for a
  // choice.
  ShowPointer();
  RunButtonBar(true);
}

}  // namespace talmor
