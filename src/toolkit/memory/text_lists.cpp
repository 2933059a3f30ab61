/*
 * Appends texts to two heap lists and reads them back. Both add functions go through one routine,
 * which checks memory and table room before allocating anything, then links a node at the tail and
 * records the text's address in the table. The node and the table entry point at the same text
 * block, so a text can be reached by walking from the head or directly by its index.
 */
#include "memory/text_lists.h"

#include "memory/error_reporting.h"
#include "memory/expanded_memory.h"
#include "memory/heap_blocks.h"
#include "screen/toolkit_state.h"

namespace talmor {

namespace {

pc::FarPtr Offset(pc::FarPtr p, std::uint16_t bytes) {
  return pc::FarPtr{p.segment, static_cast<std::uint16_t>(p.offset + bytes)};
}

pc::FarPtr ReadFarPtr(pc::FarPtr at) {
  return pc::FarPtr{pc::PeekWord(Offset(at, 2)), pc::PeekWord(at)};
}

void WriteFarPtr(pc::FarPtr at, pc::FarPtr value) {
  pc::PokeWord(at, value.offset);
  pc::PokeWord(Offset(at, 2), value.segment);
}

// Node fields.
pc::FarPtr TextField(pc::FarPtr node) {
  return node;
}
pc::FarPtr NextField(pc::FarPtr node) {
  return Offset(node, 4);
}

void AddToList(TextList& list, pc::FarPtr table, bool total, std::int32_t reserve,
               const ShortText& tag, const ShortText& text) {
  const std::uint8_t kind = TextDisplay ? 1 : 0;
  if (!CheckMemory(kind, total, reserve, tag)) return;
  // The last index accepted is 8001, at table offset 32004. The test comes before any allocation,
  // so a refusal leaves the list unchanged.
  if (list.last_index + 1 >= kListTableEntries) {
    // The table has no room left: report it as the memory shortage it is.
    ShowError(static_cast<std::uint8_t>(kind + 2), false, "hors mémoire : "_t + tag);
    return;
  }
  const pc::FarPtr node = AllocateOrHalt(kListNodeBytes, "a list node");
  if (list.head.IsNull()) {
    list.head = node;
  } else {
    pc::FarPtr last = list.head;
    // Only the head is kept, so the tail is reached in last_index steps: none when the head is the
    // only node.
    for (int i = 0; i < list.last_index; ++i) last = ReadFarPtr(NextField(last));
    WriteFarPtr(NextField(last), node);
  }
  ++list.last_index;
  pc::FarPtr text_block;
  NewHeapText(text, text_block);
  WriteFarPtr(TextField(node), text_block);
  WriteFarPtr(Offset(table, static_cast<std::uint16_t>(list.last_index * 4)), text_block);
  WriteFarPtr(NextField(node), pc::FarPtr{});
}

}  // namespace

void NewHeapText(const ShortText& text, pc::FarPtr& p) {
  const auto bytes = static_cast<std::uint32_t>(text.Length() + 1);
  p = AllocateOrHalt(bytes, "a list text");
  const auto length = static_cast<std::uint8_t>(text.Length());
  pc::CopyToMemory(p, &length, 1);
  pc::CopyToMemory(Offset(p, 1), text.Data(), text.Length());
}

ShortText ReadHeapText(pc::FarPtr p) {
  // The length byte goes up to 255, so 256 bytes hold the longest text with its length.
  std::uint8_t bytes[256];
  pc::CopyFromMemory(bytes, p, 1);
  pc::CopyFromMemory(bytes + 1, Offset(p, 1), bytes[0]);
  return ShortText(bytes + 1, bytes[0]);
}

void StartList6() {
  // The table's earlier entries are left as they are; last_index decides which ones count.
  List6 = TextList{};
}

void StartList7() {
  List7 = TextList{};
  AddToList7(ShortText());
}

void AddToList6(const ShortText& text) {
  AddToList(List6, List6Table, true, List6Reserve, "(L6)"_t, text);
}

void AddToList7(const ShortText& text) {
  AddToList(List7, List7Table, false, List7Reserve, "(L7)"_t, text);
}

pc::FarPtr ListTableEntry(pc::FarPtr table, int index) {
  return ReadFarPtr(Offset(table, static_cast<std::uint16_t>(index * 4)));
}

}  // namespace talmor
