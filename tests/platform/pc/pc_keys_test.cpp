#include "platform/pc/pc_keys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace talmor::pc {
namespace {

TEST(PcKeys, NamesGiveTheBiosWords) {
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
    const std::optional<BiosKey> key = KeyByName(c.name);
    ASSERT_TRUE(key) << c.name;
    EXPECT_EQ(KeyWord(*key), c.word) << c.name;
  }
  for (const char* unknown : {"", "Entr", "F11", "C-", "a", "C-1", "Enter "}) {
    EXPECT_FALSE(KeyByName(unknown)) << "'" << unknown << "'";
  }
}

TEST(PcKeys, NamesAreUniqueAndEveryNameIsFound) {
  std::set<std::string> seen;
  for (const NamedKey& k : NamedKeys()) {
    std::string lower(k.name);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_TRUE(seen.insert(lower).second) << k.name;
    EXPECT_EQ(KeyByName(k.name), k.key) << k.name;
  }
}

}  // namespace
}  // namespace talmor::pc
