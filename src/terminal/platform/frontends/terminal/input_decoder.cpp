#include "platform/frontends/terminal/input_decoder.h"

#include <algorithm>

#include "base/cp437.h"
#include "platform/frontends/terminal/named_keys.h"
#include "platform/pc/mouse_input.h"

namespace talmor::terminal {

namespace {

constexpr char kEsc = '\x1B';
// A sequence longer than this is garbage: its bytes are dropped instead of waited for.
constexpr std::size_t kLongestSequence = 48;
// Mouse coordinates past this are clamped (the driver clamps into its own range anyway).
constexpr int kLargestCoordinate = 1000;

InputEvent KeyEvent(PcKey key) {
  InputEvent e;
  e.kind = InputEvent::Kind::kKey;
  e.key = key;
  return e;
}

std::optional<InputEvent> Named(NamedKey key, int modifiers = 0) {
  const auto code = NamedKeyCode(key, modifiers);
  if (!code) return std::nullopt;
  return KeyEvent(*code);
}

// Parameters of a CSI sequence: numbers separated by ';' (empty ones are 0).
struct Params {
  int values[8] = {};
  int count = 0;
  int At(int i, int otherwise) const { return i < count && values[i] > 0 ? values[i] : otherwise; }
};

Params ParseParams(std::string_view text) {
  Params p;
  int value = 0;
  bool any = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      value = std::min(value * 10 + (c - '0'), 100000);
      any = true;
    } else if (c == ';' || c == ':') {
      if (p.count < 8) p.values[p.count++] = value;
      value = 0;
      any = true;
    }
  }
  if (any && p.count < 8) p.values[p.count++] = value;
  return p;
}

// xterm's modifier parameter: 1 + (Shift 1, Alt 2, Ctrl 4).
int Modifiers(int parameter) {
  return parameter >= 2 ? (parameter - 1) & 7 : 0;
}

// Keys of the form Esc [ n ~ (VT220, xterm, rxvt and the Linux console).
std::optional<NamedKey> TildeKey(int n) {
  switch (n) {
    case 1:
    case 7:
      return NamedKey::kHome;
    case 2:
      return NamedKey::kInsert;
    case 3:
      return NamedKey::kDelete;
    case 4:
    case 8:
      return NamedKey::kEnd;
    case 5:
      return NamedKey::kPageUp;
    case 6:
      return NamedKey::kPageDown;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return FunctionKey(n - 10);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return FunctionKey(n - 11);
    case 23:
    case 24:
      return FunctionKey(n - 12);
    default:
      return std::nullopt;
  }
}

// Keys named by the final byte of Esc [ ... x or Esc O x.
std::optional<NamedKey> LetterKey(char final) {
  switch (final) {
    case 'A':
      return NamedKey::kUp;
    case 'B':
      return NamedKey::kDown;
    case 'C':
      return NamedKey::kRight;
    case 'D':
      return NamedKey::kLeft;
    case 'H':
      return NamedKey::kHome;
    case 'F':
      return NamedKey::kEnd;
    case 'P':
      return NamedKey::kF1;
    case 'Q':
      return NamedKey::kF2;
    case 'R':
      return NamedKey::kF3;
    case 'S':
      return NamedKey::kF4;
    case 'Z':
      return NamedKey::kBackTab;
    default:
      return std::nullopt;
  }
}

}  // namespace

void InputDecoder::AddSequence(std::string_view bytes, PcKey key) {
  if (bytes.size() < 2 || bytes[0] != kEsc || bytes.size() > kLongestSequence) return;
  for (Sequence& s : sequences_) {
    if (s.bytes == bytes) return;  // the first definition wins
  }
  sequences_.push_back({std::string(bytes), key});
}

void InputDecoder::Feed(std::string_view bytes, std::uint64_t now_ms,
                        std::vector<InputEvent>& out) {
  if (bytes.empty()) return;
  escape_alone_ = pending_.size() == 1 && pending_[0] == kEsc;
  pending_.append(bytes);
  last_byte_ms_ = now_ms;
  Drain(false, out);
}

void InputDecoder::Expire(std::uint64_t now_ms, std::vector<InputEvent>& out) {
  if (pending_.empty() || now_ms < last_byte_ms_ + options_.escape_delay_ms) return;
  Drain(true, out);
}

std::optional<std::uint64_t> InputDecoder::Deadline() const {
  if (pending_.empty()) return std::nullopt;
  return last_byte_ms_ + options_.escape_delay_ms;
}

void InputDecoder::Drain(bool final, std::vector<InputEvent>& out) {
  std::size_t pos = 0;
  while (pos < pending_.size()) {
    if (discarding_) {
      // The rest of an overlong sequence: its bytes up to the final one go unread.
      const auto b = static_cast<std::uint8_t>(pending_[pos]);
      if (b < 0x20 || b > 0x7E) {
        discarding_ = false;
        continue;
      }
      ++pos;
      if (b >= 0x40) discarding_ = false;
      continue;
    }
    Step step = ParseAt(std::string_view(pending_).substr(pos), final, pos == 0 && escape_alone_);
    if (step.consumed == 0) break;
    pos += step.consumed;
    if (step.event) out.push_back(*step.event);
  }
  pending_.erase(0, pos);
  if (pos > 0) escape_alone_ = false;
}

InputDecoder::Step InputDecoder::ParseAt(std::string_view s, bool final, bool escape_alone) {
  const auto b = static_cast<std::uint8_t>(s[0]);
  if (b == 0x1B) return ParseEscape(s, final, escape_alone);
  if (b < 0x80) return {1, KeyEvent(ByteKeyCode(b))};
  return ParseText(s, final);
}

InputDecoder::Step InputDecoder::ParseEscape(std::string_view s, bool final, bool escape_alone) {
  const Step esc_key{1, KeyEvent(ByteKeyCode(0x1B))};
  bool may_grow = false;
  // The terminal's own sequences first, longest match wins.
  const Sequence* best = nullptr;
  for (const Sequence& seq : sequences_) {
    if (s.starts_with(seq.bytes)) {
      if (!best || seq.bytes.size() > best->bytes.size()) best = &seq;
    } else if (seq.bytes.starts_with(s)) {
      may_grow = true;
    }
  }
  if (best && !may_grow) return {best->bytes.size(), KeyEvent(best->key)};

  Step step;
  if (s.size() < 2) {
    step.consumed = 0;
  } else if (s[1] == '[') {
    step = ParseCsi(s);
  } else if (s[1] == 'O') {
    step = ParseSs3(s);
  } else if (escape_alone || s[1] == kEsc) {
    // The Esc key, then another key typed later (or Esc twice: Alt+Esc has no code the BIOS
    // read of the original keyboard gives).
    return esc_key;
  } else if (may_grow && !final) {
    return {};  // a sequence of this terminal's own may follow
  } else {
    return ParseAlt(s, final);
  }
  if (step.consumed > 0) {
    // A longer terminfo match may still be on its way: only a complete built-in form decides.
    if (best && best->bytes.size() >= step.consumed)
      return {best->bytes.size(), KeyEvent(best->key)};
    return step;
  }
  if (best && final) return {best->bytes.size(), KeyEvent(best->key)};
  if (!final) return {};
  // Nothing more came: Esc [ and Esc O that start no sequence are Alt with [ or O.
  return s.size() < 2 || escape_alone ? esc_key : ParseAlt(s.substr(0, 2), true);
}

// Esc then the byte (or character) of a key, in one read: Alt with that key. Alt with a
// character beyond ASCII, or with a key the BIOS gives nothing for, is dropped.
InputDecoder::Step InputDecoder::ParseAlt(std::string_view s, bool final) const {
  if (static_cast<std::uint8_t>(s[1]) >= 0x80) {
    const Step text = ParseText(s.substr(1), final);
    if (text.consumed == 0) return {};
    return {1 + text.consumed, std::nullopt};
  }
  const auto key = AltKeyCode(static_cast<std::uint8_t>(s[1]));
  if (!key) return {2, std::nullopt};
  return {2, KeyEvent(*key)};
}

InputDecoder::Step InputDecoder::ParseCsi(std::string_view s) {
  if (s.size() < 3) return {};
  if (s[2] == 'M') return ParseX10Mouse(s);
  if (s[2] == '<') return ParseSgrMouse(s);
  if (s[2] == '[') {  // Linux console F1..F5: Esc [ [ A .. E
    if (s.size() < 4) return {};
    if (s[3] >= 'A' && s[3] <= 'E') return {4, Named(FunctionKey(s[3] - 'A' + 1))};
    return {4, std::nullopt};
  }
  std::size_t i = 2;
  while (i < s.size() && i < kLongestSequence) {
    const char c = s[i];
    if (c == '$' && i > 2) break;  // rxvt's Shift forms end with '$'
    if (c >= 0x40 && c <= 0x7E) break;
    if (c < 0x20 || static_cast<std::uint8_t>(c) > 0x7E) {
      return {i, std::nullopt};  // broken sequence: drop what came so far
    }
    ++i;
  }
  if (i >= kLongestSequence) {
    discarding_ = true;
    return {i, std::nullopt};
  }
  if (i >= s.size()) return {};
  const char final = s[i];
  const std::string_view body = s.substr(2, i - 2);
  const Step ignored{i + 1, std::nullopt};
  if (!body.empty() && (body[0] < '0' || body[0] > ';')) return ignored;  // replies, private forms
  const Params p = ParseParams(body);
  if (final == '~' || final == '^' || final == '@' || final == '$') {
    const auto key = TildeKey(p.At(0, 0));
    if (!key) return ignored;  // bracketed paste marks and the like
    int mods = Modifiers(p.At(1, 1));
    if (final == '^' || final == '@') mods |= kCtrl;  // rxvt's Ctrl forms
    if (final == '$' || final == '@') mods |= kShift;
    // rxvt numbers Shift+F1..F10 as F11..F20 (25/26 for F13/F14 onward): not worth guessing.
    return {i + 1, Named(*key, mods)};
  }
  if (const auto key = LetterKey(final)) return {i + 1, Named(*key, Modifiers(p.At(1, 1)))};
  return ignored;
}

InputDecoder::Step InputDecoder::ParseSs3(std::string_view s) {
  if (s.size() < 3) return {};
  std::size_t at = 2;
  int mods = 0;
  if (s[2] >= '1' && s[2] <= '8') {  // old xterm: Esc O 5 P is Ctrl+F1
    if (s.size() < 4) return {};
    mods = Modifiers(s[2] - '0');
    at = 3;
  }
  const char c = s[at];
  const std::size_t n = at + 1;
  if (const auto key = LetterKey(c); key && c != 'Z') return {n, Named(*key, mods)};
  if (c >= 'a' && c <= 'd') {  // rxvt: Ctrl+arrows
    static constexpr NamedKey kArrows[] = {NamedKey::kUp, NamedKey::kDown, NamedKey::kRight,
                                           NamedKey::kLeft};
    return {n, Named(kArrows[c - 'a'], kCtrl)};
  }
  if (c == 'M') return {n, Named(NamedKey::kEnter, mods)};
  // The numeric keypad in application mode sends Esc O p .. y for its digits and these signs.
  static constexpr std::string_view kPad = "pqrstuvwxy";
  if (const auto digit = kPad.find(c); digit != std::string_view::npos) {
    return {n, KeyEvent(ByteKeyCode(static_cast<std::uint8_t>('0' + digit)))};
  }
  switch (c) {
    case 'j':
      return {n, KeyEvent(ByteKeyCode('*'))};
    case 'k':
      return {n, KeyEvent(ByteKeyCode('+'))};
    case 'l':
      return {n, KeyEvent(ByteKeyCode(','))};
    case 'm':
      return {n, KeyEvent(ByteKeyCode('-'))};
    case 'n':
      return {n, KeyEvent(ByteKeyCode('.'))};
    case 'o':
      return {n, KeyEvent(ByteKeyCode('/'))};
    case 'X':
      return {n, KeyEvent(ByteKeyCode('='))};
    default:
      return {n, std::nullopt};
  }
}

InputEvent InputDecoder::Mouse(int column, int row) const {
  InputEvent e;
  e.kind = InputEvent::Kind::kMouse;
  e.mouse.x = (std::clamp(column, 1, kLargestCoordinate) - 1) * 8;
  e.mouse.y = (std::clamp(row, 1, kLargestCoordinate) - 1) * 8;
  e.mouse.buttons = buttons_;
  return e;
}

namespace {

// xterm numbers the buttons left 0, middle 1, right 2.
std::uint16_t ButtonMask(int code) {
  switch (code & 3) {
    case 0:
      return pc::kMouseLeft;
    case 1:
      return pc::kMouseMiddle;
    case 2:
      return pc::kMouseRight;
    default:
      return 0;
  }
}

}  // namespace

// Esc [ < b ; x ; y M (press or motion) or m (release), from any-motion reporting with SGR
// coordinates.
InputDecoder::Step InputDecoder::ParseSgrMouse(std::string_view s) {
  std::size_t i = 3;
  while (i < s.size() && i < kLongestSequence && ((s[i] >= '0' && s[i] <= '9') || s[i] == ';')) {
    ++i;
  }
  if (i >= kLongestSequence) {
    discarding_ = true;
    return {i, std::nullopt};
  }
  if (i >= s.size()) return {};
  if (s[i] != 'M' && s[i] != 'm') return {i, std::nullopt};
  const Params p = ParseParams(s.substr(3, i - 3));
  if (p.count < 3) return {i + 1, std::nullopt};
  const int code = p.values[0];
  const bool release = s[i] == 'm';
  if (code & (64 | 128)) {
    // Wheel and extra buttons: no held state changes, the position still counts.
  } else if (code & 32) {
    // Motion: the button named is held; "no button" means none is.
    if ((code & 3) == 3) {
      buttons_ = 0;
    } else {
      buttons_ |= ButtonMask(code);
    }
  } else if (release) {
    buttons_ &= static_cast<std::uint16_t>(~ButtonMask(code));
  } else {
    buttons_ |= ButtonMask(code);
  }
  return {i + 1, Mouse(p.values[1], p.values[2])};
}

// Esc [ M b x y with each value offset by 32: the older encoding, which the Linux console uses.
InputDecoder::Step InputDecoder::ParseX10Mouse(std::string_view s) {
  if (s.size() < 6) return {};
  const int code = static_cast<std::uint8_t>(s[3]) - 32;
  const int column = static_cast<std::uint8_t>(s[4]) - 32;
  const int row = static_cast<std::uint8_t>(s[5]) - 32;
  if (code < 0) return {6, std::nullopt};
  if (code & (64 | 128)) {
    // wheel
  } else if ((code & 3) == 3) {
    buttons_ = 0;  // a release that does not say which button, or motion with none held
  } else {
    buttons_ |= ButtonMask(code);
  }
  return {6, Mouse(column, row)};
}

// A character from 128 up: UTF-8 (or ISO 8859-1) turned into its code page 437 byte; characters
// code page 437 lacks are dropped.
InputDecoder::Step InputDecoder::ParseText(std::string_view s, bool final) const {
  char32_t c = 0;
  std::size_t length = 1;
  if (!options_.utf8) {
    c = static_cast<std::uint8_t>(s[0]);
  } else {
    const cp437::Utf8Sequence sequence = cp437::ReadUtf8(s);
    if (sequence.truncated && !final) return {};    // the rest of the character is coming
    if (!sequence.valid) return {1, std::nullopt};  // a byte that is no UTF-8 is dropped
    length = sequence.length;
    c = sequence.character;
  }
  const int code = c >= 0x80 ? cp437::FromUnicode(c) : -1;
  if (code < 0x80) return {length, std::nullopt};
  return {length, KeyEvent({0, static_cast<std::uint8_t>(code)})};
}

}  // namespace talmor::terminal
