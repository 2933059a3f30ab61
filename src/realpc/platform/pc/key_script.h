// The key script of a run in DOS without a user (the CI's runs in an emulator): the environment
// variable TALMORKEYS names a text file of items in the headless runner's script language, and
// each time the program waits for a key with an empty keyboard buffer the next item is taken.
//
// Items (separated by spaces and line ends; '#' starts a comment to the end of the line; names
// ignore case):
//   Enter Esc F1 C-F1 A-X Up ...  a key by its name (pc_keys.h), stored through int 16h AH=05h
//   "text"                        each character a key, one per turn; UTF-8 in the file
//   wait SECONDS                  a pause of that many seconds (decimals allowed)
//   dump                          the 4000 bytes of the text screen (character, attribute, row by
//                                 row, as video memory holds them) go to SCREENnn.BIN in the
//                                 script's directory, nn = 01, 02 ...; takes no turn
// Mouse items (mouse COL ROW, press B, release, click B) take their turns, as in a headless run
// (a click two), with nothing stored: a real mouse driver takes no scripted input. Screenshots
// are passed over.
//
// When the script is used up while the program waits for a key, the screen is dumped once more
// (unless it was just dumped) and the program ends with exit code 0, as a headless run does.
#pragma once

namespace talmor::pc {

// The program waits for a key and none is buffered. False when no script is in use (the
// variable is not set, or its file does not open); otherwise the script had its turn.
bool KeyScriptTurn();

}  // namespace talmor::pc
