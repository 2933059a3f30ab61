/*
 * Walks the input one decoded character at a time, copying it between quotes or spelling out its
 * bytes in hexadecimal. The decoder moves the position, so each piece is exactly the bytes it
 * consumed.
 */
#include "platform/frontends/headless/quoted_input.h"

#include "base/cp437.h"

namespace talmor::headless {

namespace {

void AppendEscaped(std::string& out, std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (const char c : bytes) {
    // Made unsigned first, so that the shift gives an index from 0 to 15 even where char is
    // signed.
    const auto byte = static_cast<unsigned char>(c);
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0x0F];
  }
}

bool IsControl(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// A sequence is printed only in its one right form: not overlong, no surrogate, at most U+10FFFF.
bool WellFormed(std::string_view piece, char32_t c) {
  if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return false;
  std::string again;
  // Encoding the character again exposes an overlong form: a slash spelt in two bytes would come
  // back as one.
  cp437::AppendUtf8(again, c);
  return again == piece;
}

}  // namespace

std::string QuotedInput(std::string_view bytes, std::size_t max_characters) {
  std::string out = "'";
  std::size_t pos = 0;
  std::size_t shown = 0;
  while (pos < bytes.size() && shown < max_characters) {
    const std::size_t start = pos;
    const char32_t c = cp437::DecodeUtf8(bytes, pos);
    const std::string_view piece = bytes.substr(start, pos - start);
    if (!WellFormed(piece, c) || IsControl(c)) {
      AppendEscaped(out, piece);
    } else {
      out += piece;
    }
    // An escaped piece counts as one character, however many \xNN it took.
    ++shown;
  }
  out += "'";
  if (pos < bytes.size()) {
    out.insert(out.size() - 1, "...");
    out += " (" + std::to_string(bytes.size()) + " bytes)";
  }
  return out;
}

}  // namespace talmor::headless
