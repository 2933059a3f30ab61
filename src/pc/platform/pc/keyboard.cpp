// The BIOS keyboard: the key buffer in the BIOS data area (head and tail pointers at 001Ah and
// 001Ch, sixteen words from 001Eh, one always left empty) and interrupt 16h.
#include "platform/pc/keyboard.h"

#include <optional>

#include "platform/pc/machine.h"
#include "platform/pc/memory.h"
#include "platform/pc/mouse.h"
#include "platform/pc/power_on.h"

namespace talmor::pc {

namespace {

constexpr std::uint16_t kShiftFlags = 0x17;
constexpr std::uint16_t kHead = 0x1A;
constexpr std::uint16_t kTail = 0x1C;
constexpr std::uint16_t kBufferStartField = 0x80;
constexpr std::uint16_t kBufferEndField = 0x82;
constexpr std::uint16_t kBufferStart = 0x1E;
constexpr std::uint16_t kBufferEnd = kBufferStart + 2 * (kKeyBufferCapacity + 1);

constexpr FarPtr kKeyboardBiosEntry{kBiosRomSegment, 0xE82E};

FarPtr Bda(std::uint16_t offset) {
  return FarPtr{kBiosDataSegment, offset};
}

std::uint16_t Advance(std::uint16_t pointer) {
  pointer = static_cast<std::uint16_t>(pointer + 2);
  return pointer >= kBufferEnd ? kBufferStart : pointer;
}

std::optional<std::uint16_t> PeekBuffer() {
  const std::uint16_t head = PeekWord(Bda(kHead));
  if (head == PeekWord(Bda(kTail))) return std::nullopt;
  return PeekWord(Bda(head));
}

void DropHead() {
  PokeWord(Bda(kHead), Advance(PeekWord(Bda(kHead))));
}

// The key as the functions of the original keyboard give it, or none for a key that only the
// enhanced keyboard has.
std::optional<std::uint16_t> StandardForm(std::uint16_t key) {
  const std::uint8_t scan = key >> 8;
  const std::uint8_t character = key & 0xFF;
  if (scan == 0xE0) {  // keypad Enter and keypad slash
    const bool enter = character == 0x0D || character == 0x0A;
    return static_cast<std::uint16_t>((enter ? 0x1C00 : 0x3500) | character);
  }
  if (scan > 0x84 || (character == 0xF0 && scan != 0)) return std::nullopt;
  if (character == 0xE0 && scan != 0) return static_cast<std::uint16_t>(key & 0xFF00);
  return key;
}

// The key as the functions of the enhanced keyboard give it: the fill-in character F0h that
// marks its own Alt combinations (Alt+Enter 1CF0h) reads as 00h.
std::uint16_t EnhancedForm(std::uint16_t key) {
  if ((key & 0xFF) == 0xF0 && (key >> 8) != 0) return static_cast<std::uint16_t>(key & 0xFF00);
  return key;
}

// The next key the function family can give, dropping keys it cannot give; none when empty.
std::optional<std::uint16_t> NextKey(bool enhanced) {
  while (const auto key = PeekBuffer()) {
    if (enhanced) return EnhancedForm(*key);
    if (const auto standard = StandardForm(*key)) return standard;
    DropHead();
  }
  return std::nullopt;
}

void ReadKey(Registers& r, bool enhanced) {
  NoteKeyPoll();
  std::optional<std::uint16_t> key;
  while (!(key = NextKey(enhanced))) IdleForInput();
  DropHead();
  r.ax = *key;
}

void KeyStatus(Registers& r, bool enhanced) {
  NoteKeyPoll();
  auto key = NextKey(enhanced);
  if (!key) {
    IdleForInput();
    key = NextKey(enhanced);
  }
  r.set_zero(!key);
  if (key) r.ax = *key;
}

}  // namespace

void PowerOnKeyboard() {
  PokeByte(Bda(kShiftFlags), 0);
  PokeWord(Bda(kBufferStartField), kBufferStart);
  PokeWord(Bda(kBufferEndField), kBufferEnd);
  PokeWord(Bda(kHead), kBufferStart);
  PokeWord(Bda(kTail), kBufferStart);
  PokeByte(kKeyboardBiosEntry, 0xCF);  // IRET
  SetVector(0x16, kKeyboardBiosEntry);
}

bool PushKey(std::uint8_t scan_code, std::uint8_t character) {
  const std::uint16_t tail = PeekWord(Bda(kTail));
  const std::uint16_t next = Advance(tail);
  if (next == PeekWord(Bda(kHead))) return false;
  PokeWord(Bda(tail), static_cast<std::uint16_t>(scan_code << 8 | character));
  PokeWord(Bda(kTail), next);
  return true;
}

int BufferedKeyCount() {
  const int head = PeekWord(Bda(kHead));
  const int tail = PeekWord(Bda(kTail));
  const int span = kBufferEnd - kBufferStart;
  return ((tail - head + span) % span) / 2;
}

void KeyboardInterrupt(Registers& r) {
  switch (r.ah()) {
    case 0x00:
      ReadKey(r, false);
      break;
    case 0x01:
      KeyStatus(r, false);
      break;
    case 0x02:
      r.set_al(PeekByte(Bda(kShiftFlags)));
      break;
    case 0x05:
      r.set_al(PushKey(r.ch(), r.cl()) ? 0 : 1);
      break;
    case 0x10:
      ReadKey(r, true);
      break;
    case 0x11:
      KeyStatus(r, true);
      break;
    default:
      break;
  }
}

}  // namespace talmor::pc
