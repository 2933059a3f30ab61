/*
 * Asks DOS for another spelling of a path and hands it back with an error code. TrueName and
 * LfnPathForm split off a wildcard name before asking and join it on again after a successful
 * answer. CanonicalPath falls back from the true name to the SUBST listing, whose result passes
 * through NormalisePath; that function calls LfnPathForm directly, so it does not lead back to
 * CanonicalPath.
 */
#include "dos/path_forms.h"

#include "dos/console_services.h"
#include "dos/path_names.h"
#include "dos/path_text.h"
#include "dos/paths.h"
#include "dos/system_inspection.h"
#include "platform/pc/dos_long_names.h"
#include "platform/pc/dos_paths.h"
#include "text/letter_case.h"

namespace talmor {

namespace {

// A pattern is asked for its directory only; its name goes back after the answer.
struct AskedPath {
  ShortText asked;
  bool pattern = false;
  PathParts parts;
};

AskedPath SplitPattern(const ShortText& path) {
  AskedPath a;
  a.asked = path;
  a.pattern = HasWildcard(path);
  if (a.pattern) {
    a.parts = SplitPath(path);
    a.asked = a.parts.directory;
  }
  return a;
}

ShortText PutPatternBack(ShortText answer, const AskedPath& a) {
  if (!a.pattern) return answer;
  // A directory answered as "C:\WORK" needs the backslash, or the pattern "*.TXT" would run into
  // it.
  if (!EndsWithSeparator(answer)) answer += "\\"_t;
  return answer + a.parts.name + a.parts.extension;
}

}  // namespace

PathAnswer TrueName(const ShortText& path) {
  PathAnswer answer{path, 1};
  AskedPath a = SplitPattern(path);
  if (a.asked.Sub(a.asked.Length() - 1, 2) == ":\\"_t ||
      a.asked.AtPosition(a.asked.Length()) == ':')
    a.asked += "."_t;

  ShortText result;
  if (const pc::DosError error = pc::DosTrueName(a.asked, result)) {
    answer.error = error;
    return answer;
  }
  if (result.AtPosition(2) != ':') {
    answer.error = 3;  // a network name
    return answer;
  }
  return {PutPatternBack(result, a), 0};
}

PathAnswer SubstResolvedPath(const ShortText& path) {
  ShortText p = path;
  if (p.AtPosition(2) != ':')
    p = ShortText::Of(static_cast<std::uint8_t>(CurrentDriveLetter())) + ":"_t + p;
  ShortText rest = p.Sub(3, ShortText::kMaxLength);
  if (rest.AtPosition(1) != '\\') rest.Insert("\\"_t, 1);
  p = p.Sub(1, 2) + rest;

  const std::uint8_t upper = UpperCase(p.Sub(1, 1)).AtPosition(1);
  const int drive = upper >= 'A' && upper <= 'Z' ? upper - 'A' + 1 : -1;
  const SubstAnswer subst = drive > 0 ? SubstTarget(drive) : SubstAnswer{};
  // An unsubstituted drive has an empty target, and a first character outside A to Z gets the
  // default answer with error 1. Either way the path comes back normalised, not as it was given.
  if (subst.error != 0 || subst.target.Empty()) return {NormalisePath(p), subst.error};
  ShortText target = subst.target;
  // rest begins with a backslash, so the target gives up its own: "D:\" and "\A.TXT" join as
  // "D:\A.TXT".
  if (target.AtPosition(target.Length()) == '\\') target.SetLength(target.Length() - 1);
  return {NormalisePath(target + rest), 0};
}

PathAnswer CanonicalPath(const ShortText& path) {
  if (!IsNtFamily()) {
    // A network name fails here too (error 3) and goes on to SubstResolvedPath.
    const PathAnswer answer = TrueName(path);
    if (answer.error == 0) return answer;
  }
  return SubstResolvedPath(path);
}

PathAnswer LfnPathForm(const ShortText& path, int kind, std::uint8_t flags) {
  if (flags != 0 && flags != KeepSubstLetter) return {path, 1};
  if (!LongNamesAvailable()) return {path, 0};
  const AskedPath a = SplitPattern(path);

  ShortText result;
  if (const pc::DosError error =
          pc::DosGetPathForm(a.asked, static_cast<std::uint8_t>(kind), flags, result))
    return {path, error};
  return {PutPatternBack(result, a), 0};
}

PathAnswer PathForm(const ShortText& path, int kind, std::uint8_t flags) {
  if (LongNamesAvailable()) return LfnPathForm(path, kind, flags);
  // A flag asks for the SUBSTed letter to stay, which CanonicalPath could replace.
  if (flags != 0) return {path, 0};
  return CanonicalPath(path);
}

PathAnswer LongPathName(const ShortText& path, std::uint8_t flags) {
  return PathForm(path, kLongForm, flags);
}

}  // namespace talmor
