// The UTF-8 decoder against a reference written the other way round: a byte string is a
// character when it is the encoding of a Unicode scalar value, found in a table of all of them.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/cp437.h"
#include "base/short_text.h"

namespace talmor {
namespace {

// The encoding of a code point by the bit layout alone.
std::string Encode(char32_t c) {
  std::string out;
  const auto put = [&](unsigned value) { out += static_cast<char>(value); };
  // Each limit relies on the smaller ones having been dealt with, which gives every code point its
  // shortest form. Surrogates are not refused here; callers leave them out.
  if (c < 0x80) {
    put(c);
  } else if (c < 0x800) {
    // For U+00E9 the top bits are 3 and the low six are 0x29, which gives C3 A9.
    put(0xC0 | (c >> 6));
    put(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // For U+250C the three groups are 2, 0x14 and 0x0C, which gives E2 94 8C.
    put(0xE0 | (c >> 12));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  } else {
    // For U+1F600 the groups are 0, 0x1F, 0x18 and 0, which gives F0 9F 98 80.
    put(0xF0 | (c >> 18));
    put(0x80 | ((c >> 12) & 0x3F));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  }
  return out;
}

// Up to four bytes and their count as one number.
std::uint64_t Key(std::string_view bytes) {
  // The count goes in front so that leading zero bytes still matter: "A" becomes 0x141, and a zero
  // byte followed by "A" becomes 0x20041. Four bytes and the count fit easily into 64 bits.
  std::uint64_t key = bytes.size();
  // Reading the bytes as unsigned keeps values from 0x80 up from being sign-extended over the rest
  // of the key.
  for (unsigned char b : bytes) key = key << 8 | b;
  return key;
}

// Every scalar value's encoding, and every shorter start of one.
struct Reference {
  std::unordered_map<std::uint64_t, char32_t> characters;
  std::unordered_set<std::uint64_t> starts;
  Reference() {
    // Room for 1114112 entries covers the 1112064 scalar values, so the table never has to grow
    // while it is filled.
    characters.reserve(0x110000);
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
      // Leaving out the surrogates makes their three-byte forms unknown to both tables, so Read
      // rejects them without a rule of its own.
      if (c >= 0xD800 && c <= 0xDFFF) continue;
      const std::string bytes = Encode(c);
      characters.emplace(Key(bytes), c);
      // U+250C adds E2 and E2 94. Many characters share a start, and the set keeps each one once.
      for (std::size_t n = 1; n < bytes.size(); ++n) starts.insert(Key(bytes.substr(0, n)));
    }
  }
  cp437::Utf8Sequence Read(std::string_view text) const {
    // No encoding is the beginning of another, so the first length that matches is the only one
    // that can.
    for (std::size_t n = 1; n <= 4 && n <= text.size(); ++n) {
      const auto found = characters.find(Key(text.substr(0, n)));
      if (found != characters.end()) return {found->second, n, true, false};
    }
    // Only a text that is a start as a whole counts as cut off: F0 9F 98 does, E2 94 41 does not.
    // A start has at most three bytes, and Key is meant for four at most.
    const bool truncated = text.size() < 4 && starts.contains(Key(text));
    return {cp437::kReplacementCharacter, 1, false, truncated};
  }
};

const Reference& TheReference() {
  // Built on the first call and then shared, as filling it means encoding over a million
  // characters.
  static const Reference reference;
  return reference;
}

std::string Hex(std::string_view bytes) {
  std::string out;
  for (unsigned char b : bytes) {
    static const char digits[] = "0123456789ABCDEF";
    out += digits[b >> 4];
    out += digits[b & 15];
    out += ' ';
  }
  return out;
}

TEST(Utf8, ReadsOnlyTheShortestFormOfAScalarValue) {
  struct Case {
    const char* what;
    // Made from a plain literal, the view ends at the first zero byte, so a row cannot contain
    // one.
    std::string_view bytes;
    char32_t character;  // U+FFFD: not a character
    std::size_t length;
    bool truncated = false;
  };
  const Case cases[] = {
      {"ASCII", "A", 'A', 1},
      {"two bytes", "\xC3\xA9", 0xE9, 2},
      {"three bytes", "\xE2\x94\x8C", 0x250C, 3},
      {"four bytes", "\xF0\x9F\x98\x80", 0x1F600, 4},
      {"the last scalar value", "\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
      {"U+FFFD itself", "\xEF\xBF\xBD", 0xFFFD, 3},
      {"the last before the surrogates", "\xED\x9F\xBF", 0xD7FF, 3},
      {"overlong '.' in two bytes", "\xC0\xAE", 0xFFFD, 1},
      {"overlong in two bytes with C1", "\xC1\xBF", 0xFFFD, 1},
      {"overlong '.' in three bytes", "\xE0\x80\xAE", 0xFFFD, 1},
      {"overlong U+07FF in three bytes", "\xE0\x9F\xBF", 0xFFFD, 1},
      {"overlong U+FFFF in four bytes", "\xF0\x8F\xBF\xBF", 0xFFFD, 1},
      {"a surrogate", "\xED\xA0\x80", 0xFFFD, 1},
      {"the last surrogate", "\xED\xBF\xBF", 0xFFFD, 1},
      {"past U+10FFFF", "\xF4\x90\x80\x80", 0xFFFD, 1},
      {"lead byte F5", "\xF5\x80\x80\x80", 0xFFFD, 1},
      {"lead byte FF", "\xFF", 0xFFFD, 1},
      {"a lone continuation byte", "\x80", 0xFFFD, 1},
      {"a broken sequence",
       "\xE2\x94"
       "A",
       0xFFFD, 1},
      {"the text ends inside a sequence", "\xE2\x94", 0xFFFD, 1, true},
      {"the text ends after a lead byte", "\xF0", 0xFFFD, 1, true},
      {"an overlong start is no start", "\xE0\x80", 0xFFFD, 1, false},
  };
  for (const Case& c : cases) {
    const cp437::Utf8Sequence s = cp437::ReadUtf8(c.bytes);
    EXPECT_EQ(s.character, c.character) << c.what;
    EXPECT_EQ(s.length, c.length) << c.what;
    // U+FFFD in a row stands for a rejected sequence, except where the bytes are its own encoding;
    // that row has to be valid.
    const bool valid = c.character != cp437::kReplacementCharacter || c.bytes == "\xEF\xBF\xBD";
    EXPECT_EQ(s.valid, valid) << c.what;
    EXPECT_EQ(s.truncated, c.truncated) << c.what;
  }
}

TEST(Utf8, EveryByteThatStartsNoCharacterIsReplacedAlone) {
  struct Case {
    std::string_view bytes;
    const char* text;  // '?' for each replacement
  };
  // One replacement is expected for each bad byte, not for each bad sequence, so ED A0 80 gives
  // three. The "A" after E2 94 survives because only one byte is given up at a time. Its literal
  // is split because a hex escape would otherwise take in the A as another digit.
  const Case cases[] = {
      {"\xC0\xAE\xC0\xAE", "????"},
      {"\xE0\x80\xAE", "???"},
      {"a\xED\xA0\x80z", "a???z"},
      {"\xE2\x94"
       "A",
       "??A"},
      {"\xC3\xA9t\xC3", "ét?"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShortText::FromUtf8(c.bytes).ToUtf8(), c.text) << Hex(c.bytes);
}

TEST(Utf8, RandomTextsDecodeAsTheReferenceDoes) {
  const Reference& reference = TheReference();
  // Bytes that start, continue or break sequences at their edges, and any byte now and then.
  const unsigned char edges[] = {0x00, 0x2E, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF,
                                 0xC0, 0xC1, 0xC2, 0xDF, 0xE0, 0xE1, 0xEC, 0xED, 0xEE, 0xEF,
                                 0xF0, 0xF1, 0xF3, 0xF4, 0xF5, 0xF8, 0xFE, 0xFF};
  // The fixed seed produces the same texts on every run, so a failure can be repeated.
  std::mt19937 random(9);
  for (int round = 0; round < 200000; ++round) {
    std::string text(1 + random() % 8, '\0');
    for (char& b : text) {
      // One byte in four is drawn from all 256 values, the others from the edges, which makes
      // nearly valid sequences common.
      b = static_cast<char>(random() % 4 == 0 ? random() % 256 : edges[random() % sizeof edges]);
    }
    for (std::size_t pos = 0; pos < text.size();) {
      const std::string_view rest = std::string_view(text).substr(pos);
      const cp437::Utf8Sequence got = cp437::ReadUtf8(rest);
      const cp437::Utf8Sequence want = reference.Read(rest);
      ASSERT_EQ(got.character, want.character) << Hex(text) << "at " << pos;
      ASSERT_EQ(got.length, want.length) << Hex(text) << "at " << pos;
      ASSERT_EQ(got.valid, want.valid) << Hex(text) << "at " << pos;
      ASSERT_EQ(got.truncated, want.truncated) << Hex(text) << "at " << pos;
      // The checks above have shown this length equal to the reference's, which is at least 1 and
      // stays within the text, so the loop moves on and ends.
      pos += got.length;
    }
  }
}

TEST(Utf8, EveryScalarValueComesBack) {
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    std::string bytes;
    cp437::AppendUtf8(bytes, c);
    std::size_t pos = 0;
    // ASSERT stops at the first mismatch instead of reporting up to a million of them.
    ASSERT_EQ(cp437::DecodeUtf8(bytes, pos), c);
    // For U+FFFD this check is the telling one: a rejected sequence gives the same character but
    // moves on by one byte, not three.
    ASSERT_EQ(pos, bytes.size());
  }
}

}  // namespace
}  // namespace talmor
