// The BIOS keyboard of the real PC: the buffer is the BIOS's own, in its data area.
#include "platform/pc/keyboard.h"

#include "platform/pc/real_mode.h"

namespace talmor::pc {

namespace {

constexpr std::uint16_t kBiosData = 0x0040;
constexpr std::uint16_t kHead = 0x1A;
constexpr std::uint16_t kTail = 0x1C;
constexpr std::uint16_t kBufferStart = 0x80;
constexpr std::uint16_t kBufferEnd = 0x82;

}  // namespace

bool PushKey(std::uint8_t scan_code, std::uint8_t character) {
  Registers r;
  r.set_ah(0x05);
  r.set_ch(scan_code);
  r.set_cl(character);
  real::RawInterrupt(0x16, r);
  return r.al() == 0;
}

int BufferedKeyCount() {
  const int head = real::FarReadWord(kBiosData, kHead);
  const int tail = real::FarReadWord(kBiosData, kTail);
  const int size =
      real::FarReadWord(kBiosData, kBufferEnd) - real::FarReadWord(kBiosData, kBufferStart);
  if (size <= 0) return 0;
  return ((tail - head + size) % size) / 2;
}

}  // namespace talmor::pc
