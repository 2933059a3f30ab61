// The syntax of DOS file names: upper case, the characters a short (8.3) name may hold, cutting a
// name to 8.3 as the short-name services do, and the two wildcard matchers (the classic 8 + 3
// field match of the DOS search and the free match of the long-name search).
#pragma once

#include <cstdint>

#include "base/short_text.h"

namespace talmor::pc {

// DOS compares names without regard to case: ASCII letters are folded, other bytes stay.
std::uint8_t DosUpper(std::uint8_t c);
ShortText DosUpper(const ShortText& text);
bool SameDosName(const ShortText& a, const ShortText& b);

bool HasWildcards(const ShortText& name);

// A character that may stand in a short name (letters, digits, the punctuation DOS allows and
// the bytes 128..255); wildcards, separators and control characters may not.
bool IsShortNameChar(std::uint8_t c);

// True when the name is already a short name: 1..8 characters, optionally a point and 1..3 more,
// all of them short-name characters ("." and ".." are not names here).
bool IsShortName(const ShortText& name);

// The short name a short-name service makes of a component: trailing points dropped, the name
// cut to 8 characters and the extension (after the first point, up to a further point) to 3,
// case kept. False when the component cannot be a short name (empty, only points, a character
// that no short name may hold). Wildcards are kept when allow_wildcards is set.
bool CutToShortName(const ShortText& component, bool allow_wildcards, ShortText& short_name);

// A long-name component as the long-name services take it: trailing points and spaces dropped.
// False when nothing remains or a character no name may hold is in it.
bool CleanLongName(const ShortText& component, bool allow_wildcards, ShortText& long_name);

// The DOS search match: pattern and name are compared as 8-character name and 3-character
// extension fields padded with spaces; '?' matches any character or the padding, '*' fills the
// rest of its field with '?'. "." and ".." are matched as names of their own.
bool MatchesShortPattern(const ShortText& pattern, const ShortText& name);

// The long-name search match: '*' matches any run of characters, '?' any one, case ignored; a
// pattern "*.*" matches every name, with a point or without.
bool MatchesLongPattern(const ShortText& pattern, const ShortText& name);

}  // namespace talmor::pc
