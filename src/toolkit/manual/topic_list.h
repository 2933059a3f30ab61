// The numbered list of the manual's topics, built from its topic-start lines, with a first entry
// for the whole manual; the user pages through it and opens a topic by its number.
#pragma once

#include <cstdint>

#include "base/short_text.h"
#include "memory/far_texts.h"

namespace talmor {

inline constexpr int kTopicListSize = 250;
inline constexpr int kTopicEntryLength = 80;
// The table lives in the heap (250 entries would fill a real-mode program's whole stack).
class TopicListTable : public FarTextTable {
 public:
  TopicListTable() : FarTextTable(kTopicListSize, kTopicEntryLength, "the topic list") {}
};

// The state of one run of the list.
struct TopicListView {
  TopicListTable topic_list;
  int n = 0;                // entries in the list
  std::int16_t shown = -1;  // first when the list was last drawn; -1 before
  std::uint8_t command = 0;
  ShortText choice;
  std::uint16_t mouse_x = 0;
  std::uint16_t mouse_y = 0;
};

// Runs the list until the user closes it.
void HelpTopics();
// Fills the table; gives the number of entries, 0 when the manual is missing. Topic-start lines
// past the table's room are left out, and the user is told so.
int LoadTopicList(TopicListTable& list);
// Draws the list from entry first (when not on display already), runs the commands that stay
// in the list (opening a topic), and gives Q, P, S, D or F with first moved by it.
std::uint8_t ShowTopicList(TopicListView& view, std::int16_t& first);
// The topic list's status line and its keys and mouse: Q, C, P, S, D or F.
std::uint8_t ReadTopicCommand();

}  // namespace talmor
