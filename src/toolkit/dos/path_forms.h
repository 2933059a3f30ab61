// Asks DOS how it spells a path: the true name, the 8.3 spelling, the long spelling, or the path
// with a SUBSTed drive resolved. For a wildcard pattern only the directory part is asked and the
// pattern re-attached. When DOS refuses, the input is returned unchanged.
#pragma once

#include <cstdint>

#include "base/short_text.h"

namespace talmor {

// Which spelling to request from the long-name service.
enum PathFormKind : int {
  kCanonicalForm = 0,
  kShortForm = 1,
  kLongForm = 2,
};

// Optional flag added to a PathFormKind to leave a SUBSTed letter in place; without it DOS
// resolves the letter. Only 0 and this flag are valid.
inline constexpr std::uint8_t KeepSubstLetter = 0x80;

struct PathAnswer {
  ShortText path;
  std::uint16_t error = 0;  // DOS error; 1 when nothing was asked
};

// The DOS truename service ("C:\" is asked as "C:\."); a network name counts as error 3.
PathAnswer TrueName(const ShortText& path);
// Like the true name, but a SUBSTed drive letter is turned into the directory behind it.
PathAnswer SubstResolvedPath(const ShortText& path);
// TrueName outside the NT family when it succeeds, else SubstResolvedPath.
PathAnswer CanonicalPath(const ShortText& path);
// The long-name path service; without long names, the path unchanged with error 0.
PathAnswer LfnPathForm(const ShortText& path, int kind, std::uint8_t flags);
// LfnPathForm with long names; otherwise the path unchanged (flags other than 0) or
// CanonicalPath (flags 0).
PathAnswer PathForm(const ShortText& path, int kind, std::uint8_t flags);
PathAnswer LongPathName(const ShortText& path, std::uint8_t flags);

}  // namespace talmor
