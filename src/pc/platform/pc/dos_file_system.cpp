/*
 * Changes host files and directories by their DOS names: each function turns the path into a
 * ResolvedPath, turns away what DOS refuses, and only then calls the host on host_path. The order
 * of the checks decides which error the program sees when several apply. Functions that need an
 * existing file or directory share ResolveExisting; making and removing directories resolve for
 * themselves, since they report a missing name differently.
 */
#include "platform/pc/dos_file_system.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/pc/dos_devices.h"
#include "platform/pc/dos_directory.h"
#include "platform/pc/dos_drives.h"
#include "platform/pc/dos_names.h"
#include "platform/pc/dos_paths.h"

namespace talmor::pc {

namespace {

// The host's last component of a resolved path.
bool HiddenOnHost(const std::string& host_path) {
  // The size is tested before the index because a path that ends in a slash has no byte after it.
  // "/home/.cfg" is hidden, "/home/cfg" is not.
  const std::size_t slash = host_path.rfind('/');
  return slash != std::string::npos && slash + 1 < host_path.size() && host_path[slash + 1] == '.';
}

// Resolves a path that must name an existing file or directory. A device is neither: what is
// asked of it never reaches a host file of its name.
DosError ResolveExisting(const ShortText& path, ResolvedPath& resolved) {
  if (DeviceOfPath(path) != DosDevice::kNone) return kDosAccessDenied;
  // kDosOk is zero, so the condition holds only for a real error; the same form is used
  // throughout.
  if (const DosError error = ResolveDosPath(path, NameForm::kShort, false, resolved)) return error;
  if (resolved.forbidden) return kDosAccessDenied;
  if (!resolved.parent_exists) return kDosPathNotFound;
  if (!resolved.exists) return kDosFileNotFound;
  return kDosOk;
}

}  // namespace

DosError DosDeleteFile(const ShortText& path) {
  ResolvedPath resolved;
  if (const DosError error = ResolveExisting(path, resolved)) return error;
  // The file's own permissions must be asked about here: unlink on the host looks at the
  // directory's permission and would remove a read-only file.
  if (resolved.directory || resolved.system_drive || resolved.write_protected ||
      HostPathReadOnly(resolved.host_path) || HostRefusesWriting(resolved.host_path))
    return kDosAccessDenied;
  // ENOENT can still come up after the checks, when another process removed the file in between.
  if (unlink(resolved.host_path.c_str()) != 0)
    return errno == ENOENT ? kDosFileNotFound : kDosAccessDenied;
  HostEntryChanged(resolved.host_path);
  return kDosOk;
}

DosError DosRenameFile(const ShortText& path, const ShortText& new_path) {
  ResolvedPath from;
  if (const DosError error = ResolveExisting(path, from)) return error;
  if (DeviceOfPath(new_path) != DosDevice::kNone) return kDosAccessDenied;
  ResolvedPath to;
  // Error 2 is kept for the old name; a new name that cannot be resolved that way gives 3.
  if (const DosError error = ResolveDosPath(new_path, NameForm::kShort, false, to))
    return error == kDosFileNotFound ? kDosPathNotFound : error;
  if (!to.parent_exists) return kDosPathNotFound;
  if (to.drive != from.drive) return kDosNotSameDevice;
  // An existing target must be refused before the host call, because rename would silently replace
  // it. This also refuses renaming a file to its own name.
  if (from.directory || from.system_drive || to.forbidden || to.exists ||
      HostPathReadOnly(from.host_path) || HostRefusesWriting(from.host_path))
    return kDosAccessDenied;
  if (std::rename(from.host_path.c_str(), to.host_path.c_str()) != 0) return kDosAccessDenied;
  return kDosOk;
}

DosError DosGetAttributes(const ShortText& path, std::uint16_t& attributes) {
  attributes = 0;
  ResolvedPath resolved;
  if (const DosError error = ResolveExisting(path, resolved)) return error;
  if (resolved.directory) {
    attributes = kAttributeDirectory;
    // The root is left out, so a drive whose host directory starts with a point does not show as
    // hidden.
    if (!resolved.IsRoot() && HiddenOnHost(resolved.host_path)) attributes |= kAttributeHidden;
    return kDosOk;
  }
  attributes = kAttributeArchive;
  if (resolved.system_drive) return kDosOk;
  if (HostPathReadOnly(resolved.host_path)) attributes |= kAttributeReadOnly;
  if (HiddenOnHost(resolved.host_path)) attributes |= kAttributeHidden;
  return kDosOk;
}

DosError DosSetAttributes(const ShortText& path, std::uint16_t attributes) {
  ResolvedPath resolved;
  if (const DosError error = ResolveExisting(path, resolved)) return error;
  if ((attributes & (kAttributeVolume | kAttributeDirectory)) != 0) return kDosAccessDenied;
  if (resolved.system_drive || resolved.write_protected) return kDosAccessDenied;
  // A directory accepts the call, but nothing changes on the host.
  if (resolved.directory) return kDosOk;
  struct stat st {};
  if (stat(resolved.host_path.c_str(), &st) != 0) return kDosFileNotFound;
  const bool read_only = (attributes & kAttributeReadOnly) != 0;
  // When the file already shows the wanted state its permissions are left alone.
  if (read_only == HostPathReadOnly(resolved.host_path)) return kDosOk;
  // Setting takes away all three write bits, clearing gives back the owner's only: 0664 becomes
  // 0444 and then 0644.
  const mode_t mode = read_only ? (st.st_mode & ~static_cast<mode_t>(0222)) : (st.st_mode | 0200);
  // The mask drops the file type bits that st_mode carries beside the permissions.
  if (chmod(resolved.host_path.c_str(), mode & 07777) != 0) return kDosAccessDenied;
  if (!read_only && HostPathReadOnly(resolved.host_path)) return kDosAccessDenied;
  return kDosOk;
}

DosError DosMakeDirectory(const ShortText& path) {
  if (DeviceOfPath(path) != DosDevice::kNone) return kDosAccessDenied;
  ResolvedPath resolved;
  if (const DosError error = ResolveDosPath(path, NameForm::kShort, false, resolved))
    return error == kDosFileNotFound ? kDosPathNotFound : error;
  // Existence comes before the drive checks, but all of these give error 5 except a missing
  // parent, which gives 3.
  if (resolved.forbidden || resolved.exists) return kDosAccessDenied;
  if (!resolved.parent_exists) return kDosPathNotFound;
  if (resolved.system_drive || resolved.write_protected) return kDosAccessDenied;
  // The host narrows 0777 by the process's umask.
  if (mkdir(resolved.host_path.c_str(), 0777) != 0) return kDosAccessDenied;
  HostEntryChanged(resolved.host_path);
  return kDosOk;
}

DosError DosRemoveDirectory(const ShortText& path) {
  if (DeviceOfPath(path) != DosDevice::kNone) return kDosAccessDenied;
  ResolvedPath resolved;
  if (const DosError error = ResolveDosPath(path, NameForm::kShort, false, resolved))
    return error == kDosFileNotFound ? kDosPathNotFound : error;
  if (resolved.forbidden) return kDosAccessDenied;
  if (!resolved.exists) return kDosPathNotFound;
  if (!resolved.directory || resolved.IsRoot() || resolved.system_drive || resolved.write_protected)
    return kDosAccessDenied;
  // The current directory of its drive (or one of its parents) may not go.
  const DosDrive* drive = FindDrive(resolved.drive);
  // The directory is refused when its names begin the current path. With DIR\SUB current, DIR
  // matches and is refused, while DIR\SUB\X is longer and passes. The size test also keeps
  // std::equal from reading past the end of current.
  if (drive->current.size() >= resolved.short_names.size() &&
      std::equal(resolved.short_names.begin(), resolved.short_names.end(), drive->current.begin()))
    return kDosCurrentDirectory;
  // No check for contents is made above: the host's rmdir refuses a directory that is not empty,
  // which becomes error 5.
  if (rmdir(resolved.host_path.c_str()) != 0) return kDosAccessDenied;
  HostEntryChanged(resolved.host_path);
  return kDosOk;
}

}  // namespace talmor::pc
