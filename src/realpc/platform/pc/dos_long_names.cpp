// The long-name services besides the search, over DOS: the forms of a path (7160h) and the
// volume information (71A0h). A DOS without long names refuses both with AX = 7100h.
#include "platform/pc/dos_long_names.h"

#include "platform/pc/asciiz.h"

namespace talmor::pc {

namespace {

constexpr std::uint16_t kNoLongNames = 0x7100;

DosError LongNameCall(Registers& r) {
  const DosError error = real::Dos(r);
  if (error != 0) return error;
  return r.ax == kNoLongNames ? kNoLongNames : kDosOk;
}

}  // namespace

DosError DosGetPathForm(const ShortText& path, std::uint8_t form, std::uint8_t flags,
                        ShortText& result) {
  const real::AsciiZ name(path);
  std::uint8_t answer[261] = {};
  Registers r;
  r.ax = 0x7160;
  r.set_cl(form);
  r.set_ch(flags);
  r.si = name.Offset();
  r.di = real::NearOffset(answer);
  if (const DosError error = LongNameCall(r)) return error;
  result = real::FromAsciiZ(answer, sizeof answer);
  return kDosOk;
}

DosError DosGetVolumeInformation(const ShortText& root, DosVolumeInformation& information) {
  const real::AsciiZ name(root);
  std::uint8_t file_system[32] = {};
  Registers r;
  r.ax = 0x71A0;
  r.dx = name.Offset();
  r.di = real::NearOffset(file_system);
  r.cx = sizeof file_system;
  if (const DosError error = LongNameCall(r)) return error;
  information.file_system = real::FromAsciiZ(file_system, sizeof file_system);
  information.flags = r.bx;
  information.max_name = r.cx;
  information.max_path = r.dx;
  return kDosOk;
}

}  // namespace talmor::pc
