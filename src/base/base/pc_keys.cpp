/*
 * Turns key names and CP437 characters into the scan code and character pairs of the BIOS. Lookups
 * by name go through a table built on the first call and kept until the program ends, which both
 * the full listing and the single lookup read. Lookups by character use a switch for control codes
 * and an array, filled at compile time, for printable ASCII. Both draw letter scan codes from the
 * same shared list, so a letter has one scan code whichever way it is reached.
 */
#include "base/pc_keys.h"

#include <array>
#include <cctype>
#include <string>
#include <vector>

namespace talmor::pc {

namespace {

// Scan codes of the printable ASCII characters 32..126 on a US keyboard.
constexpr std::array<std::uint8_t, 95> kPrintableScan = [] {
  std::array<std::uint8_t, 95> scan{};
  // Slot 0 is the space, so c must lie in 32..126. Both characters of a key get the same code: '1'
  // (slot 17) and '!' (slot 1) each hold 0x02.
  const auto set = [&](char c, std::uint8_t code) {
    scan[static_cast<std::size_t>(c - 32)] = code;
  };
  const char* digits = "1234567890";
  const char* shifted_digits = "!@#$%^&*()";
  // The strings follow the keyboard row, where 0 comes after 9: '0' and ')' get 0x02 + 9 = 0x0B.
  for (int i = 0; i < 10; ++i) {
    set(digits[i], static_cast<std::uint8_t>(0x02 + i));
    set(shifted_digits[i], static_cast<std::uint8_t>(0x02 + i));
  }
  for (int i = 0; i < 26; ++i) {
    set(static_cast<char>('A' + i), kLetterScanCodes[static_cast<std::size_t>(i)]);
    set(static_cast<char>('a' + i), kLetterScanCodes[static_cast<std::size_t>(i)]);
  }
  set(' ', kScanSpace);
  set('-', 0x0C), set('_', 0x0C), set('=', 0x0D), set('+', 0x0D);
  set('[', 0x1A), set('{', 0x1A), set(']', 0x1B), set('}', 0x1B);
  set(';', 0x27), set(':', 0x27), set('\'', 0x28), set('"', 0x28);
  set('`', 0x29), set('~', 0x29), set('\\', 0x2B), set('|', 0x2B);
  set(',', 0x33), set('<', 0x33), set('.', 0x34), set('>', 0x34);
  set('/', 0x35), set('?', 0x35);
  return scan;
}();

// A copy of this table would hold views into the strings of the table it was copied from; moving
// the vectors keeps the views good.
struct KeyTable {
  std::vector<std::string> names;  // storage behind the views of `keys`
  std::vector<NamedKey> keys;
};

const KeyTable& Table() {
  static const KeyTable table = [] {
    std::vector<std::pair<std::string, PcKey>> entries = {
        {"Enter", {kScanEnter, 0x0D}},
        {"Esc", {kScanEsc, 0x1B}},
        {"Tab", {kScanTab, 0x09}},
        {"S-Tab", {kScanTab, 0x00}},
        {"Bksp", {kScanBackspace, 0x08}},
        {"Space", {kScanSpace, 0x20}},
        {"Up", {kScanUp, 0}},
        {"Down", {kScanDown, 0}},
        {"Left", {kScanLeft, 0}},
        {"Right", {kScanRight, 0}},
        {"Home", {kScanHome, 0}},
        {"End", {kScanEnd, 0}},
        {"PgUp", {kScanPgUp, 0}},
        {"PgDn", {kScanPgDn, 0}},
        {"Ins", {kScanIns, 0}},
        {"Del", {kScanDel, 0}},
        {"C-Left", {kScanCtrlLeft, 0}},
        {"C-Right", {kScanCtrlRight, 0}},
        {"C-End", {kScanCtrlEnd, 0}},
        {"C-PgDn", {kScanCtrlPgDn, 0}},
        {"C-Home", {kScanCtrlHome, 0}},
        {"C-PgUp", {kScanCtrlPgUp, 0}},
    };
    // With i = 9 the names end in F10, and the plain key gets 0x3B + 9 = 0x44.
    for (int i = 0; i < 10; ++i) {
      const std::string n = std::to_string(i + 1);
      const auto scan = [&](int first) { return static_cast<std::uint8_t>(first + i); };
      entries.push_back({"F" + n, {scan(kScanF1), 0}});
      entries.push_back({"S-F" + n, {scan(kScanShiftF1), 0}});
      entries.push_back({"C-F" + n, {scan(kScanCtrlF1), 0}});
      entries.push_back({"A-F" + n, {scan(kScanAltF1), 0}});
    }
    for (int i = 0; i < 26; ++i) {
      const std::string letter(1, static_cast<char>('A' + i));
      const std::uint8_t scan = kLetterScanCodes[static_cast<std::size_t>(i)];
      // C-C has i = 2, hence scan code 0x2E with character 3; A-C has the same scan code with
      // character 0.
      entries.push_back({"C-" + letter, {scan, static_cast<std::uint8_t>(i + 1)}});
      entries.push_back({"A-" + letter, {scan, 0}});
    }
    KeyTable t;
    // All names are stored before the first view is taken, since a growing vector would move its
    // strings and could leave views dangling.
    t.names.reserve(entries.size());
    for (auto& [name, key] : entries) t.names.push_back(name);
    for (std::size_t i = 0; i < entries.size(); ++i)
      t.keys.push_back({t.names[i], entries[i].second});
    return t;
  }();
  return table;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The casts matter because tolower is undefined for negative values, which a plain char above
    // 127 can have.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

}  // namespace

std::span<const NamedKey> NamedKeys() {
  return Table().keys;
}

std::optional<PcKey> KeyByName(std::string_view name) {
  for (const NamedKey& k : Table().keys) {
    if (SameIgnoringCase(k.name, name)) return k.key;
  }
  return std::nullopt;
}

PcKey CharacterKey(std::uint8_t character) {
  switch (character) {
    case 0:
      return {0x03, 0x00};  // Ctrl-@ gives the character 0
    case 8:
      return {kScanBackspace, 0x08};
    case 9:
      return {kScanTab, 0x09};
    case 13:
      return {kScanEnter, 0x0D};
    case 27:
      return {kScanEsc, 0x1B};
    case 28:
      return {0x2B, 28};  // Ctrl-backslash
    case 29:
      return {0x1B, 29};  // Ctrl-]
    case 30:
      return {0x07, 30};  // Ctrl-^
    case 31:
      return {0x0C, 31};  // Ctrl-_
    case 127:
      return {0x0E, 127};  // Ctrl-Backspace
    default:
      break;
  }
  if (character <= 26)
    return {kLetterScanCodes[static_cast<std::size_t>(character - 1)], character};
  if (character < 127) return {kPrintableScan[static_cast<std::size_t>(character - 32)], character};
  return {0, character};
}

}  // namespace talmor::pc
