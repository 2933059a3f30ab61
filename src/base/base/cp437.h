// Code page 437: the Unicode character of each of the 256 glyphs, and the reverse lookup used to
// turn UTF-8 source literals and typed UTF-8 text into CP437 bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace talmor::cp437 {

// Glyphs as the PC's character generator draws them; 0 is shown as a space.
inline constexpr std::array<char32_t, 256> kGlyphs = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642,
    0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023,
    0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B,
    0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B,
    0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2,
    0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
    0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566,
    0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0,
    0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// The CP437 byte for a Unicode character, or -1 when code page 437 has none. Control characters
// 0..31 map to themselves (they are the bytes the toolkit writes: bell, line ends), and so do
// their glyph characters; U+03B2 is accepted for 225 as many fonts draw it that way.
constexpr int FromUnicode(char32_t c) {
  if (c < 0x80) return static_cast<int>(c);
  if (c == 0x03B2) return 0xE1;
  for (int i = 1; i < 256; ++i) {
    if (i == 32) i = 127;  // ASCII is handled above
    if (kGlyphs[static_cast<std::size_t>(i)] == c) return i;
  }
  return -1;
}

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// One UTF-8 sequence read strictly at the start of a text: only the shortest form of a Unicode
// scalar value is a character (no overlong forms, no surrogates, nothing above U+10FFFF), so
// that no two byte strings stand for the same text. Every byte that starts no character is
// taken alone. Host names, typed keys and script texts all read UTF-8 through this one decoder.
struct Utf8Sequence {
  char32_t character = kReplacementCharacter;  // U+FFFD when the bytes are no character
  std::size_t length = 0;                      // bytes taken: the character's, else 1 (0: empty)
  bool valid = false;
  bool truncated = false;  // the text ends inside a sequence that more bytes could complete
};

constexpr Utf8Sequence ReadUtf8(std::string_view text) {
  Utf8Sequence sequence;
  if (text.empty()) return sequence;
  sequence.length = 1;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return {lead, 1, true, false};
  // The lead byte gives the length and the range of the second byte that keeps the form the
  // shortest one and the value a scalar value.
  std::size_t extra = 0;
  char32_t c = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1;
    c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2;
    c = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;   // below: an overlong form
    if (lead == 0xED) high = 0x9F;  // above: a surrogate
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3;
    c = lead & 0x07;
    if (lead == 0xF0) low = 0x90;   // below: an overlong form
    if (lead == 0xF4) high = 0x8F;  // above: past U+10FFFF
  } else {
    return sequence;  // a continuation byte, C0, C1 or F5..FF
  }
  for (std::size_t i = 1; i <= extra; ++i) {
    if (i >= text.size()) {
      sequence.truncated = true;
      return sequence;
    }
    const unsigned char b = byte(i);
    if (b < (i == 1 ? low : 0x80) || b > (i == 1 ? high : 0xBF)) return sequence;
    c = (c << 6) | (b & 0x3F);
  }
  return {c, extra + 1, true, false};
}

// Decodes the character at text[pos] (pos < size), advancing pos past it; a byte that starts
// no character gives U+FFFD and is passed alone.
constexpr char32_t DecodeUtf8(std::string_view text, std::size_t& pos) {
  const Utf8Sequence sequence = ReadUtf8(text.substr(pos));
  pos += sequence.length;
  return sequence.character;
}

// Appends the UTF-8 form of c to out.
inline void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The glyph of a CP437 byte as UTF-8, as a screen dump shows it.
inline std::string GlyphUtf8(std::uint8_t code) {
  std::string out;
  AppendUtf8(out, kGlyphs[code]);
  return out;
}

}  // namespace talmor::cp437
