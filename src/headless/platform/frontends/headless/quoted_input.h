// Input the user gave (a script line, an option's value, a file name) shown back in a message
// on the terminal: escaped, so that no byte of it acts on the terminal, and cut, so that a huge
// value stays one line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace talmor::headless {

// The most characters of the input a message shows; a file name is shown up to the longest
// host path.
inline constexpr std::size_t kQuotedCharacters = 40;
inline constexpr std::size_t kQuotedPathCharacters = 4096;

// 'text' in single quotes: printable UTF-8 as it is; control bytes, control characters (C0, DEL,
// C1) and bytes that are not UTF-8 as \xNN, one per byte. Input longer than `max_characters`
// characters is cut to them and its length given: 'abc...' (70000 bytes).
std::string QuotedInput(std::string_view bytes, std::size_t max_characters = kQuotedCharacters);

}  // namespace talmor::headless
