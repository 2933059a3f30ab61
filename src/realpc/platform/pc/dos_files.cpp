// File handles and the changes to the file system by name, over DOS itself (int 21h). The
// answers, error codes included, are DOS's own.
#include "platform/pc/dos_files.h"

#include <array>

#include "platform/pc/asciiz.h"
#include "platform/pc/dos_file_system.h"

namespace talmor::pc {

namespace {

// The handles opened with write access (DOS does not tell which, and text files ask).
std::array<std::uint8_t, 32> g_writable{};

// One bit per handle, 256 in all: handle 10 is bit 2 of byte 1. Higher handles are not recorded,
// and DosHandleWritable answers false for them.
void NoteWritable(std::uint16_t handle, bool writable) {
  if (handle >= g_writable.size() * 8) return;
  const auto bit = static_cast<std::uint8_t>(1 << (handle % 8));
  std::uint8_t& byte = g_writable[handle / 8];
  byte = writable ? static_cast<std::uint8_t>(byte | bit) : static_cast<std::uint8_t>(byte & ~bit);
}

// The caller loads the other registers first and reads the answer from `r`. The zero-ended path
// lives in this stack frame, so the DOS call has to be made before returning.
DosError ByName(std::uint8_t function, const ShortText& path, Registers& r) {
  const real::AsciiZ name(path);
  r.set_ah(function);
  r.dx = name.Offset();
  return real::Dos(r);
}

}  // namespace

DosError DosOpenFile(const ShortText& path, std::uint8_t mode, std::uint16_t& handle) {
  Registers r;
  r.set_al(mode);
  if (const DosError error = ByName(0x3D, path, r)) return error;
  handle = r.ax;
  // The low three bits of the mode are the access. Read-only opens are noted too, since DOS reuses
  // handle numbers and an old bit might still be set.
  NoteWritable(handle, (mode & 7) != kOpenRead);
  return kDosOk;
}

DosError DosCreateFile(const ShortText& path, std::uint16_t attributes, std::uint16_t& handle) {
  Registers r;
  r.cx = attributes;
  if (const DosError error = ByName(0x3C, path, r)) return error;
  handle = r.ax;
  NoteWritable(handle, true);
  return kDosOk;
}

DosError DosCloseFile(std::uint16_t handle) {
  Registers r;
  r.set_ah(0x3E);
  r.bx = handle;
  const DosError error = real::Dos(r);
  // After a refused close the handle may still be open, so its bit stays.
  if (error == 0) NoteWritable(handle, false);
  return error;
}

// The data segment (64 KB) holds the program's data, the near heap and the stack: a scan's block
// takes a small part of the heap.
std::uint16_t LargeReadBytes() {
  return 2 * 1024;
}

// `buffer` must lie in the data segment, as only its near offset is passed. Success with `done`
// below `count` is possible: on a disk file it means the end was reached.
DosError DosReadFile(std::uint16_t handle, void* buffer, std::uint16_t count, std::uint16_t& done) {
  Registers r;
  r.set_ah(0x3F);
  r.bx = handle;
  r.cx = count;
  r.dx = real::NearOffset(buffer);
  done = 0;
  if (const DosError error = real::Dos(r)) return error;
  done = r.ax;
  return kDosOk;
}

// A full disk shows as success with `done` below `count`, so callers must compare the two; a
// `count` of 0 cuts or extends the file at the current position.
DosError DosWriteFile(std::uint16_t handle, const void* data, std::uint16_t count,
                      std::uint16_t& done) {
  Registers r;
  r.set_ah(0x40);
  r.bx = handle;
  r.cx = count;
  r.dx = real::NearOffset(data);
  done = 0;
  if (const DosError error = real::Dos(r)) return error;
  done = r.ax;
  return kDosOk;
}

DosError DosSeekFile(std::uint16_t handle, std::int32_t offset, std::uint8_t origin,
                     std::uint32_t& position) {
  Registers r;
  r.set_ah(0x42);
  r.set_al(origin);
  r.bx = handle;
  // The signed offset goes as CX:DX, high word first: -2 becomes FFFFh and FFFEh. The new position
  // comes back in DX:AX.
  r.cx = static_cast<std::uint16_t>(static_cast<std::uint32_t>(offset) >> 16);
  r.dx = static_cast<std::uint16_t>(offset);
  if (const DosError error = real::Dos(r)) return error;
  position = static_cast<std::uint32_t>(r.dx) << 16 | r.ax;
  return kDosOk;
}

bool DosHandleIsDevice(std::uint16_t handle) {
  Registers r;
  r.ax = 0x4400;  // IOCTL: device information
  r.bx = handle;
  return real::Dos(r) == 0 && (r.dx & 0x80) != 0;
}

bool DosHandleWritable(std::uint16_t handle) {
  // DOS opens these before the program starts, so they need no bit from DosOpenFile.
  if (handle < 5) return true;  // the standard handles
  if (handle >= g_writable.size() * 8) return false;
  return (g_writable[handle / 8] >> (handle % 8) & 1) != 0;
}

DosError DosDeleteFile(const ShortText& path) {
  Registers r;
  return ByName(0x41, path, r);
}

DosError DosRenameFile(const ShortText& path, const ShortText& new_path) {
  const real::AsciiZ new_name(new_path);
  Registers r;
  // The new name goes in ES:DI; real::Dos sets ES to the data segment, and `new_name` must outlive
  // the call in ByName.
  r.di = new_name.Offset();
  return ByName(0x56, path, r);
}

DosError DosGetAttributes(const ShortText& path, std::uint16_t& attributes) {
  Registers r;
  r.set_al(0x00);
  if (const DosError error = ByName(0x43, path, r)) return error;
  attributes = r.cx;
  return kDosOk;
}

DosError DosSetAttributes(const ShortText& path, std::uint16_t attributes) {
  Registers r;
  r.set_al(0x01);
  r.cx = attributes;
  return ByName(0x43, path, r);
}

DosError DosMakeDirectory(const ShortText& path) {
  Registers r;
  return ByName(0x39, path, r);
}

DosError DosRemoveDirectory(const ShortText& path) {
  Registers r;
  return ByName(0x3A, path, r);
}

}  // namespace talmor::pc
