// Directory searches over DOS: find first and next (4Eh, 4Fh) through a disk transfer area of
// the program's own, and the long-name search (714Eh, 714Fh, 71A1h), which a DOS without long
// names refuses with AX = 7100h.
#include "platform/pc/dos_search.h"

#include <cstring>

#include "platform/pc/asciiz.h"

namespace talmor::pc {

namespace {

// The 43 bytes DOS fills: 21 bytes of its own, attribute, time, date, size, name.
struct TransferArea {
  std::uint8_t bytes[43];
};

void SetTransferArea(TransferArea& area) {
  Registers r;
  r.set_ah(0x1A);
  r.dx = real::NearOffset(area.bytes);
  real::Dos(r);
}

std::uint16_t Word(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

std::uint32_t DoubleWord(const std::uint8_t* p) {
  return Word(p) | static_cast<std::uint32_t>(Word(p + 2)) << 16;
}

void Fill(const TransferArea& area, DosSearchRecord& record) {
  std::memcpy(record.state.data(), area.bytes, record.state.size());
  record.attribute = area.bytes[21];
  record.time = Word(area.bytes + 22);
  record.date = Word(area.bytes + 24);
  record.size = DoubleWord(area.bytes + 26);
  record.name = real::FromAsciiZ(area.bytes + 30, 13);
}

// The long-name services answer AX = 7100h where DOS has none of them; some DOS versions do so
// without the carry.
constexpr std::uint16_t kNoLongNames = 0x7100;

DosError LongNameCall(Registers& r) {
  const DosError error = real::Dos(r);
  if (error != 0) return error;
  return r.ax == kNoLongNames ? kNoLongNames : kDosOk;
}

// The record of 714Eh and 714Fh.
struct FindData {
  std::uint8_t bytes[318];
};

void Fill(const FindData& data, DosLongFindRecord& record) {
  record.attributes = DoubleWord(data.bytes);
  record.write_time = DoubleWord(data.bytes + 0x14);
  record.size = static_cast<std::uint64_t>(DoubleWord(data.bytes + 0x20)) << 32 |
                DoubleWord(data.bytes + 0x24);
  record.long_name = real::FromAsciiZ(data.bytes + 0x2C, 260);
  record.short_name = real::FromAsciiZ(data.bytes + 0x130, 14);
}

}  // namespace

DosError DosFindFirst(const ShortText& path, std::uint8_t attributes, DosSearchRecord& record) {
  TransferArea area{};
  SetTransferArea(area);
  const real::AsciiZ name(path);
  Registers r;
  r.set_ah(0x4E);
  r.cx = attributes;
  r.dx = name.Offset();
  if (const DosError error = real::Dos(r)) return error;
  Fill(area, record);
  return kDosOk;
}

DosError DosFindNext(DosSearchRecord& record) {
  TransferArea area{};
  std::memcpy(area.bytes, record.state.data(), record.state.size());
  SetTransferArea(area);
  Registers r;
  r.set_ah(0x4F);
  if (const DosError error = real::Dos(r)) return error;
  Fill(area, record);
  return kDosOk;
}

DosError DosLongFindFirst(const ShortText& path, std::uint8_t allowed, std::uint8_t required,
                          DosLongFindRecord& record, std::uint16_t& handle) {
  FindData data{};
  const real::AsciiZ name(path);
  Registers r;
  r.ax = 0x714E;
  r.set_cl(allowed);
  r.set_ch(required);
  r.si = 1;  // times in DOS form
  r.dx = name.Offset();
  r.di = real::NearOffset(data.bytes);
  if (const DosError error = LongNameCall(r)) return error;
  handle = r.ax;
  Fill(data, record);
  return kDosOk;
}

DosError DosLongFindNext(std::uint16_t handle, DosLongFindRecord& record) {
  FindData data{};
  Registers r;
  r.ax = 0x714F;
  r.bx = handle;
  r.si = 1;
  r.di = real::NearOffset(data.bytes);
  if (const DosError error = LongNameCall(r)) return error;
  Fill(data, record);
  return kDosOk;
}

DosError DosLongFindClose(std::uint16_t handle) {
  Registers r;
  r.ax = 0x71A1;
  r.bx = handle;
  return LongNameCall(r);
}

}  // namespace talmor::pc
