/*
 * Builds the manual's path and classifies single lines by their last character, their opening text
 * or their first character after the leading spaces. The topic tests cut out a key only once the
 * mark matches; otherwise key stays untouched.
 */
#include "manual/manual_file.h"

#include <cstring>

#include "dos/program_paths.h"
#include "text/blanks.h"

namespace talmor {

namespace {

// The text after the first occurrence of mark, up to the next one or the line's end.
ShortText BetweenMarks(const ShortText& line, std::uint8_t mark) {
  // Callers have already matched the mark, so start is at least 1. Marks at 2 and 6 give the three
  // characters 3 to 5.
  const int start = line.Find(mark);
  const int end = line.Find(mark, start + 1);
  return end == 0 ? line.Sub(start + 1, ShortText::kMaxLength)
                  : line.Sub(start + 1, end - start - 1);
}

}  // namespace

ShortText ManualPath() {
  if (!ManualFileOverride.Empty()) return ManualFileOverride.Sub(1, 127);
  return (ProgramDirectory + ManualBaseName + ".TXT"_t).Sub(1, 127);
}

std::uint8_t MarkCharacter(const ShortText& line) {
  return TrimLeft(line).AtPosition(1);
}

bool IsPageBreakLine(const ShortText& line) {
  return line.AtPosition(line.Length()) == kFormFeed;
}

bool IsPageHeaderLine(const ShortText& line) {
  const int n = PageHeaderText.Length();
  // The length test comes first, so memcmp stays within the line's own characters.
  return line.Length() >= n && std::memcmp(line.Data(), PageHeaderText.Data(), n) == 0;
}

bool TopicStartKey(const ShortText& line, ShortText& key) {
  if (MarkCharacter(line) != kTopicMark) return false;
  key = BetweenMarks(line, kTopicMark);
  return true;
}

bool TopicEndKey(const ShortText& line, ShortText& key) {
  if (MarkCharacter(line) != kTopicEndMark) return false;
  key = BetweenMarks(line, kTopicEndMark).Sub(5, ShortText::kMaxLength);
  return true;
}

}  // namespace talmor
