/*
 * Checks the two text lists in both of their forms: a chain of nodes followed from the head, and a
 * table that finds a text by its index. The fixture starts the toolkit and its memory on a PC
 * without expanded memory, so the tests work on lists that already hold their start-up entry.
 * Refused additions are checked through the message shown, the free heap and the unchanged index.
 */
#include "memory/text_lists.h"

#include <gtest/gtest.h>

#include <vector>

#include "memory/expanded_memory.h"
#include "platform/pc/memory.h"
#include "screen/screen_layer.h"
#include "screen/toolkit_state.h"
#include "support/toolkit_fixture.h"
#include "text/blanks.h"

namespace talmor {
namespace {

using testing::Line80;
using testing::RowText;

class TextListsTest : public testing::ToolkitTest {
 protected:
  void SetUp() override {
    // The order matters: the machine has to be booted before the toolkit starts on it, and
    // StartMemory then creates the lists. Without EMS pages the tables are on the heap, so no page
    // mapping has to be kept in place.
    pc::MachineConfig config;
    config.ems_pages = 0;
    BootWith(config);
    StartToolkit("1"_t, "T"_t, true, false);
    StartMemory();
  }

  // The texts of a list in the order of its links from the head.
  static std::vector<ShortText> FollowLinks(const TextList& list) {
    std::vector<ShortText> texts;
    pc::FarPtr node = list.head;
    // A node is four words: the text's offset and segment at 0 and 2, the next node's offset and
    // segment at 4 and 6. The limit of 100 texts ends the walk if the links ever form a loop.
    while (!node.IsNull() && texts.size() < 100) {
      const pc::FarPtr text{
          pc::PeekWord({node.segment, static_cast<std::uint16_t>(node.offset + 2)}),
          pc::PeekWord(node)};
      texts.push_back(ReadHeapText(text));
      node = pc::FarPtr{pc::PeekWord({node.segment, static_cast<std::uint16_t>(node.offset + 6)}),
                        pc::PeekWord({node.segment, static_cast<std::uint16_t>(node.offset + 4)})};
    }
    return texts;
  }
};

TEST_F(TextListsTest, StartUpEntries) {
  // last_index is the index of the last text, not a count: 0 means one entry, and the first text
  // added gets index 1.
  EXPECT_EQ(List6.last_index, 0);
  EXPECT_EQ(FollowLinks(List6), std::vector<ShortText>{ShortText::Of(1)});
  EXPECT_EQ(List7.last_index, 0);
  EXPECT_EQ(FollowLinks(List7), std::vector<ShortText>{ShortText()});
}

TEST_F(TextListsTest, AddedTextsAreLinkedAndIndexed) {
  const ShortText longest = RepeatChar(255, 'w');
  AddToList6("un"_t);
  AddToList6(longest);
  AddToList7("deux"_t);
  EXPECT_EQ(List6.last_index, 2);
  EXPECT_EQ(FollowLinks(List6), (std::vector<ShortText>{ShortText::Of(1), "un"_t, longest}));
  EXPECT_EQ(ReadHeapText(ListTableEntry(List6Table, 1)), "un"_t);
  EXPECT_EQ(ReadHeapText(ListTableEntry(List6Table, 2)), longest);
  EXPECT_EQ(List7.last_index, 1);
  EXPECT_EQ(ReadHeapText(ListTableEntry(List7Table, 1)), "deux"_t);
}

TEST_F(TextListsTest, ReserveShortfallIsReportedAndNothingAdded) {
  struct Case {
    bool list6;
    const char* tag;
  };
  for (const Case& c : {Case{true, "(L6)"}, Case{false, "(L7)"}}) {
    std::string shown;
    // The report waits for a key, so this step reads row 1 while the message is up and then
    // presses Enter to let the addition return.
    front_end_.script.emplace_back([&shown] {
      shown = RowText(1);
      testing::PressKey("Enter");
    });
    const std::uint32_t free_before = pc::HeapTotalFree();
    if (c.list6) {
      // With the reserve equal to what is free, any addition would cut into it. List 6 is set
      // against the total free and list 7 against the largest block.
      List6Reserve = static_cast<std::int32_t>(pc::HeapTotalFree());
      AddToList6("refusé"_t);
    } else {
      List7Reserve = static_cast<std::int32_t>(pc::HeapLargestFree());
      AddToList7("refusé"_t);
    }
    EXPECT_EQ(shown, Line80(std::string("hors mémoire : ") + c.tag));
    // An equal count shows that no node or text was left allocated by the refusal.
    EXPECT_EQ(pc::HeapTotalFree(), free_before) << c.tag;
    EXPECT_EQ(List6.last_index, 0);
    EXPECT_EQ(List7.last_index, 0);
  }
}

TEST_F(TextListsTest, AFullTableTakesNoMore) {
  // This leaves room for exactly one more: the next text takes the last slot, kListTableEntries -
  // 1, and the one after it is refused.
  List6.last_index = kListTableEntries - 2;  // as if 8001 texts were in it
  List6.head = pc::FarPtr{};                 // (only the count matters for the table)
  AddToList6("last"_t);
  EXPECT_EQ(List6.last_index, kListTableEntries - 1);
  EXPECT_EQ(ReadHeapText(ListTableEntry(List6Table, kListTableEntries - 1)), "last"_t);

  front_end_.script.emplace_back([] { testing::PressKey("Enter"); });
  const std::uint32_t free_before = pc::HeapTotalFree();
  AddToList6("one too many"_t);
  EXPECT_EQ(List6.last_index, kListTableEntries - 1);
  EXPECT_EQ(pc::HeapTotalFree(), free_before);
}

}  // namespace
}  // namespace talmor
