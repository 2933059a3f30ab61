/*
 * Tests the end and the wildcards of a path text; Find counts from 1, so 0 means not found.
 */
#include "dos/path_text.h"

namespace talmor {

bool EndsWith(const ShortText& text, std::uint8_t ch) {
  return !text.Empty() && text.AtPosition(text.Length()) == ch;
}

bool EndsWithSeparator(const ShortText& text) {
  return EndsWith(text, '\\') || EndsWith(text, ':');
}

bool HasWildcard(const ShortText& path) {
  return path.Find('?') > 0 || path.Find('*') > 0;
}

}  // namespace talmor
