// The toolkit's key codes, as PollKey gives them: the character code 1..255 for a key that types
// a character, 256 + the keyboard's scan code for a key that types none (its character code is
// 0), and 0 when no key is waiting. Menus, bars, fields and the viewer compare keys with these
// names rather than with numbers of their own.
#pragma once

#include <cstdint>

#include "base/pc_keys.h"

namespace talmor {

// Cannot clash with a real key, since characters start at 1 and the other keys at 256.
inline constexpr std::uint16_t kNoKey = 0;
// The first value that no longer fits in a byte, so key codes must be kept in 16 bits: cut to 8
// bits, Up (scan code 72, code 328) would turn into the letter H.
inline constexpr std::uint16_t kFirstExtendedKey = 256;

// The code of a key that types no character.
constexpr std::uint16_t ExtendedKey(std::uint8_t scan_code) {
  // The sum is computed as an int and is at most 256 + 255 = 511, so narrowing it to 16 bits loses
  // nothing.
  return static_cast<std::uint16_t>(kFirstExtendedKey + scan_code);
}
// False for kNoKey as well as for characters, so a false answer alone does not mean that a
// character was typed.
constexpr bool IsExtendedKey(std::uint16_t key) {
  return key >= kFirstExtendedKey;
}

// Keys that type a control character.
inline constexpr std::uint16_t kKeyBackspace = 8;
// The same code as Ctrl+I, as Backspace is the same as Ctrl+H: the code alone cannot tell the two
// key presses apart.
inline constexpr std::uint16_t kKeyTab = 9;
// Equal to CtrlLetterKey('M'), so a switch cannot have separate cases for Enter and Ctrl+M.
inline constexpr std::uint16_t kKeyEnter = 13;
// One past Ctrl+Z (26), so no Ctrl+letter code collides with it.
inline constexpr std::uint16_t kKeyEsc = 27;

// Ctrl with a letter 'A'..'Z' types the characters 1..26.
constexpr std::uint16_t CtrlLetterKey(char letter) {
  // 'A' gives 1 and 'Z' gives 26. The letter must be a capital: 'a' would give 33, the code of an
  // exclamation mark.
  return static_cast<std::uint16_t>(letter - 'A' + 1);
}
inline constexpr std::uint16_t kKeyCtrlL = CtrlLetterKey('L');  // 12, also the form feed

// The cursor block and Shift+Tab.
inline constexpr std::uint16_t kKeyShiftTab = ExtendedKey(pc::kScanTab);
// The cursor block is made of extended keys, so these codes never equal a typed character. With
// the PC's scan code 72 for Up, the value is 256 + 72 = 328.
inline constexpr std::uint16_t kKeyUp = ExtendedKey(pc::kScanUp);
inline constexpr std::uint16_t kKeyDown = ExtendedKey(pc::kScanDown);
inline constexpr std::uint16_t kKeyLeft = ExtendedKey(pc::kScanLeft);
inline constexpr std::uint16_t kKeyRight = ExtendedKey(pc::kScanRight);
inline constexpr std::uint16_t kKeyHome = ExtendedKey(pc::kScanHome);
inline constexpr std::uint16_t kKeyEnd = ExtendedKey(pc::kScanEnd);
inline constexpr std::uint16_t kKeyPgUp = ExtendedKey(pc::kScanPgUp);
inline constexpr std::uint16_t kKeyPgDn = ExtendedKey(pc::kScanPgDn);
inline constexpr std::uint16_t kKeyIns = ExtendedKey(pc::kScanIns);
inline constexpr std::uint16_t kKeyDel = ExtendedKey(pc::kScanDel);

// The function keys F1..F10 (n = 1..10), alone and with Shift, Ctrl or Alt.
constexpr std::uint16_t FunctionKey(int n) {
  // Relies on F1 to F10 having consecutive scan codes: F1 is 59 on the PC keyboard, so n = 10
  // gives 68 and the key code 324. n must stay within 1..10, because F11 and F12 do not continue
  // this run.
  return ExtendedKey(static_cast<std::uint8_t>(pc::kScanF1 + n - 1));
}
constexpr std::uint16_t ShiftFunctionKey(int n) {
  // Shifted function keys have a run of scan codes of their own, starting at 84, so the modifier
  // is already part of the key code and needs no separate shift-state check. The run for Ctrl
  // follows directly: n = 11 here would give 94, which is Ctrl+F1.
  return ExtendedKey(static_cast<std::uint8_t>(pc::kScanShiftF1 + n - 1));
}
constexpr std::uint16_t CtrlFunctionKey(int n) {
  // Covers scan codes 94 to 103; n = 11 would run into Alt+F1 at 104.
  return ExtendedKey(static_cast<std::uint8_t>(pc::kScanCtrlF1 + n - 1));
}
constexpr std::uint16_t AltFunctionKey(int n) {
  // The last of the four runs, scan codes 104 to 113, which makes Alt+F1 360 and Alt+F10 369.
  return ExtendedKey(static_cast<std::uint8_t>(pc::kScanAltF1 + n - 1));
}

// Computed at compile time, as are the other key names here, so they can serve as case labels in a
// switch.
inline constexpr std::uint16_t kKeyF1 = FunctionKey(1);
inline constexpr std::uint16_t kKeyF2 = FunctionKey(2);
inline constexpr std::uint16_t kKeyF3 = FunctionKey(3);
inline constexpr std::uint16_t kKeyF4 = FunctionKey(4);
inline constexpr std::uint16_t kKeyF5 = FunctionKey(5);
inline constexpr std::uint16_t kKeyF6 = FunctionKey(6);
inline constexpr std::uint16_t kKeyF7 = FunctionKey(7);
inline constexpr std::uint16_t kKeyF8 = FunctionKey(8);
inline constexpr std::uint16_t kKeyF9 = FunctionKey(9);
inline constexpr std::uint16_t kKeyF10 = FunctionKey(10);

// A separate code from the plain key: Shift+F1 is 256 + 84 = 340, where F1 is 315. Code that
// handles F1 therefore does not react to Shift+F1 unless it tests for both.
inline constexpr std::uint16_t kKeyShiftF1 = ShiftFunctionKey(1);
inline constexpr std::uint16_t kKeyShiftF2 = ShiftFunctionKey(2);
inline constexpr std::uint16_t kKeyShiftF3 = ShiftFunctionKey(3);
inline constexpr std::uint16_t kKeyShiftF4 = ShiftFunctionKey(4);
inline constexpr std::uint16_t kKeyShiftF5 = ShiftFunctionKey(5);
inline constexpr std::uint16_t kKeyShiftF6 = ShiftFunctionKey(6);
inline constexpr std::uint16_t kKeyShiftF7 = ShiftFunctionKey(7);
inline constexpr std::uint16_t kKeyShiftF8 = ShiftFunctionKey(8);
inline constexpr std::uint16_t kKeyShiftF9 = ShiftFunctionKey(9);
inline constexpr std::uint16_t kKeyShiftF10 = ShiftFunctionKey(10);

// Ctrl with a function key stays an extended key, unlike Ctrl with a letter, which becomes a
// character: Ctrl+F1 is 350, Ctrl+A is 1.
inline constexpr std::uint16_t kKeyCtrlF1 = CtrlFunctionKey(1);
inline constexpr std::uint16_t kKeyCtrlF2 = CtrlFunctionKey(2);
inline constexpr std::uint16_t kKeyCtrlF3 = CtrlFunctionKey(3);
inline constexpr std::uint16_t kKeyCtrlF4 = CtrlFunctionKey(4);
inline constexpr std::uint16_t kKeyCtrlF5 = CtrlFunctionKey(5);
inline constexpr std::uint16_t kKeyCtrlF6 = CtrlFunctionKey(6);
inline constexpr std::uint16_t kKeyCtrlF7 = CtrlFunctionKey(7);
inline constexpr std::uint16_t kKeyCtrlF8 = CtrlFunctionKey(8);
inline constexpr std::uint16_t kKeyCtrlF9 = CtrlFunctionKey(9);
inline constexpr std::uint16_t kKeyCtrlF10 = CtrlFunctionKey(10);

inline constexpr std::uint16_t kKeyAltF1 = AltFunctionKey(1);
inline constexpr std::uint16_t kKeyAltF2 = AltFunctionKey(2);
inline constexpr std::uint16_t kKeyAltF3 = AltFunctionKey(3);
inline constexpr std::uint16_t kKeyAltF4 = AltFunctionKey(4);
inline constexpr std::uint16_t kKeyAltF5 = AltFunctionKey(5);
inline constexpr std::uint16_t kKeyAltF6 = AltFunctionKey(6);
inline constexpr std::uint16_t kKeyAltF7 = AltFunctionKey(7);
inline constexpr std::uint16_t kKeyAltF8 = AltFunctionKey(8);
inline constexpr std::uint16_t kKeyAltF9 = AltFunctionKey(9);
inline constexpr std::uint16_t kKeyAltF10 = AltFunctionKey(10);

// Alt with a letter 'A'..'Z' types no character: the code carries the letter key's scan code.
constexpr std::uint16_t AltLetterKey(char letter) {
  // Scan codes follow the keyboard's rows and not the alphabet (Q is 16, A is 30, Z is 44), so a
  // table is needed where CtrlLetterKey can simply subtract. The index runs from 0 for 'A' to 25
  // for 'Z'; a small letter would give 32 or more, past the last letter.
  return ExtendedKey(pc::kLetterScanCodes[static_cast<std::size_t>(letter - 'A')]);
}

// With scan code 30 for the A key this is 286, apart from both the typed letter (65 or 97) and
// Ctrl+A (1).
inline constexpr std::uint16_t kKeyAltA = AltLetterKey('A');
inline constexpr std::uint16_t kKeyAltB = AltLetterKey('B');
inline constexpr std::uint16_t kKeyAltC = AltLetterKey('C');
inline constexpr std::uint16_t kKeyAltD = AltLetterKey('D');
inline constexpr std::uint16_t kKeyAltE = AltLetterKey('E');
inline constexpr std::uint16_t kKeyAltF = AltLetterKey('F');
inline constexpr std::uint16_t kKeyAltG = AltLetterKey('G');
inline constexpr std::uint16_t kKeyAltH = AltLetterKey('H');
inline constexpr std::uint16_t kKeyAltI = AltLetterKey('I');
inline constexpr std::uint16_t kKeyAltJ = AltLetterKey('J');
inline constexpr std::uint16_t kKeyAltK = AltLetterKey('K');
inline constexpr std::uint16_t kKeyAltL = AltLetterKey('L');
inline constexpr std::uint16_t kKeyAltM = AltLetterKey('M');
inline constexpr std::uint16_t kKeyAltN = AltLetterKey('N');
inline constexpr std::uint16_t kKeyAltO = AltLetterKey('O');
inline constexpr std::uint16_t kKeyAltP = AltLetterKey('P');
inline constexpr std::uint16_t kKeyAltQ = AltLetterKey('Q');
inline constexpr std::uint16_t kKeyAltR = AltLetterKey('R');
inline constexpr std::uint16_t kKeyAltS = AltLetterKey('S');
inline constexpr std::uint16_t kKeyAltT = AltLetterKey('T');
inline constexpr std::uint16_t kKeyAltU = AltLetterKey('U');
inline constexpr std::uint16_t kKeyAltV = AltLetterKey('V');
inline constexpr std::uint16_t kKeyAltW = AltLetterKey('W');
inline constexpr std::uint16_t kKeyAltX = AltLetterKey('X');
inline constexpr std::uint16_t kKeyAltY = AltLetterKey('Y');
inline constexpr std::uint16_t kKeyAltZ = AltLetterKey('Z');

}  // namespace talmor
