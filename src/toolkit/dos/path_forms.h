// The forms of a path that the system gives: the canonical (true) name, the short 8.3 form and
// the long form, and a path with a substituted drive replaced by its target. A pattern's
// directory is asked and its name put back. On failure the path comes back as given.
#pragma once

#include <cstdint>

#include "base/short_text.h"

namespace talmor {

// The form asked of the long-name path service.
enum PathFormKind : int {
  kCanonicalForm = 0,
  kShortForm = 1,
  kLongForm = 2,
};

// Flags for a PathFormKind: a path on a substituted drive keeps that drive's letter. 0 lets the
// system replace it by the true path. No other value is accepted.
inline constexpr std::uint8_t KeepSubstLetter = 0x80;

struct PathAnswer {
  ShortText path;
  std::uint16_t error = 0;  // DOS error; 1 when nothing was asked
};

// The DOS truename service ("C:\" is asked as "C:\."); a network name counts as error 3.
PathAnswer TrueName(const ShortText& path);
// The normalised path with a substituted drive replaced by its target.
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
