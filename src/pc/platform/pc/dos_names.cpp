/*
 * Folds, checks, shortens and matches DOS names as plain text, without looking at a disk or
 * keeping any state. The two search matchers work differently: the short one spreads pattern and
 * name over eleven fixed places and compares them place by place, while the long one walks both
 * strings and backtracks at a '*'. CutToShortName and CleanLongName refuse a name by returning
 * false.
 */
#include "platform/pc/dos_names.h"

#include <array>
#include <string_view>

namespace talmor::pc {

namespace {

bool IsWildcard(std::uint8_t c) {
  return c == '?' || c == '*';
}

// Characters no name may hold, long or short.
bool IsForbiddenEverywhere(std::uint8_t c) {
  return c < 32 ||
         std::string_view("\"*/:<>?\\|").find(static_cast<char>(c)) != std::string_view::npos;
}

// The 11-character field form of a name or pattern: name padded to 8, extension to 3.
std::array<std::uint8_t, 11> Fields(const ShortText& text) {
  std::array<std::uint8_t, 11> fields;
  fields.fill(' ');
  // Taken as ordinary text, both would come out as eleven spaces, since the first point only
  // switches to the extension; they would then match each other.
  if (text == ShortText::FromBytes(".") || text == ShortText::FromBytes("..")) {
    for (int i = 0; i < text.Length(); ++i) fields[static_cast<std::size_t>(i)] = '.';
    return fields;
  }
  int position = 0;
  std::size_t field = 0;
  std::size_t field_end = 8;
  for (; position < text.Length(); ++position) {
    const std::uint8_t c = DosUpper(text.AtIndex(position));
    if (c == '.') {
      if (field_end == 11) break;  // a second point ends the extension
      field = 8;
      field_end = 11;
      continue;
    }
    if (c == '*') {
      while (field < field_end) fields[field++] = '?';
      continue;
    }
    if (field < field_end) fields[field++] = c;
  }
  return fields;
}

bool LongMatch(const ShortText& pattern, int p, const ShortText& name, int n) {
  while (p < pattern.Length()) {
    const std::uint8_t c = pattern.AtIndex(p);
    if (c == '*') {
      while (p < pattern.Length() && pattern.AtIndex(p) == '*') ++p;
      if (p == pattern.Length()) return true;
      // Each k is a place where the rest of the pattern may begin. With "a*c" and "abcc", k=1
      // meets the b and fails, k=2 matches the first c but leaves one over, and k=3 succeeds.
      for (int k = n; k <= name.Length(); ++k)
        if (LongMatch(pattern, p, name, k)) return true;
      return false;
    }
    if (n == name.Length()) return false;
    if (c != '?' && DosUpper(c) != DosUpper(name.AtIndex(n))) return false;
    ++p;
    ++n;
  }
  return n == name.Length();
}

}  // namespace

std::uint8_t DosUpper(std::uint8_t c) {
  return c >= 'a' && c <= 'z' ? static_cast<std::uint8_t>(c - 'a' + 'A') : c;
}

ShortText DosUpper(const ShortText& text) {
  ShortText upper = text;
  for (int i = 0; i < upper.Length(); ++i) upper.AtIndex(i) = DosUpper(upper.AtIndex(i));
  return upper;
}

bool SameDosName(const ShortText& a, const ShortText& b) {
  return DosUpper(a) == DosUpper(b);
}

bool HasWildcards(const ShortText& name) {
  return name.Find('?') != 0 || name.Find('*') != 0;
}

bool IsShortNameChar(std::uint8_t c) {
  if (c >= 128) return true;
  if (c <= 32 || c == 127) return false;
  return std::string_view("\"*+,./:;<=>?[\\]|").find(static_cast<char>(c)) ==
         std::string_view::npos;
}

bool IsShortName(const ShortText& name) {
  // Find counts from 1 and gives 0 when there is no point. README.TXT has its point at 7, so the
  // name is 6 long, the extension 10 - 7 = 3, and the point itself sits at index 6.
  const int dot = name.Find('.');
  const int name_length = dot == 0 ? name.Length() : dot - 1;
  const int extension_length = dot == 0 ? 0 : name.Length() - dot;
  if (name_length < 1 || name_length > 8 || extension_length > 3) return false;
  if (dot != 0 && extension_length == 0) return false;
  for (int i = 0; i < name.Length(); ++i)
    if (i != dot - 1 && !IsShortNameChar(name.AtIndex(i))) return false;
  return true;
}

bool CutToShortName(const ShortText& component, bool allow_wildcards, ShortText& short_name) {
  short_name = ShortText();
  ShortText text = component;
  while (!text.Empty() && text.AtIndex(text.Length() - 1) == '.') text.SetLength(text.Length() - 1);
  if (text.Empty() || text.AtIndex(0) == '.') return false;
  ShortText name, extension;
  bool in_extension = false;
  for (int i = 0; i < text.Length(); ++i) {
    const std::uint8_t c = text.AtIndex(i);
    if (c == '.') {
      if (in_extension) break;
      in_extension = true;
      continue;
    }
    // Tested before the length, so a bad character counts even where the cut would drop it:
    // "longfile name" is refused for its space. What follows a second point is not looked at.
    if (!IsShortNameChar(c) && !(allow_wildcards && IsWildcard(c))) return false;
    ShortText& field = in_extension ? extension : name;
    if (field.Length() < (in_extension ? 3 : 8)) field.Append(c);
  }
  short_name = name;
  if (!extension.Empty()) short_name.Append('.').Append(extension);
  return true;
}

bool CleanLongName(const ShortText& component, bool allow_wildcards, ShortText& long_name) {
  long_name = component;
  while (!long_name.Empty() && (long_name.AtIndex(long_name.Length() - 1) == '.' ||
                                long_name.AtIndex(long_name.Length() - 1) == ' '))
    long_name.SetLength(long_name.Length() - 1);
  if (long_name.Empty()) return false;
  for (int i = 0; i < long_name.Length(); ++i) {
    const std::uint8_t c = long_name.AtIndex(i);
    if (IsForbiddenEverywhere(c) && !(allow_wildcards && IsWildcard(c))) return false;
  }
  return true;
}

bool MatchesShortPattern(const ShortText& pattern, const ShortText& name) {
  // A pattern without an extension asks for a blank one: "*" gives eight '?' and three spaces, so
  // it finds README but not README.TXT.
  const auto p = Fields(pattern);
  const auto n = Fields(name);
  for (std::size_t i = 0; i < p.size(); ++i)
    if (p[i] != '?' && p[i] != n[i]) return false;
  return true;
}

bool MatchesLongPattern(const ShortText& pattern, const ShortText& name) {
  if (pattern == ShortText::FromBytes("*.*")) return true;
  return LongMatch(pattern, 0, name, 0);
}

}  // namespace talmor::pc
