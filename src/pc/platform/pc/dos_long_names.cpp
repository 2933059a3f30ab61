/*
 * Answers two long-name services: one turns a path into its canonical, short or long spelling, the
 * other describes a drive's volume. A path goes through ResolveDosPath in the long form, and
 * ShortDosPath or LongDosPath then writes the resolved components out. The volume answer is the
 * same for every drive that exists.
 */
#include "platform/pc/dos_long_names.h"

#include "platform/pc/dos_drives.h"
#include "platform/pc/dos_names.h"
#include "platform/pc/dos_paths.h"

namespace talmor::pc {

DosError DosGetPathForm(const ShortText& path, std::uint8_t form, std::uint8_t flags,
                        ShortText& result) {
  if (form > kPathFormLong) return kDosInvalidFunction;
  const bool keep_letter = (flags & kPathKeepSubstLetter) != 0;
  ResolvedPath resolved;
  if (form == kPathFormCanonical) {
    if (const DosError error = ResolveDosPath(path, NameForm::kLong, true, resolved)) return error;
    result = DosUpper(LongDosPath(resolved, keep_letter));
    return kDosOk;
  }
  if (const DosError error = ResolveDosPath(path, NameForm::kLong, false, resolved)) return error;
  // A link that leaves the jail sets forbidden and clears exists, so this test has to come first:
  // further down, the same path would be reported as a missing file or directory.
  if (resolved.forbidden) return kDosAccessDenied;
  if (!resolved.parent_exists) return kDosPathNotFound;
  if (!resolved.exists) return kDosFileNotFound;
  result = form == kPathFormShort ? ShortDosPath(resolved, keep_letter)
                                  : LongDosPath(resolved, keep_letter);
  return kDosOk;
}

DosError DosGetVolumeInformation(const ShortText& root, DosVolumeInformation& information) {
  information = DosVolumeInformation();
  const bool root_form =
      (root.Length() == 3 && (root.AtIndex(2) == '\\' || root.AtIndex(2) == '/')) ||
      root.Length() == 2;
  if (!root_form || root.AtIndex(1) != ':') return kDosPathNotFound;
  if (FindDrive(static_cast<char>(root.AtIndex(0))) == nullptr) return kDosInvalidDrive;
  information.file_system = ShortText::FromBytes("FAT");
  information.flags = kVolumeCasePreserved | kVolumeUnicode | kVolumeLongNames;
  information.max_name = 255;
  information.max_path = 260;
  return kDosOk;
}

}  // namespace talmor::pc
