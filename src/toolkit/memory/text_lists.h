// The two text lists: texts on the heap, linked from a head in the order they were added, and
// reached by their index through the list's table (List6Table, List7Table). Entries are numbered
// from 0; a table holds kListTableEntries of them.
//
// In the PC's memory a node is 8 bytes: the far pointer to its text, then the far pointer to the
// next node (null at the end). A text is a block of its length + 1 bytes: the length byte, then
// the characters. Far pointers are stored as offset, then segment.
#pragma once

#include <cstdint>

#include "base/run_state.h"
#include "base/short_text.h"
#include "platform/pc/memory.h"

namespace talmor {

inline constexpr int kListTableEntries = 8002;
inline constexpr std::uint32_t kListNodeBytes = 8;

struct TextList {
  pc::FarPtr head{};             // null when empty
  std::int16_t last_index = -1;  // index of the last entry, -1 when empty
};
inline TextList List6;
TALMOR_RESET_EACH_RUN(List6);
inline TextList List7;
TALMOR_RESET_EACH_RUN(List7);

// Headroom kept when adding a text: List6 checks the heap's total free bytes, List7 its largest
// free block.
inline std::int32_t List6Reserve = 16000;
TALMOR_RESET_EACH_RUN(List6Reserve);
inline std::int32_t List7Reserve = 7000;
TALMOR_RESET_EACH_RUN(List7Reserve);

// p := a new heap block holding the text.
void NewHeapText(const ShortText& text, pc::FarPtr& p);
// The text of a block made by NewHeapText.
ShortText ReadHeapText(pc::FarPtr p);

void StartList6();
void StartList7();  // List7's entry 0 is then the empty text
// Appends a text after checking the reserve; a failed check is reported and nothing is added. A
// list whose table is full takes nothing more and reports it the same way.
void AddToList6(const ShortText& text);
void AddToList7(const ShortText& text);

// Entry index of a list table: the far pointer to the text.
pc::FarPtr ListTableEntry(pc::FarPtr table, int index);

}  // namespace talmor
