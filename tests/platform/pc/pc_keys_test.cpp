/*
 * Checks how key names and characters map to BIOS key words, which hold the scan code in the high
 * byte and the character in the low byte. KeyByName and CharacterKey both lead to a PcKey, so
 * Enter and character 13 give the same word, 0x1C0D. Tables pin chosen words, and loops cover the
 * list of names and printable ASCII.
 */
#include "base/pc_keys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace talmor::pc {
namespace {

TEST(PcKeys, NamesGiveTheBiosWords) {
  // Keys without a character have a low byte of 0, as Up does. C-A keeps the scan code 0x1E of A
  // but carries control character 1.
  const struct {
    const char* name;
    std::uint16_t word;
  } cases[] = {
      {"Enter", 0x1C0D}, {"Esc", 0x011B},   {"Tab", 0x0F09},    {"S-Tab", 0x0F00},
      {"Bksp", 0x0E08},  {"Up", 0x4800},    {"Down", 0x5000},   {"Left", 0x4B00},
      {"Right", 0x4D00}, {"Home", 0x4700},  {"End", 0x4F00},    {"PgUp", 0x4900},
      {"PgDn", 0x5100},  {"Ins", 0x5200},   {"Del", 0x5300},    {"F1", 0x3B00},
      {"F10", 0x4400},   {"C-F1", 0x5E00},  {"C-F6", 0x6300},   {"C-F10", 0x6700},
      {"C-A", 0x1E01},   {"C-L", 0x260C},   {"C-Z", 0x2C1A},    {"A-X", 0x2D00},
      {"S-F1", 0x5400},  {"A-F10", 0x7100}, {"C-Home", 0x7700}, {"Space", 0x3920},
      {"pgdn", 0x5100},  {"c-f1", 0x5E00},  {"ESC", 0x011B},
  };
  for (const auto& c : cases) {
    const std::optional<PcKey> key = KeyByName(c.name);
    ASSERT_TRUE(key) << c.name;
    EXPECT_EQ(key->Word(), c.word) << c.name;
  }
  // A name must match as a whole: a bare prefix, a trailing space or a single letter finds
  // nothing.
  for (const char* unknown : {"", "Entr", "F11", "C-", "a", "C-1", "Enter "}) {
    EXPECT_FALSE(KeyByName(unknown)) << "'" << unknown << "'";
  }
}

TEST(PcKeys, NamesAreUniqueAndEveryNameIsFound) {
  std::set<std::string> seen;
  for (const NamedKey& k : NamedKeys()) {
    std::string lower(k.name);
    // Lookup ignores case, so names differing only in case would clash. The unsigned cast keeps
    // tolower within its valid range.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_TRUE(seen.insert(lower).second) << k.name;
    EXPECT_EQ(KeyByName(k.name), k.key) << k.name;
  }
}

TEST(PcKeys, CharactersGiveTheirUsKeyboardKey) {
  const struct {
    std::uint8_t character;
    std::uint16_t word;
  } cases[] =
      {
          {'a', 0x1E61},  {'A', 0x1E41},  {'z', 0x2C7A}, {'1', 0x0231}, {'!', 0x0221},
          {'0', 0x0B30},  {')', 0x0B29},  {' ', 0x3920}, {'"', 0x2822}, {'\'', 0x2827},
          {'\\', 0x2B5C}, {'|', 0x2B7C},  {'~', 0x297E}, {'/', 0x352F}, {'?', 0x353F},
          {13, 0x1C0D},   {27, 0x011B},   {8, 0x0E08},   {9, 0x0F09},   {1, 0x1E01},
          {12, 0x260C},   {0x82, 0x0082},  // é: no key, typed with Alt and the keypad
          {0xC9, 0x00C9},                  // ╔
      };
  for (const auto& c : cases) {
    EXPECT_EQ(CharacterKey(c.character).Word(), c.word) << int{c.character};
  }
  // Every printable ASCII character has a key of its own.
  for (int ch = 32; ch < 127; ++ch) {
    const PcKey key = CharacterKey(static_cast<std::uint8_t>(ch));
    // Scan code 0 marks a character that no key produces.
    EXPECT_NE(key.scan_code, 0) << ch;
    EXPECT_EQ(key.character, ch);
  }
}

}  // namespace
}  // namespace talmor::pc
