// Where the manual lies and how one of its lines is classified: page breaks, page headers, topic
// starts and ends, examples. Every rule looks at one line alone.
#pragma once

#include <cstdint>

#include "base/run_state.h"
#include "base/short_text.h"

namespace talmor {

// The manual's two-letter base name; the application may change it once, before any help.
inline ShortText ManualBaseName = "VL"_t;
TALMOR_RESET_EACH_RUN(ManualBaseName);

// The manual file the viewer and the topics read instead of ManualPath(), as a DOS path; empty:
// the program's own manual. Set once before any help (a reader of other manuals).
inline ShortText ManualFileOverride;
TALMOR_RESET_EACH_RUN(ManualFileOverride);

inline constexpr int ManualBlockSize = 90;  // bytes per read of the line reader
inline constexpr int ManualPageOffset = 3;  // the page after the third page break is page 1
inline constexpr ShortText PageHeaderText = "   VORNAX-LINE          "_t;

inline constexpr std::uint8_t kTopicMark = 249;     // ∙ starts a topic and closes its key
inline constexpr std::uint8_t kTopicEndMark = 173;  // ¡ ends a topic
inline constexpr std::uint8_t kExampleMark = 254;   // ■ an example line
inline constexpr std::uint8_t kFormFeed = 12;

// ManualFileOverride when set; else the program's directory, the base name and ".TXT", cut to
// 127 characters.
ShortText ManualPath();

// The first character after the leading spaces; 0 for a blank line.
std::uint8_t MarkCharacter(const ShortText& line);
// A line whose last character is a form feed.
bool IsPageBreakLine(const ShortText& line);
// A line whose first 24 characters are the page header.
bool IsPageHeaderLine(const ShortText& line);
// The key of a topic-start line (text after the first ∙ up to the next ∙ or the line's end);
// false for any other line.
bool TopicStartKey(const ShortText& line, ShortText& key);
// The key of a topic-end line (text between the first ¡ and the next one, less its first four
// characters); false for any other line.
bool TopicEndKey(const ShortText& line, ShortText& key);

}  // namespace talmor
