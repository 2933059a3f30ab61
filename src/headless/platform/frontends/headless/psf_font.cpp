/*
 * Reads a console font through zlib, tells the two PSF versions apart by their first bytes, and
 * unpacks the glyph bitmaps and the Unicode table into a PsfFont. MakeCp437Font then looks up the
 * 256 characters of code page 437 in that table and copies their rows into a character generator.
 * LoadPsfFont therefore comes first, and a font without a table can be loaded but not converted. A
 * failure gives an empty optional and leaves its reason in the caller's string.
 */
#include "platform/frontends/headless/psf_font.h"

#include <cerrno>
#include <cstring>

#include "base/cp437.h"
#include "platform/frontends/headless/picture_libraries.h"

namespace talmor::headless {

namespace {

constexpr std::uint8_t kPsf1Magic[2] = {0x36, 0x04};
constexpr std::uint8_t kPsf1Has512 = 0x01;
constexpr std::uint8_t kPsf1HasTable = 0x02;
constexpr std::uint8_t kPsf1HasSequences = 0x04;
constexpr std::uint16_t kPsf1Separator = 0xFFFF;
constexpr std::uint16_t kPsf1SequenceStart = 0xFFFE;

constexpr std::uint8_t kPsf2Magic[4] = {0x72, 0xB5, 0x4A, 0x86};
constexpr std::uint32_t kPsf2HasTable = 0x01;
constexpr std::uint8_t kPsf2Separator = 0xFF;
constexpr std::uint8_t kPsf2SequenceStart = 0xFE;

constexpr std::size_t kLargestFontFile = 4 << 20;  // far above any console font

// Look-alikes for characters that fonts often draw under a neighbouring code point.
constexpr struct {
  char32_t wanted, instead;
} kLookAlikes[] = {
    {0x25BA, 0x25B6},                    // ► as ▶
    {0x25C4, 0x25C0},                    // ◄ as ◀
    {0x03B2, 0x00DF},                    // β and ß share a glyph on the PC
    {0x00DF, 0x03B2}, {0x2219, 0x00B7},  // ∙ as ·
    {0x00B5, 0x03BC},                    // µ as μ
    {0x03A9, 0x2126},                    // Ω as the ohm sign
};

// Leaves the unpacked contents in `bytes`. The size limit applies to the unpacked data, so a small
// compressed file that expands enormously is given up too.
bool ReadWhole(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error) {
  const PictureLibraries* zlib = LoadPictureLibraries(error);
  if (zlib == nullptr) return false;
  // gzread reads a file that is not compressed as it stands.
  gzFile in = zlib->gz_open(path.c_str(), "rb");
  if (in == nullptr) {
    error = "cannot open the font '" + path + "': " + std::strerror(errno);
    return false;
  }
  bytes.clear();
  std::uint8_t buffer[16384];
  int got = 0;
  while ((got = zlib->gz_read(in, buffer, sizeof buffer)) > 0) {
    bytes.insert(bytes.end(), buffer, buffer + got);
    // Tested after each block, so the vector passes the limit by at most one buffer of 16384
    // bytes.
    if (bytes.size() > kLargestFontFile) break;
  }
  // gzread returns 0 at the end of the data and a negative number on an error, so `got` still
  // tells the two apart after the loop.
  const bool failed = got < 0 || bytes.size() > kLargestFontFile;
  zlib->gz_close(in);
  if (failed) {
    error = "cannot read the font '" + path + "': not a console font";
    return false;
  }
  return true;
}

// Puts the low byte first whatever the host's byte order: 20 00 00 00 gives 32. The four bytes are
// read unchecked, so the caller must have tested the size.
std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
         static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// Returning false may leave `font` half filled; LoadPsfFont then throws it away.
bool ReadPsf1(const std::vector<std::uint8_t>& b, PsfFont& font) {
  if (b.size() < 4) return false;
  const std::uint8_t mode = b[2];
  font.width = 8;
  font.height = b[3];
  font.bytes_per_row = 1;
  font.glyph_count = (mode & kPsf1Has512) ? 512 : 256;
  // A glyph row takes one byte here: 256 glyphs of 16 lines make 4096 bytes, so the table starts
  // at byte 4100, after the 4-byte header.
  const std::size_t size = static_cast<std::size_t>(font.glyph_count) * font.height;
  if (font.height == 0 || b.size() < 4 + size) return false;
  font.bitmaps.assign(b.begin() + 4, b.begin() + 4 + static_cast<std::ptrdiff_t>(size));
  // Either flag announces a table. Without one the font still loads, with `glyph_of` empty.
  if (!(mode & (kPsf1HasTable | kPsf1HasSequences))) return true;
  std::size_t at = 4 + size;
  // The table is one list of 16-bit units per glyph, in glyph order; the separator moves on to the
  // next glyph. A table cut short keeps the entries read so far.
  for (int glyph = 0; glyph < font.glyph_count && at + 1 < b.size(); ++glyph) {
    bool in_sequence = false;
    while (at + 1 < b.size()) {
      const auto u = static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
      at += 2;
      if (u == kPsf1Separator) break;
      // From this mark to the separator come sequences of several characters, which a map of
      // single characters cannot hold, so they are skipped.
      if (u == kPsf1SequenceStart) in_sequence = true;
      // emplace keeps the first glyph when a character is listed twice.
      if (!in_sequence) font.glyph_of.emplace(u, glyph);
    }
  }
  return true;
}

bool ReadPsf2(const std::vector<std::uint8_t>& b, PsfFont& font) {
  if (b.size() < 32) return false;
  const std::uint32_t header_size = Le32(b, 8);
  const std::uint32_t flags = Le32(b, 12);
  const std::uint32_t count = Le32(b, 16);
  const std::uint32_t glyph_bytes = Le32(b, 20);
  font.height = static_cast<int>(Le32(b, 24));
  font.width = static_cast<int>(Le32(b, 28));
  // The header's unsigned numbers may turn negative as int, which the tests against zero catch.
  // The upper bounds keep a glyph to 512 bytes and all bitmaps to 32 MiB, so the products below do
  // not overflow.
  if (font.width <= 0 || font.width > 64 || font.height <= 0 || font.height > 64 || count == 0 ||
      count > 65536)
    return false;
  // Rows are padded to whole bytes: a width of 8 takes one, a width of 9 takes two.
  font.bytes_per_row = (font.width + 7) / 8;
  if (glyph_bytes != static_cast<std::uint32_t>(font.bytes_per_row * font.height)) return false;
  font.glyph_count = static_cast<int>(count);
  const std::size_t size = static_cast<std::size_t>(count) * glyph_bytes;
  // The header may be longer than the 32 bytes read here; the bitmaps start where it says it ends.
  if (header_size < 32 || b.size() < header_size + size) return false;
  font.bitmaps.assign(b.begin() + header_size,
                      b.begin() + static_cast<std::ptrdiff_t>(header_size + size));
  if (!(flags & kPsf2HasTable)) return true;
  std::size_t at = header_size + size;
  for (int glyph = 0; glyph < font.glyph_count && at < b.size(); ++glyph) {
    bool in_sequence = false;
    // The separator and sequence bytes, FFh and FEh, never occur in UTF-8, so they can be tested
    // before decoding.
    while (at < b.size() && b[at] != kPsf2Separator) {
      if (b[at] == kPsf2SequenceStart) {
        in_sequence = true;
        ++at;
        continue;
      }
      const std::string_view rest(reinterpret_cast<const char*>(b.data() + at), b.size() - at);
      const cp437::Utf8Sequence s = cp437::ReadUtf8(rest);
      // Invalid bytes are stepped over without an entry; the loop relies on the length being at
      // least 1.
      at += s.length;
      if (s.valid && !in_sequence) font.glyph_of.emplace(s.character, glyph);
    }
    ++at;
  }
  return true;
}

}  // namespace

// In a font of 16 one-byte rows, row 2 of glyph 65 is byte 65 * 16 + 2 = 1042. A place beyond the
// bitmaps reads as blank.
std::uint8_t PsfFont::Row(int glyph, int row) const {
  const std::size_t at =
      (static_cast<std::size_t>(glyph) * height + static_cast<std::size_t>(row)) * bytes_per_row;
  return at < bitmaps.size() ? bitmaps[at] : 0;
}

std::optional<PsfFont> LoadPsfFont(const std::string& path, std::string& error) {
  std::vector<std::uint8_t> bytes;
  if (!ReadWhole(path, bytes, error)) return std::nullopt;
  PsfFont font;
  bool read = false;
  if (bytes.size() >= 2 && std::memcmp(bytes.data(), kPsf1Magic, 2) == 0) {
    read = ReadPsf1(bytes, font);
  } else if (bytes.size() >= 4 && std::memcmp(bytes.data(), kPsf2Magic, 4) == 0) {
    read = ReadPsf2(bytes, font);
  }
  if (!read) {
    error = "the font '" + path + "' is not a PSF console font";
    return std::nullopt;
  }
  return font;
}

std::optional<Cp437Font> MakeCp437Font(const PsfFont& font, std::string& error) {
  if (font.width != 8 || font.height != 16) {
    error = "the font must have glyphs of 8 x 16 pixels, not " + std::to_string(font.width) +
            " x " + std::to_string(font.height);
    return std::nullopt;
  }
  if (font.glyph_of.empty()) {
    error = "the font has no Unicode table to find the code page 437 characters in";
    return std::nullopt;
  }
  Cp437Font out;
  for (int code = 0; code < 256; ++code) {
    const char32_t wanted = cp437::kGlyphs[static_cast<std::size_t>(code)];
    auto it = font.glyph_of.find(wanted);
    if (it == font.glyph_of.end()) {
      // Noted before a look-alike is tried, so the list holds both the replaced and the blank
      // codes.
      out.stand_ins.push_back(code);
      for (const auto& look_alike : kLookAlikes) {
        // Replacements are not chained, so the β and ß entries can name each other. If ∙ (2219h)
        // is missing, · (00B7h) is looked up, and nothing further.
        if (look_alike.wanted == wanted) it = font.glyph_of.find(look_alike.instead);
        if (it != font.glyph_of.end()) break;
      }
    }
    if (it == font.glyph_of.end()) continue;  // blank
    for (int row = 0; row < 16; ++row) out.rows[code][row] = font.Row(it->second, row);
  }
  return out;
}

}  // namespace talmor::headless
