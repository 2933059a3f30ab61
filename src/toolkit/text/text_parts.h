// Parts of texts, replacing, and space-separated words. Positions count from 1.
#pragma once

#include <cstdint>

#include "base/short_text.h"

namespace talmor {

// The last n characters of s (all of s when n reaches its length).
ShortText RightPart(ShortText s, int n);

// Replaces count characters of s starting at pos with repl. pos is clamped to 1..length + 1, a
// negative count is treated as 0, and a count reaching past the end drops everything after pos.
ShortText ReplaceAt(ShortText s, int pos, int count, ShortText repl);

// Every occurrence of find replaced by repl, the search starting again from the first character
// after each replacement, so that replaced text can match again ("\\\\" by "\\" leaves one
// backslash of any run). An empty find, or find equal to repl, leaves s unchanged. A repl that
// keeps producing find stops once the text no longer changes or after a bounded number of
// replacements, instead of running forever.
ShortText ReplaceAll(ShortText s, ShortText find, ShortText repl);

// Words: every space closes the word since the previous space (or the start), and a text that
// does not end with a space gets one (lost to the 255 cut on a full text). Runs of spaces are
// not merged: two spaces in a row enclose an empty word.
//
// The n-th word (from 1) without its closing space; the empty text for n outside 1..count.
ShortText WordAt(ShortText s, int n);
// The number of words WordAt can return.
std::uint8_t WordCount(ShortText s);

}  // namespace talmor
