// Interrupt 21h: the kernel's services reached through the registers, with strings and buffers
// in the emulated address space.
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "platform/pc/civil_dates.h"
#include "platform/pc/clock.h"
#include "platform/pc/dos_drives.h"
#include "platform/pc/dos_exec.h"
#include "platform/pc/dos_file_system.h"
#include "platform/pc/dos_files.h"
#include "platform/pc/dos_kernel.h"
#include "platform/pc/dos_long_names.h"
#include "platform/pc/dos_paths.h"
#include "platform/pc/dos_search.h"
#include "platform/pc/machine.h"
#include "platform/pc/machine_state.h"
#include "platform/pc/memory.h"

namespace talmor::pc {

namespace {

// The disk transfer area of the searches; DOS starts it at offset 80h of the program's segment,
// here at offset 80h of the kernel's data.
FarPtr& Dta() {
  // Returned by reference, since 1Ah assigns the new address through it.
  return Machine().disk_transfer.dta;
}

FarPtr At(std::uint16_t segment, std::uint16_t offset) {
  return FarPtr{segment, offset};
}
FarPtr Advance(FarPtr p, std::uint16_t bytes) {
  // The cast makes the offset wrap inside its segment: FFFFh plus 2 gives 0001h, and the segment
  // stays the same.
  return FarPtr{p.segment, static_cast<std::uint16_t>(p.offset + bytes)};
}

// A zero-terminated string; false when no zero comes within 256 bytes.
bool ReadString(FarPtr p, ShortText& text) {
  text = ShortText();
  // The zero may come at index 255 at the latest, so the longest accepted string has 255
  // characters. An empty string is accepted here; what it means is left to the service.
  for (int i = 0; i < 256; ++i) {
    const std::uint8_t c = PeekByte(Advance(p, static_cast<std::uint16_t>(i)));
    if (c == 0) return true;
    text.Append(c);
  }
  return false;
}

// Takes Length() + 1 bytes at p. Limits are applied by the callers: 47h cuts its text to 63
// characters and 71A0h compares with CX first.
void WriteString(FarPtr p, const ShortText& text) {
  CopyToMemory(p, text.Data(), static_cast<std::size_t>(text.Length()));
  PokeByte(Advance(p, static_cast<std::uint16_t>(text.Length())), 0);
}

void Succeed(Registers& r) {
  r.set_carry(false);
}
void Fail(Registers& r, DosError error) {
  r.ax = error;
  r.set_carry(true);
}
// On success only the carry flag changes, so AX keeps what the program passed in.
void Answer(Registers& r, DosError error) {
  if (error != kDosOk)
    Fail(r, error);
  else
    Succeed(r);
}

void PutDword(FarPtr p, std::uint32_t value) {
  // The low word comes first: 00012345h puts 2345h at p and 0001h two bytes further on.
  PokeWord(p, static_cast<std::uint16_t>(value));
  PokeWord(Advance(p, 2), static_cast<std::uint16_t>(value >> 16));
}

// The DTA of a search: 21 state bytes, attribute, time, date, size, name with its zero.
void WriteSearchRecord(FarPtr dta, const DosSearchRecord& record) {
  // FindNext reads these bytes back to go on with the search, so the program has to leave them
  // alone between the calls.
  CopyToMemory(dta, record.state.data(), record.state.size());
  PokeByte(Advance(dta, 0x15), record.attribute);
  PokeWord(Advance(dta, 0x16), record.time);
  PokeWord(Advance(dta, 0x18), record.date);
  PutDword(Advance(dta, 0x1A), record.size);
  // Twelve characters hold a full 8.3 name with its point. The array starts as zeros and has 13
  // bytes, so the last one ends the name even at full length.
  std::array<std::uint8_t, 13> name{};
  std::copy_n(record.name.Data(), std::min(record.name.Length(), 12), name.begin());
  CopyToMemory(Advance(dta, 0x1E), name.data(), name.size());
}

// 100-nanosecond steps since 1601 of a packed DOS date and time.
std::uint64_t FileTime(std::uint32_t dos_date_time) {
  // The date is the high word, the time the low one. 14A163C5h is 1990-05-01 12:30:10: 14A1h
  // splits into 10, 5 and 1, and 63C5h into 12, 30 and 5, the seconds being stored in steps of
  // two.
  const int date = static_cast<int>(dos_date_time >> 16);
  const std::int64_t time = dos_date_time & 0xFFFF;
  const std::int64_t days_since_1970 =
      DaysFromCivil(1980 + (date >> 9), (date >> 5) & 15, date & 31);
  // 134774 is the number of days from 1601-01-01 to 1970-01-01. No time zone is applied: the DOS
  // time is counted as it stands.
  const std::int64_t seconds = (days_since_1970 + 134774) * 86400 + (time >> 11) * 3600 +
                               ((time >> 5) & 63) * 60 + (time & 31) * 2;
  return static_cast<std::uint64_t>(seconds) * 10000000ULL;
}

// The find data of the long-name search.
void WriteLongRecord(FarPtr p, const DosLongFindRecord& record, bool dos_times) {
  // Starting from zeros matters: the fields not written below read as 0, and the names need no
  // terminator of their own.
  std::array<std::uint8_t, 0x13E> data{};
  // Stores the low byte first, whatever the host's byte order: 1234h in two bytes becomes 34h,
  // 12h.
  const auto put = [&](std::size_t at, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
      data[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
  };
  put(0x00, record.attributes, 4);
  const std::uint64_t time = dos_times ? record.write_time : FileTime(record.write_time);
  // The creation, access and write times all get the write time.
  put(0x04, time, 8);
  put(0x0C, time, 8);
  put(0x14, time, 8);
  // The high half of the size goes before the low half, although the bytes inside each half are
  // stored low first.
  put(0x1C, record.size >> 32, 4);
  put(0x20, record.size & 0xFFFFFFFF, 4);
  std::copy_n(record.long_name.Data(), record.long_name.Length(), data.begin() + 0x2C);
  // Thirteen characters from 130h end at 13Ch, so the byte at 13Dh stays zero and closes the name.
  std::copy_n(record.short_name.Data(), std::min(record.short_name.Length(), 13),
              data.begin() + 0x130);
  CopyToMemory(p, data.data(), data.size());
}

// Functions with a path in DS:DX.
bool PathAt(Registers& r, FarPtr p, ShortText& path) {
  // When this gives false the error is already in the registers, and the caller only has to
  // return.
  if (ReadString(p, path)) return true;
  Fail(r, kDosPathNotFound);
  return false;
}

void OpenOrCreate(Registers& r, bool create) {
  ShortText path;
  if (!PathAt(r, At(r.ds, r.dx), path)) return;
  std::uint16_t handle = 0;
  // For 3Dh, AL still holds the open mode at this point, so AX may take the handle only after the
  // call.
  const DosError error =
      create ? DosCreateFile(path, r.cx, handle) : DosOpenFile(path, r.al(), handle);
  if (error != kDosOk) return Fail(r, error);
  r.ax = handle;
  Succeed(r);
}

void ReadOrWrite(Registers& r, bool write) {
  // A count of 0 is passed on and not cut short, because a write of 0 bytes sets the file's
  // length.
  std::vector<std::uint8_t> buffer(r.cx);
  std::uint16_t done = 0;
  DosError error;
  if (write) {
    CopyFromMemory(buffer.data(), At(r.ds, r.dx), buffer.size());
    error = DosWriteFile(r.bx, buffer.data(), r.cx, done);
  } else {
    error = DosReadFile(r.bx, buffer.data(), r.cx, done);
    // Only the bytes really read are copied, so after a short read the rest of the program's
    // buffer keeps its contents.
    if (error == kDosOk) CopyToMemory(At(r.ds, r.dx), buffer.data(), done);
  }
  if (error != kDosOk) return Fail(r, error);
  r.ax = done;
  Succeed(r);
}

void Seek(Registers& r) {
  std::uint32_t position = 0;
  // The halves are joined unsigned and then taken as signed, which lets a program seek backwards:
  // CX FFFFh with DX FFF6h is -10.
  const auto offset = static_cast<std::int32_t>((static_cast<std::uint32_t>(r.cx) << 16) | r.dx);
  if (const DosError error = DosSeekFile(r.bx, offset, r.al(), position)) return Fail(r, error);
  r.ax = static_cast<std::uint16_t>(position);
  r.dx = static_cast<std::uint16_t>(position >> 16);
  Succeed(r);
}

void Attributes(Registers& r) {
  ShortText path;
  // The subfunction is checked before the path is read, so a wrong AL gives error 1 even with a
  // bad path.
  if (r.al() > 1) return Fail(r, kDosInvalidFunction);
  if (!PathAt(r, At(r.ds, r.dx), path)) return;
  if (r.al() == 1) return Answer(r, DosSetAttributes(path, r.cx));
  std::uint16_t attributes = 0;
  if (const DosError error = DosGetAttributes(path, attributes)) return Fail(r, error);
  r.cx = r.ax = attributes;
  Succeed(r);
}

void Execute(Registers& r) {
  if (r.al() != 0) return Fail(r, kDosInvalidFunction);
  ShortText program;
  if (!PathAt(r, At(r.ds, r.dx), program)) return;
  // Parameter block: environment segment, then the far pointer to the command tail (a length
  // byte and the text).
  const FarPtr block = At(r.es, r.bx);
  // A far pointer is stored offset first, so the segment is at 4 and the offset at 2. The
  // environment segment at 0 is not used.
  const FarPtr tail_pointer{PeekWord(Advance(block, 4)), PeekWord(Advance(block, 2))};
  ShortText tail;
  // The tail is capped at 127 characters, what a 128-byte command tail area holds after its length
  // byte. A length of 7 reads the bytes at 1 to 7; a length of 200 is taken as 127.
  const std::uint8_t length = std::min<std::uint8_t>(PeekByte(tail_pointer), 127);
  for (std::uint16_t i = 0; i < length; ++i) tail.Append(PeekByte(Advance(tail_pointer, 1 + i)));
  Answer(r, DosExecute(program, tail));
}

void FindFirst(Registers& r) {
  ShortText path;
  if (!PathAt(r, At(r.ds, r.dx), path)) return;
  DosSearchRecord record;
  // A failed search returns before the transfer area is written, so its old contents stay.
  if (const DosError error = DosFindFirst(path, r.cl(), record)) return Fail(r, error);
  WriteSearchRecord(Dta(), record);
  Succeed(r);
}

void FindNext(Registers& r) {
  DosSearchRecord record;
  // Only the state bytes are taken from the transfer area; DosFindNext gets them in the record. A
  // program may therefore point 1Ah at another area for a second search and come back to the
  // first.
  CopyFromMemory(record.state.data(), Dta(), record.state.size());
  if (const DosError error = DosFindNext(record)) return Fail(r, error);
  WriteSearchRecord(Dta(), record);
  Succeed(r);
}

void TrueName(Registers& r) {
  ShortText path, answer;
  if (!PathAt(r, At(r.ds, r.si), path)) return;
  if (const DosError error = DosTrueName(path, answer)) return Fail(r, error);
  WriteString(At(r.es, r.di), answer);
  Succeed(r);
}

void LongNameFunction(Registers& r) {
  ShortText path;
  switch (r.al()) {
    case 0x60: {
      if (!PathAt(r, At(r.ds, r.si), path)) return;
      ShortText answer;
      if (const DosError error = DosGetPathForm(path, r.cl(), r.ch(), answer))
        return Fail(r, error);
      WriteString(At(r.es, r.di), answer);
      return Succeed(r);
    }
    case 0x4E: {
      if (!PathAt(r, At(r.ds, r.dx), path)) return;
      DosLongFindRecord record;
      std::uint16_t handle = 0;
      if (const DosError error = DosLongFindFirst(path, r.cl(), r.ch(), record, handle))
        return Fail(r, error);
      WriteLongRecord(At(r.es, r.di), record, r.si == 1);
      // The program hands this value back in BX to go on with 714Fh and to end the search with
      // 71A1h.
      r.ax = handle;
      r.cx = 0;  // no character had to be replaced
      return Succeed(r);
    }
    case 0x4F: {
      DosLongFindRecord record;
      if (const DosError error = DosLongFindNext(r.bx, record)) return Fail(r, error);
      WriteLongRecord(At(r.es, r.di), record, r.si == 1);
      r.cx = 0;
      return Succeed(r);
    }
    case 0xA1:
      return Answer(r, DosLongFindClose(r.bx));
    case 0xA0: {
      if (!PathAt(r, At(r.ds, r.dx), path)) return;
      DosVolumeInformation information;
      if (const DosError error = DosGetVolumeInformation(path, information)) return Fail(r, error);
      // The name is written only if it fits with its zero: a three-letter name needs CX of at
      // least 4. With a smaller buffer the call still succeeds and gives the numbers. CX has to be
      // tested before it is overwritten below.
      if (r.cx > information.file_system.Length())
        WriteString(At(r.es, r.di), information.file_system);
      r.bx = information.flags;
      r.cx = information.max_name;
      r.dx = information.max_path;
      return Succeed(r);
    }
    default:
      // AX 7100h with carry set is how programs learn that a long-name function is not supported,
      // and they then turn to the short-name one.
      return Fail(r, 0x7100);
  }
}

}  // namespace

void DosInterrupt(Registers& r) {
  // Declared ahead of the switch because C++ does not let a case label jump past the construction
  // of an object in the same scope.
  ShortText path;
  switch (r.ah()) {
    case 0x0E:
      // No error is reported for the drive asked for; a program that wants to know whether the
      // change took effect asks with 19h.
      DosSelectDrive(r.dl());
      r.set_al(kLastDrive);
      return;
    case 0x19:
      r.set_al(DosGetCurrentDrive());
      return;
    case 0x1A:
      Dta() = At(r.ds, r.dx);
      return;
    case 0x2F:
      r.es = Dta().segment;
      r.bx = Dta().offset;
      return;
    case 0x25:
      SetVector(r.al(), At(r.ds, r.dx));
      return;
    case 0x35: {
      const FarPtr vector = GetVector(r.al());
      r.es = vector.segment;
      r.bx = vector.offset;
      return;
    }
    case 0x2A:
    case 0x2B:
    case 0x2C:
    case 0x2D:
      DosClockFunction(r);
      return;
    case 0x30:
      r.set_al(kDosVersionMajor);
      r.set_ah(kDosVersionMinor);
      r.bx = 0xFF00;  // OEM: Microsoft; no serial number
      r.cx = 0;
      return;
    case 0x33:
      switch (r.al()) {
        case 0x00:
          r.set_dl(0);  // Ctrl-Break checking off
          return;
        case 0x01:
          return;
        case 0x05:
          r.set_dl(3);  // booted from C:
          return;
        case 0x06: {
          std::uint8_t major = 0, minor = 0;
          // This version is asked for separately from the one 30h gives, so the two need not
          // agree.
          DosGetTrueVersion(major, minor);
          r.set_bl(major);
          r.set_bh(minor);
          r.dx = 0;  // revision 0, no version flags
          return;
        }
        default:
          r.set_al(0xFF);
          return;
      }
    case 0x36: {
      const DosDiskSpace space = DosGetDiskSpace(r.dl());
      r.ax = space.sectors_per_cluster;
      // FFFFh in AX is the whole answer for an invalid drive; BX, CX and DX keep their values, and
      // the carry flag is not used by this service.
      if (space.sectors_per_cluster == 0xFFFF) return;
      r.bx = space.free_clusters;
      r.cx = space.bytes_per_sector;
      r.dx = space.total_clusters;
      return;
    }
    case 0x39:
    case 0x3A:
    case 0x3B: {
      if (!PathAt(r, At(r.ds, r.dx), path)) return;
      const DosError error = r.ah() == 0x39   ? DosMakeDirectory(path)
                             : r.ah() == 0x3A ? DosRemoveDirectory(path)
                                              : DosChangeDirectory(path);
      return Answer(r, error);
    }
    case 0x3C:
      return OpenOrCreate(r, true);
    case 0x3D:
      return OpenOrCreate(r, false);
    case 0x3E:
      return Answer(r, DosCloseFile(r.bx));
    case 0x3F:
      return ReadOrWrite(r, false);
    case 0x40:
      return ReadOrWrite(r, true);
    case 0x41:
      if (!PathAt(r, At(r.ds, r.dx), path)) return;
      return Answer(r, DosDeleteFile(path));
    case 0x42:
      return Seek(r);
    case 0x43:
      return Attributes(r);
    case 0x47: {
      ShortText directory;
      if (const DosError error = DosGetCurrentDirectory(r.dl(), directory)) return Fail(r, error);
      WriteString(At(r.ds, r.si), directory.Sub(1, 63));  // the caller's buffer holds 64 bytes
      r.ax = 0x0100;
      return Succeed(r);
    }
    case 0x4B:
      return Execute(r);
    case 0x4C:
      Halt(r.al());
    case 0x4D:
      r.ax = DosChildExitCode();
      return Succeed(r);
    case 0x4E:
      return FindFirst(r);
    case 0x4F:
      return FindNext(r);
    case 0x60:
      return TrueName(r);
    case 0x71:
      return LongNameFunction(r);
    default:
      return Fail(r, kDosInvalidFunction);
  }
}

// Kernel: the searches' transfer area back at its start.
}  // namespace talmor::pc
