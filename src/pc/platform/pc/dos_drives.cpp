/*
 * Builds the table of DOS drives at boot and answers questions about it: the host directory and
 * current directory of a letter, its disk space, the DOS path of a host file and whether that file
 * may be written. The table sits in the machine's state in letter order. PowerOnDrives fills it in
 * steps that lean on one another: configured drives, substituted drives resolved through them, the
 * system drive, then drives placed on letters still free. Host paths are matched as text after
 * links are resolved, and turned into short names through the directory listings.
 */
#include "platform/pc/dos_drives.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>

#include "platform/pc/dos_directory.h"
#include "platform/pc/dos_names.h"
#include "platform/pc/dos_paths.h"
#include "platform/pc/dos_system_drive.h"
#include "platform/pc/machine_state.h"
#include "platform/pc/running_program.h"

namespace talmor::pc {

namespace {

DrivesState& State() {
  return Machine().drives;
}

// The longest current directory DOS keeps: 64 characters after "C:\".
constexpr int kMaxCurrentDirectory = 64;

// An empty result means failure, which includes a path that does not exist. Given a null buffer,
// realpath allocates the result, so it is freed here.
std::string RealPath(const std::string& path) {
  char* real = realpath(path.c_str(), nullptr);
  if (real == nullptr) return std::string();
  std::string resolved(real);
  std::free(real);
  return resolved;
}

bool IsHostDirectory(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The short names of a resolved host path below a root, found entry by entry; false when one
// of them is not listed (unreadable directory, name too long for DOS).
bool ShortNamesBelow(const std::string& root, const std::string& host_path,
                     std::vector<ShortText>& names) {
  // When a component is not listed, names keeps those found before it; the boot code makes use of
  // that.
  names.clear();
  std::string directory = root;
  // Skips the root and its slash: below "/home/u" (7 characters) the first name starts at 8. "/"
  // is its own slash, so names start at 1. A path equal to its root leaves no names and succeeds.
  std::size_t pos = root == "/" ? 1 : root.size() + 1;
  while (pos <= host_path.size()) {
    std::size_t end = host_path.find('/', pos);
    if (end == std::string::npos) end = host_path.size();
    const std::string name = host_path.substr(pos, end - pos);
    pos = end + 1;
    if (name.empty()) continue;
    const std::shared_ptr<const HostDirectory> listing = ReadHostDirectory(directory);
    if (listing == nullptr) return false;
    const std::size_t found = listing->FindHostName(name);
    if (found == HostDirectory::kNone) return false;
    names.push_back(listing->Entry(found).short_name);
    directory = JoinHostPath(directory, name);
  }
  return true;
}

// The slash test keeps "/home/ann" from holding "/home/anna/x". The root "/" needs its own case,
// because the character after it is already part of a name.
bool UnderRoot(const std::string& root, const std::string& path) {
  if (root == "/" || path == root) return true;
  return path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
         path[root.size()] == '/';
}

bool Listed(const std::vector<std::string>& list, const std::string& host_path) {
  // Spares resolving the path for every file asked about when nothing is listed. The match is on
  // the whole resolved path: a link to a listed file counts as listed, a file inside a listed
  // directory does not.
  if (list.empty()) return false;
  const std::string real = RealPath(host_path);
  return std::find(list.begin(), list.end(), real) != list.end();
}

std::vector<std::string> ResolvedList(const std::vector<std::string>& paths) {
  std::vector<std::string> list;
  for (const std::string& path : paths) {
    const std::string real = RealPath(path);
    // A path that cannot be resolved yet is kept as written, so it can still match once the file
    // exists, provided it was written in resolved form.
    list.push_back(real.empty() ? path : real);
  }
  return list;
}

// Z:, or the highest letter no configured drive or substituted drive asks for.
char ChooseSystemDrive(const MachineConfig& config) {
  // The configuration is asked, not the table, so a letter stays reserved even if its drive could
  // not be set up. With drives C and Z and a substituted Y, the answer is X.
  for (char letter = 'Z'; letter >= 'A'; --letter) {
    const auto asks = [&](char wanted) {
      return DosUpper(static_cast<std::uint8_t>(wanted)) == static_cast<std::uint8_t>(letter);
    };
    if (config.drives.empty() && letter == 'C') continue;  // the host file system
    if (std::none_of(config.drives.begin(), config.drives.end(),
                     [&](const DriveConfig& d) { return asks(d.letter); }) &&
        std::none_of(config.substs.begin(), config.substs.end(),
                     [&](const SubstConfig& s) { return asks(s.letter); }))
      return letter;
  }
  return 0;
}

// Adding and sorting can move the entries, so a pointer from FindDrive must not be used after this
// call. Letter order is what SubstitutedDrives and the fallback for the current drive rely on.
void AddDrive(DosDrive drive) {
  State().drives.push_back(std::move(drive));
  std::sort(State().drives.begin(), State().drives.end(),
            [](const DosDrive& a, const DosDrive& b) { return a.letter < b.letter; });
}

// The host's temporary directory as a confined drive on the highest free letter. A user who may
// not write the host's root still gets a drive for the toolkit's temporary files.
void AddScratchDrive() {
  const char* tmpdir = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset, and one that is not a usable directory falls back to /tmp. If
  // that fails too, there is no scratch drive.
  std::string root = RealPath(tmpdir != nullptr && *tmpdir != 0 ? tmpdir : "/tmp");
  if (root.empty() || !IsHostDirectory(root)) root = RealPath("/tmp");
  if (root.empty() || !IsHostDirectory(root)) return;
  for (char letter = 'Z'; letter > 'C'; --letter) {
    if (FindDrive(letter) != nullptr) continue;
    DosDrive scratch;
    scratch.letter = letter;
    scratch.root = root;
    scratch.jail = root;
    scratch.scratch = true;
    State().scratch_drive = letter;
    AddDrive(std::move(scratch));
    return;
  }
}

// A host directory as a write-protected drive of its own on the highest free letter when no
// drive holds it (see dos_drives.h); the letter, or 0.
char AddOwnDrive(const std::string& host_directory) {
  const std::string directory = RealPath(host_directory);
  ShortText dos_path;
  // HostPathToDos also fails when the DOS path would be too long or a component has no short name,
  // so such a directory gets a drive even though it lies below an existing root.
  if (directory.empty() || HostPathToDos(directory, dos_path)) return 0;
  for (char letter = 'Z'; letter > 'A'; --letter) {
    if (FindDrive(letter) != nullptr) continue;
    DosDrive drive;
    drive.letter = letter;
    drive.root = directory;
    drive.jail = directory;
    drive.write_protected = true;
    AddDrive(std::move(drive));
    return letter;
  }
  return 0;
}

}  // namespace

DosDrive* FindDrive(char letter) {
  const char upper = static_cast<char>(DosUpper(static_cast<std::uint8_t>(letter)));
  for (DosDrive& drive : State().drives)
    if (drive.letter == upper) return &drive;
  return nullptr;
}

char CurrentDriveLetter() {
  return State().current_drive;
}

// Counts from 1 = A, so 3 gives 'C' and 26 gives 'Z'; DosSelectDrive counts from 0, which is why
// its limit test differs.
DosDrive* DriveOfNumber(std::uint8_t number) {
  if (number == 0) return FindDrive(State().current_drive);
  if (number > kLastDrive) return nullptr;
  return FindDrive(static_cast<char>('A' + number - 1));
}

std::uint8_t DosGetCurrentDrive() {
  return static_cast<std::uint8_t>(State().current_drive - 'A');
}

DosError DosSelectDrive(std::uint8_t drive) {
  if (drive >= kLastDrive || FindDrive(static_cast<char>('A' + drive)) == nullptr)
    return kDosInvalidDrive;
  State().current_drive = static_cast<char>('A' + drive);
  return kDosOk;
}

DosError DosGetCurrentDirectory(std::uint8_t drive, ShortText& directory) {
  directory = ShortText();
  const DosDrive* found = DriveOfNumber(drive);
  if (found == nullptr) return kDosInvalidDrive;
  for (std::size_t i = 0; i < found->current.size(); ++i) {
    if (i > 0) directory.Append('\\');
    directory.Append(found->current[i]);
  }
  return kDosOk;
}

DosError DosChangeDirectory(const ShortText& path) {
  ResolvedPath resolved;
  const DosError error = ResolveDosPath(path, NameForm::kShort, false, resolved);
  // A missing last component is reported as a missing path, since a directory was asked for.
  if (error != kDosOk) return error == kDosFileNotFound ? kDosPathNotFound : error;
  if (resolved.forbidden) return kDosAccessDenied;
  if (!resolved.exists || !resolved.directory) return kDosPathNotFound;
  int length = 0;
  // Counts one separator per name, one too many: WORK\SRC adds up to 5 + 4 = 9, and the test takes
  // 1 off to get 8. The root gives -1 and passes.
  for (const ShortText& name : resolved.short_names) length += name.Length() + 1;
  if (length - 1 > kMaxCurrentDirectory) return kDosPathNotFound;
  // Changes the directory of the drive the path names; the current drive stays as it is.
  FindDrive(resolved.drive)->current = resolved.short_names;
  return kDosOk;
}

DosDiskSpace DosGetDiskSpace(std::uint8_t drive) {
  DosDiskSpace space;
  const DosDrive* found = DriveOfNumber(drive);
  // The default answer has FFFFh sectors per cluster, which tells the caller that the drive does
  // not exist.
  if (found == nullptr) return space;
  if (found->system) {
    space.bytes_per_sector = 512;
    space.sectors_per_cluster = 1;
    space.total_clusters = kSystemDriveClusters;
    space.free_clusters = 0;
    return space;
  }
  struct statvfs vfs {};
  std::uint64_t total = 0, free = 0;
  // If the host gives no figures, both totals stay 0 and the drive is shown as existing but
  // without space.
  if (statvfs(found->root.c_str(), &vfs) == 0) {
    total = static_cast<std::uint64_t>(vfs.f_blocks) * vfs.f_frsize;
    // Nothing can be written on a write-protected drive: no free space, so no temporary file
    // goes there.
    if (!found->write_protected) free = static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize;
  }
  space.bytes_per_sector = 512;
  space.sectors_per_cluster = 1;
  // Doubles the cluster until the count fits 16 bits. For 100 MB (104857600 bytes), 1 sector gives
  // 204800 clusters, 2 give 102400 and 4 give 51200, which fits. At 64 sectors the count is
  // clamped instead: 65535 clusters of 32768 bytes stay just under 2 GB.
  while (space.sectors_per_cluster < 64 && total / (512ULL * space.sectors_per_cluster) > 0xFFFF)
    space.sectors_per_cluster = static_cast<std::uint16_t>(space.sectors_per_cluster * 2);
  const std::uint64_t cluster = 512ULL * space.sectors_per_cluster;
  space.total_clusters =
      static_cast<std::uint16_t>(std::min<std::uint64_t>(total / cluster, 0xFFFF));
  // Free space is limited by the clamped total, so it cannot exceed the size shown.
  space.free_clusters =
      static_cast<std::uint16_t>(std::min<std::uint64_t>(free / cluster, space.total_clusters));
  return space;
}

std::vector<SubstitutedDrive> SubstitutedDrives() {
  std::vector<SubstitutedDrive> list;
  for (const DosDrive& drive : State().drives) {
    if (drive.subst_of == 0) continue;
    SubstitutedDrive subst;
    subst.letter = drive.letter;
    subst.target.Append(static_cast<std::uint8_t>(drive.subst_of)).Append(':').Append('\\');
    for (std::size_t i = 0; i < drive.subst_short_path.size(); ++i) {
      if (i > 0) subst.target.Append('\\');
      subst.target.Append(drive.subst_short_path[i]);
    }
    list.push_back(subst);
  }
  return list;
}

bool HostPathToDos(const std::string& host_path, ShortText& dos_path) {
  const std::string real = RealPath(host_path);
  if (real.empty()) return false;
  const DosDrive* best = nullptr;
  // The deepest root wins: with roots /home and /home/work, a file in /home/work goes to the
  // second drive. Equal roots go to the lower letter. The system drive must be skipped because its
  // empty root would match any absolute path.
  for (const DosDrive& drive : State().drives)
    if (drive.subst_of == 0 && !drive.system && !drive.scratch && UnderRoot(drive.root, real) &&
        (best == nullptr || drive.root.size() > best->root.size()))
      best = &drive;
  if (best == nullptr) return false;
  std::vector<ShortText> names;
  if (!ShortNamesBelow(best->root, real, names)) return false;
  dos_path = ShortText();
  dos_path.Append(static_cast<std::uint8_t>(best->letter)).Append(':').Append('\\');
  // Counts the characters alongside the text: C:\WORK\A.TXT is 3 + 4 + 1 + 5 = 13.
  int length = 3;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) dos_path.Append('\\');
    dos_path.Append(names[i]);
    length += names[i].Length() + (i > 0 ? 1 : 0);
  }
  // A path that is too long has already been written to dos_path, so callers must go by the
  // result.
  return length <= kMaxShortPath;
}

bool HostPathReadOnly(const std::string& host_path) {
  struct stat st {};
  // Mode 0444 has no write bit and is read-only; 0644 keeps the owner's bit and is not, whoever
  // asks. Directories are exempt from this test, though the list can still name them.
  if (stat(host_path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode) && (st.st_mode & 0222) == 0)
    return true;
  return Listed(State().read_only_paths, host_path);
}

// The mode must include the file type bits of st_mode, not just the permissions, or a directory
// would be taken for a file.
bool HostPathReadOnly(const std::string& host_path, unsigned mode) {
  if (!S_ISDIR(mode) && (mode & 0222) == 0) return true;
  return Listed(State().read_only_paths, host_path);
}

bool HostRefusesWriting(const std::string& host_path) {
  // A path that does not exist also counts as refused, because access fails on it.
  if (access(host_path.c_str(), W_OK) != 0) return true;
  return Listed(State().write_protected_paths, host_path);
}

char SystemDriveLetter() {
  return State().system_drive;
}

char ScratchDriveLetter() {
  return State().scratch_drive;
}

char ProgramDriveLetter() {
  return State().program_drive;
}

void PowerOnDrives(const MachineConfig& config) {
  State().read_only_paths = ResolvedList(config.read_only_host_paths);
  State().write_protected_paths = ResolvedList(config.write_protected_host_paths);

  if (config.drives.empty()) {
    DosDrive host;
    host.letter = 'C';
    host.root = "/";
    char cwd[PATH_MAX];
    // The result is not checked: if some component has no short name, the current directory is the
    // nearest one above it that has. The jail stays empty, so this drive is unconfined.
    if (getcwd(cwd, sizeof cwd) != nullptr) ShortNamesBelow("/", RealPath(cwd), host.current);
    AddDrive(std::move(host));
  }
  for (const DriveConfig& config_drive : config.drives) {
    const char letter = static_cast<char>(DosUpper(static_cast<std::uint8_t>(config_drive.letter)));
    // The first entry for a letter wins; later ones and invalid letters are skipped.
    if (letter < 'A' || letter > 'Z' || FindDrive(letter) != nullptr) continue;
    DosDrive drive;
    drive.letter = letter;
    drive.root = RealPath(config_drive.host_directory);
    if (drive.root.empty() || !IsHostDirectory(drive.root)) continue;
    if (config_drive.confined) drive.jail = drive.root;
    // Must come before the current directory is set, since DosChangeDirectory finds the drive
    // through the table.
    AddDrive(std::move(drive));
    if (!config_drive.current_directory.empty()) {
      ShortText path;
      path.Append(static_cast<std::uint8_t>(letter)).Append(':').Append('\\');
      path.Append(ShortText::FromUtf8(config_drive.current_directory));
      DosChangeDirectory(path);  // a directory that is not there leaves the root current
    }
  }
  for (const SubstConfig& subst : config.substs) {
    const char letter = static_cast<char>(DosUpper(static_cast<std::uint8_t>(subst.letter)));
    if (letter < 'A' || letter > 'Z' || FindDrive(letter) != nullptr) continue;
    ResolvedPath target;
    if (ResolveDosPath(ShortText::FromUtf8(subst.target), NameForm::kLong, false, target) !=
            kDosOk ||
        !target.exists || !target.directory || target.system_drive)
      continue;
    DosDrive drive;
    drive.letter = letter;
    drive.root = target.host_path;
    // Takes over the confinement of the target's drive, so a substitution cannot open a way out of
    // it.
    drive.jail = FindDrive(target.drive)->jail;
    drive.subst_of = target.true_drive;
    // Joins the target drive's own prefix and the names below it: prefix WORK and name SRC give
    // WORK\SRC, which SubstitutedDrives shows after the letter in subst_of.
    drive.subst_short_path = target.true_short_prefix;
    drive.subst_short_path.insert(drive.subst_short_path.end(), target.short_names.begin(),
                                  target.short_names.end());
    drive.subst_long_path = target.true_long_prefix;
    drive.subst_long_path.insert(drive.subst_long_path.end(), target.long_names.begin(),
                                 target.long_names.end());
    AddDrive(std::move(drive));
  }

  // Placed before the scratch, program and document drives, which take the highest free letter:
  // with Z: as system drive, the next one gets Y: if that is free.
  State().system_drive = ChooseSystemDrive(config);
  if (State().system_drive != 0) {
    DosDrive system;
    system.letter = State().system_drive;
    system.system = true;
    AddDrive(std::move(system));
  }

  if (config.drives.empty() && config.scratch_drive) AddScratchDrive();
  State().program_drive = AddOwnDrive(ProgramHostDirectory(config));
  if (!config.document_host_directory.empty()) AddOwnDrive(config.document_host_directory);

  // If the wanted drive was not set up, the lowest letter in the table becomes current.
  const char wanted = static_cast<char>(DosUpper(static_cast<std::uint8_t>(config.current_drive)));
  if (FindDrive(wanted) != nullptr)
    State().current_drive = wanted;
  else if (!State().drives.empty())
    State().current_drive = State().drives.front().letter;
}

}  // namespace talmor::pc
