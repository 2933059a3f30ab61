// Drives, current directories, disk space and the truename service, over DOS. The real PC has
// no host file system behind DOS: a "host path" is already a DOS path.
#include "platform/pc/dos_drives.h"

#include "platform/pc/asciiz.h"
#include "platform/pc/dos_paths.h"

namespace talmor::pc {

std::uint8_t DosGetCurrentDrive() {
  Registers r;
  r.set_ah(0x19);
  real::Dos(r);
  return r.al();
}

char CurrentDriveLetter() {
  return static_cast<char>('A' + DosGetCurrentDrive());
}

DosError DosSelectDrive(std::uint8_t drive) {
  Registers r;
  r.set_ah(0x0E);
  r.set_dl(drive);
  real::Dos(r);
  // DOS answers with the number of drives; the drive is selected only when it exists.
  return DosGetCurrentDrive() == drive ? kDosOk : kDosInvalidDrive;
}

DosError DosGetCurrentDirectory(std::uint8_t drive, ShortText& directory) {
  std::uint8_t answer[64] = {};
  Registers r;
  r.set_ah(0x47);
  r.set_dl(drive);
  r.si = real::NearOffset(answer);
  if (const DosError error = real::Dos(r)) return error;
  directory = real::FromAsciiZ(answer, sizeof answer);
  return kDosOk;
}

DosError DosChangeDirectory(const ShortText& path) {
  const real::AsciiZ name(path);
  Registers r;
  r.set_ah(0x3B);
  r.dx = name.Offset();
  return real::Dos(r);
}

DosDiskSpace DosGetDiskSpace(std::uint8_t drive) {
  Registers r;
  r.set_ah(0x36);
  r.set_dl(drive);
  real::Dos(r);
  DosDiskSpace space;
  space.sectors_per_cluster = r.ax;
  if (r.ax == 0xFFFF) return space;
  space.free_clusters = r.bx;
  space.bytes_per_sector = r.cx;
  space.total_clusters = r.dx;
  return space;
}

bool HostPathToDos(const std::string& host_path, ShortText& dos_path) {
  dos_path = ShortText::FromBytes(host_path);
  return true;
}

DosError DosTrueName(const ShortText& path, ShortText& true_name) {
  const real::AsciiZ name(path);
  std::uint8_t answer[128] = {};
  Registers r;
  r.set_ah(0x60);
  r.si = name.Offset();
  r.di = real::NearOffset(answer);
  if (const DosError error = real::Dos(r)) return error;
  true_name = real::FromAsciiZ(answer, sizeof answer);
  return kDosOk;
}

}  // namespace talmor::pc
