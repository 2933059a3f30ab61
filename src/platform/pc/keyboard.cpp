// The BIOS keyboard: the key buffer in the BIOS data area (head and tail pointers at 001Ah and
// 001Ch, sixteen words from 001Eh, one always left empty) and interrupt 16h.
#include "platform/pc/keyboard.h"

#include <optional>

#include "platform/pc/machine.h"
#include "platform/pc/memory.h"
#include "platform/pc/services.h"

namespace talmor::pc {

namespace {

constexpr std::uint16_t kShiftFlags = 0x17;
constexpr std::uint16_t kHead = 0x1A;
constexpr std::uint16_t kTail = 0x1C;
constexpr std::uint16_t kBufferStartField = 0x80;
constexpr std::uint16_t kBufferEndField = 0x82;
constexpr std::uint16_t kBufferStart = 0x1E;
// Comes to 3Eh, one past the last of the sixteen words (1Eh + 2 * 16).
constexpr std::uint16_t kBufferEnd = kBufferStart + 2 * (kKeyBufferCapacity + 1);

constexpr FarPtr kKeyboardBiosEntry{kBiosRomSegment, 0xE82E};

FarPtr Bda(std::uint16_t offset) {
  return FarPtr{kBiosDataSegment, offset};
}

// Steps a buffer pointer to the next word and wraps it: 1Eh gives 20h, while 3Ch would give 3Eh,
// the end, and so goes back to 1Eh.
std::uint16_t Advance(std::uint16_t pointer) {
  pointer = static_cast<std::uint16_t>(pointer + 2);
  return pointer >= kBufferEnd ? kBufferStart : pointer;
}

// The head holds the offset of the oldest key's word. Equal pointers mean an empty buffer, which
// is why PushKey must never let the tail catch up with the head.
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
  // Has to come before the test for scan codes above 84h, which would drop these two keys. E00Dh
  // becomes 1C0Dh and E02Fh becomes 352Fh.
  if (scan == 0xE0) {  // keypad Enter and keypad slash
    const bool enter = character == 0x0D || character == 0x0A;
    return static_cast<std::uint16_t>((enter ? 0x1C00 : 0x3500) | character);
  }
  // F11 (8500h) is dropped here. Character F0h with scan code 0 is a typed character, not an
  // enhanced key, so it stays.
  if (scan > 0x84 || (character == 0xF0 && scan != 0)) return std::nullopt;
  // Up arrives as 48E0h and leaves as 4800h. With scan code 0, E0h is a typed character and passes
  // unchanged.
  if (character == 0xE0 && scan != 0) return static_cast<std::uint16_t>(key & 0xFF00);
  return key;
}

// The next key the function family can give, dropping keys it cannot give; none when empty.
std::optional<std::uint16_t> NextKey(bool enhanced) {
  // The key returned is still in the buffer; only keys the caller's family cannot give are
  // removed. A caller that consumes the key must call DropHead itself.
  while (const auto key = PeekBuffer()) {
    if (enhanced) return key;
    if (const auto standard = StandardForm(*key)) return standard;
    DropHead();
  }
  return std::nullopt;
}

// NextKey leaves its key at the head, so the one DropHead after the loop removes exactly the key
// returned. The wait ends when an idle call has let a key in.
void ReadKey(Registers& r, bool enhanced) {
  std::optional<std::uint16_t> key;
  while (!(key = NextKey(enhanced))) IdleForInput();
  DropHead();
  r.ax = *key;
}

// Idles once when nothing is waiting and then looks again, so a key pushed during the idle call is
// reported at once. AX keeps its old value when there is still no key.
void KeyStatus(Registers& r, bool enhanced) {
  auto key = NextKey(enhanced);
  if (!key) {
    IdleForInput();
    key = NextKey(enhanced);
  }
  r.set_zero(!key);
  if (key) r.ax = *key;
}

}  // namespace

// Must run after ResetMemory, since all its state lives in the machine's memory. Equal head and
// tail make the buffer empty.
void ResetKeyboard(const MachineConfig&) {
  PokeByte(Bda(kShiftFlags), 0);
  // These two fields only publish the bounds: Advance wraps by the constants, so changing the
  // fields does not move the buffer.
  PokeWord(Bda(kBufferStartField), kBufferStart);
  PokeWord(Bda(kBufferEndField), kBufferEnd);
  PokeWord(Bda(kHead), kBufferStart);
  PokeWord(Bda(kTail), kBufferStart);
  PokeByte(kKeyboardBiosEntry, 0xCF);  // IRET
  // The vector leads to the lone IRET, so a jump through it returns at once; the service itself is
  // reached through Interrupt.
  SetVector(0x16, kKeyboardBiosEntry);
}

bool PushKey(std::uint8_t scan_code, std::uint8_t character) {
  const std::uint16_t tail = PeekWord(Bda(kTail));
  const std::uint16_t next = Advance(tail);
  // Tested before anything is written, so a refused key changes nothing. From an empty buffer with
  // head 1Eh, fifteen keys bring the tail to 3Ch; the next step would be 1Eh, the head.
  if (next == PeekWord(Bda(kHead))) return false;
  PokeWord(Bda(tail), static_cast<std::uint16_t>(scan_code << 8 | character));
  PokeWord(Bda(kTail), next);
  return true;
}

int BufferedKeyCount() {
  const int head = PeekWord(Bda(kHead));
  const int tail = PeekWord(Bda(kTail));
  const int span = kBufferEnd - kBufferStart;
  // Adding the span keeps the difference positive after a wrap: head 3Ah and tail 20h give (32 -
  // 58 + 32) % 32 = 6 bytes, so 3 keys.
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

BiosKey KeyForCharacter(std::uint8_t ch) {
  // Scan codes of the US keyboard's main block, with their unshifted and shifted characters.
  struct Entry {
    std::uint8_t scan;
    char plain, shifted;
  };
  static constexpr Entry kKeys[] = {
      {0x02, '1', '!'}, {0x03, '2', '@'},  {0x04, '3', '#'}, {0x05, '4', '$'}, {0x06, '5', '%'},
      {0x07, '6', '^'}, {0x08, '7', '&'},  {0x09, '8', '*'}, {0x0A, '9', '('}, {0x0B, '0', ')'},
      {0x0C, '-', '_'}, {0x0D, '=', '+'},  {0x10, 'q', 'Q'}, {0x11, 'w', 'W'}, {0x12, 'e', 'E'},
      {0x13, 'r', 'R'}, {0x14, 't', 'T'},  {0x15, 'y', 'Y'}, {0x16, 'u', 'U'}, {0x17, 'i', 'I'},
      {0x18, 'o', 'O'}, {0x19, 'p', 'P'},  {0x1A, '[', '{'}, {0x1B, ']', '}'}, {0x1E, 'a', 'A'},
      {0x1F, 's', 'S'}, {0x20, 'd', 'D'},  {0x21, 'f', 'F'}, {0x22, 'g', 'G'}, {0x23, 'h', 'H'},
      {0x24, 'j', 'J'}, {0x25, 'k', 'K'},  {0x26, 'l', 'L'}, {0x27, ';', ':'}, {0x28, '\'', '"'},
      {0x29, '`', '~'}, {0x2B, '\\', '|'}, {0x2C, 'z', 'Z'}, {0x2D, 'x', 'X'}, {0x2E, 'c', 'C'},
      {0x2F, 'v', 'V'}, {0x30, 'b', 'B'},  {0x31, 'n', 'N'}, {0x32, 'm', 'M'}, {0x33, ',', '<'},
      {0x34, '.', '>'}, {0x35, '/', '?'},  {0x39, ' ', ' '},
  };
  // These come before the Ctrl+letter range because 8, 9 and 13 lie inside it and have keys of
  // their own.
  switch (ch) {
    case 8:
      return keys::kBackspace;
    case 9:
      return keys::kTab;
    case 13:
      return keys::kEnter;
    case 27:
      return keys::kEscape;
    case 127:
      return BiosKey{0x0E, 127};  // Ctrl+Backspace
    default:
      break;
  }
  if (ch >= 1 && ch <= 26) {  // Ctrl+letter
    // Borrows the letter's scan code: 3 asks for 'c' and gives {2Eh, 3}. A letter is outside
    // 1..26, so the recursion is one level deep.
    return BiosKey{KeyForCharacter(static_cast<std::uint8_t>('a' + ch - 1)).scan_code, ch};
  }
  for (const Entry& e : kKeys) {
    if (static_cast<std::uint8_t>(e.plain) == ch || static_cast<std::uint8_t>(e.shifted) == ch) {
      return BiosKey{e.scan, ch};
    }
  }
  return BiosKey{0, ch};
}

namespace {
// F1..F10 have consecutive scan codes, F11 and F12 another pair.
BiosKey FunctionKeyOf(int n, std::uint8_t f1, std::uint8_t f11) {
  if (n >= 1 && n <= 10) return BiosKey{static_cast<std::uint8_t>(f1 + n - 1), 0};
  if (n == 11 || n == 12) return BiosKey{static_cast<std::uint8_t>(f11 + n - 11), 0};
  return BiosKey{};
}
}  // namespace

BiosKey FunctionKey(int n) {
  return FunctionKeyOf(n, 0x3B, 0x85);
}
BiosKey ShiftFunctionKey(int n) {
  return FunctionKeyOf(n, 0x54, 0x87);
}
BiosKey CtrlFunctionKey(int n) {
  return FunctionKeyOf(n, 0x5E, 0x89);
}
BiosKey AltFunctionKey(int n) {
  return FunctionKeyOf(n, 0x68, 0x8B);
}

// The digits run 78h for '1' to 80h for '9', with '0' after them at 81h. Letters use their plain
// key's scan code: 'Q' is folded to 'q' and gives 10h.
BiosKey AltKey(std::uint8_t letter_or_digit) {
  std::uint8_t ch = letter_or_digit;
  if (ch >= 'A' && ch <= 'Z') ch = static_cast<std::uint8_t>(ch - 'A' + 'a');
  if (ch >= '1' && ch <= '9') return BiosKey{static_cast<std::uint8_t>(0x78 + ch - '1'), 0};
  if (ch == '0') return BiosKey{0x81, 0};
  if (ch >= 'a' && ch <= 'z') return BiosKey{KeyForCharacter(ch).scan_code, 0};
  return BiosKey{};
}

}  // namespace talmor::pc
