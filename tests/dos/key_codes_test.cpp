/*
 * Keys are pressed on the emulated keyboard and the code PollKey returns is compared with the
 * named constants and with the functions that compute codes. Each press is polled at once, so no
 * key is left over for the next comparison. Single keys are checked against fixed numbers,
 * function keys and letters by running through the whole group.
 */
#include "dos/key_codes.h"

#include <gtest/gtest.h>

#include <string>

#include "dos/console_services.h"
#include "support/toolkit_fixture.h"

namespace talmor {
namespace {

class KeyCodesTest : public testing::ToolkitTest {
 protected:
  // What PollKey gives for a key pressed on the PC's keyboard.
  std::uint16_t Polled(const std::string& name) {
    testing::PressKey(name);
    return PollKey();
  }
};

TEST_F(KeyCodesTest, NamedKeysAreTheCodesPollKeyGives) {
  const struct {
    std::uint16_t constant;
    std::uint16_t code;  // the number the toolkit's key dispatch is written against
    const char* name;    // the key on the PC's keyboard
  } cases[] = {
      {kKeyBackspace, 8, "Bksp"}, {kKeyTab, 9, "Tab"},       {kKeyCtrlL, 12, "C-L"},
      {kKeyEnter, 13, "Enter"},   {kKeyEsc, 27, "Esc"},      {kKeyShiftTab, 271, "S-Tab"},
      {kKeyHome, 327, "Home"},    {kKeyUp, 328, "Up"},       {kKeyPgUp, 329, "PgUp"},
      {kKeyLeft, 331, "Left"},    {kKeyRight, 333, "Right"}, {kKeyEnd, 335, "End"},
      {kKeyDown, 336, "Down"},    {kKeyPgDn, 337, "PgDn"},   {kKeyIns, 338, "Ins"},
      {kKeyDel, 339, "Del"},      {kKeyF1, 315, "F1"},       {kKeyF2, 316, "F2"},
      {kKeyF3, 317, "F3"},        {kKeyF4, 318, "F4"},       {kKeyF6, 320, "F6"},
      {kKeyF9, 323, "F9"},        {kKeyF10, 324, "F10"},     {kKeyCtrlF1, 350, "C-F1"},
      {kKeyCtrlF2, 351, "C-F2"},  {kKeyCtrlF5, 354, "C-F5"}, {kKeyCtrlF6, 355, "C-F6"},
      {kKeyCtrlF9, 358, "C-F9"},  {kKeyAltA, 286, "A-A"},    {kKeyAltZ, 300, "A-Z"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Two checks are needed: the first pins the constant to its number, the second ties it to the
    // keyboard. If both constant and PollKey shifted together, only the first would notice.
    EXPECT_EQ(c.constant, c.code);
    EXPECT_EQ(Polled(c.name), c.constant);
  }
}

TEST_F(KeyCodesTest, FunctionKeyGroupsFollowTheKeyboard) {
  // F1 to F10 are run through plain, then with Shift, Ctrl and Alt, so each group function is held
  // to the polled code at both of its ends.
  for (int n = 1; n <= 10; ++n) {
    const std::string f = "F" + std::to_string(n);
    SCOPED_TRACE(f);
    EXPECT_EQ(Polled(f), FunctionKey(n));
    EXPECT_EQ(Polled("S-" + f), ShiftFunctionKey(n));
    EXPECT_EQ(Polled("C-" + f), CtrlFunctionKey(n));
    EXPECT_EQ(Polled("A-" + f), AltFunctionKey(n));
  }
  EXPECT_EQ(kKeyShiftF10, Polled("S-F10"));
  EXPECT_EQ(kKeyCtrlF10, Polled("C-F10"));
  EXPECT_EQ(kKeyAltF10, Polled("A-F10"));
}

TEST_F(KeyCodesTest, LetterKeysWithCtrlAndAlt) {
  // Ctrl letters give the control codes 1 to 26, so Ctrl-L is 12 and Ctrl-M equals Enter, 13. Alt
  // letters are extended and follow the keyboard's layout, not the alphabet: Alt-A is 286 and
  // Alt-Z only 300.
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const std::string name(1, letter);
    SCOPED_TRACE(name);
    EXPECT_EQ(Polled("C-" + name), CtrlLetterKey(letter));
    EXPECT_EQ(Polled("A-" + name), AltLetterKey(letter));
    EXPECT_TRUE(IsExtendedKey(AltLetterKey(letter)));
    EXPECT_FALSE(IsExtendedKey(CtrlLetterKey(letter)));
  }
}

}  // namespace
}  // namespace talmor
