#include "base/pc_keys.h"

#include <array>
#include <cctype>
#include <string>
#include <vector>

namespace talmor::pc {

namespace {

// Scan codes of the letter keys A..Z on a US keyboard.
constexpr std::array<std::uint8_t, 26> kLetterScan = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
};

// Scan codes of the printable ASCII characters 32..126 on a US keyboard.
constexpr std::array<std::uint8_t, 95> kPrintableScan = [] {
  std::array<std::uint8_t, 95> scan{};
  const auto set = [&](char c, std::uint8_t code) {
    scan[static_cast<std::size_t>(c - 32)] = code;
  };
  const char* digits = "1234567890";
  const char* shifted_digits = "!@#$%^&*()";
  for (int i = 0; i < 10; ++i) {
    set(digits[i], static_cast<std::uint8_t>(0x02 + i));
    set(shifted_digits[i], static_cast<std::uint8_t>(0x02 + i));
  }
  for (int i = 0; i < 26; ++i) {
    set(static_cast<char>('A' + i), kLetterScan[static_cast<std::size_t>(i)]);
    set(static_cast<char>('a' + i), kLetterScan[static_cast<std::size_t>(i)]);
  }
  set(' ', 0x39);
  set('-', 0x0C), set('_', 0x0C), set('=', 0x0D), set('+', 0x0D);
  set('[', 0x1A), set('{', 0x1A), set(']', 0x1B), set('}', 0x1B);
  set(';', 0x27), set(':', 0x27), set('\'', 0x28), set('"', 0x28);
  set('`', 0x29), set('~', 0x29), set('\\', 0x2B), set('|', 0x2B);
  set(',', 0x33), set('<', 0x33), set('.', 0x34), set('>', 0x34);
  set('/', 0x35), set('?', 0x35);
  return scan;
}();

struct KeyTable {
  std::vector<std::string> names;  // storage behind the views of `keys`
  std::vector<NamedKey> keys;
};

const KeyTable& Table() {
  static const KeyTable table = [] {
    std::vector<std::pair<std::string, PcKey>> entries = {
        {"Enter", {0x1C, 0x0D}}, {"Esc", {0x01, 0x1B}},  {"Tab", {0x0F, 0x09}},
        {"S-Tab", {0x0F, 0x00}}, {"Bksp", {0x0E, 0x08}}, {"Space", {0x39, 0x20}},
        {"Up", {0x48, 0}},       {"Down", {0x50, 0}},    {"Left", {0x4B, 0}},
        {"Right", {0x4D, 0}},    {"Home", {0x47, 0}},    {"End", {0x4F, 0}},
        {"PgUp", {0x49, 0}},     {"PgDn", {0x51, 0}},    {"Ins", {0x52, 0}},
        {"Del", {0x53, 0}},      {"C-Left", {0x73, 0}},  {"C-Right", {0x74, 0}},
        {"C-End", {0x75, 0}},    {"C-PgDn", {0x76, 0}},  {"C-Home", {0x77, 0}},
        {"C-PgUp", {0x84, 0}},
    };
    for (int i = 0; i < 10; ++i) {
      const std::string n = std::to_string(i + 1);
      const auto scan = [&](int first) { return static_cast<std::uint8_t>(first + i); };
      entries.push_back({"F" + n, {scan(0x3B), 0}});
      entries.push_back({"S-F" + n, {scan(0x54), 0}});
      entries.push_back({"C-F" + n, {scan(0x5E), 0}});
      entries.push_back({"A-F" + n, {scan(0x68), 0}});
    }
    for (int i = 0; i < 26; ++i) {
      const std::string letter(1, static_cast<char>('A' + i));
      const std::uint8_t scan = kLetterScan[static_cast<std::size_t>(i)];
      entries.push_back({"C-" + letter, {scan, static_cast<std::uint8_t>(i + 1)}});
      entries.push_back({"A-" + letter, {scan, 0}});
    }
    KeyTable t;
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
      return {0x0E, 0x08};
    case 9:
      return {0x0F, 0x09};
    case 13:
      return {0x1C, 0x0D};
    case 27:
      return {0x01, 0x1B};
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
  if (character <= 26) return {kLetterScan[static_cast<std::size_t>(character - 1)], character};
  if (character < 127) return {kPrintableScan[static_cast<std::size_t>(character - 32)], character};
  return {0, character};
}

}  // namespace talmor::pc
