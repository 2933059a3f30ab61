/*
 * Boots a simulated PC with a chosen number of expanded memory pages and checks where the work
 * buffers land: in the page frame when the manager can serve them, otherwise on the heap. The
 * tests boot first, then start the buffers and read the outcome from shared globals such as
 * EmsInUse and the buffer pointers. The manager's own free count shows independently what was
 * taken and what was given back.
 */
#include "memory/expanded_memory.h"

#include <gtest/gtest.h>

#include "memory/text_lists.h"
#include "platform/pc/ems.h"
#include "platform/pc/memory.h"
#include "screen/toolkit_state.h"
#include "support/toolkit_fixture.h"

namespace talmor {
namespace {

class ExpandedMemoryTest : public testing::ToolkitTest {
 protected:
  // A PC whose manager has `pages` pages, `free_pages` of them free.
  void BootWithManager(int pages, int free_pages, pc::EmsFaults faults = {}) {
    pc::MachineConfig config;
    config.ems_pages = pages;
    // With -1 the whole pool is free: the tests that boot with (64, -1) go on to count 64 free
    // pages.
    config.ems_free_pages = free_pages;
    config.ems_faults = faults;
    BootWith(config);
  }
  std::uint16_t FreePages() {
    std::uint16_t total = 0;
    std::uint16_t free = 0;
    EXPECT_EQ(EmsPageCounts(total, free), 0);
    return free;
  }
  void ExpectBuffersOnTheHeap() {
    EXPECT_FALSE(EmsInUse);
    for (const pc::FarPtr buffer : {List6Table, List7Table, ScreenSaveBuffer, Menu}) {
      // Only segments are compared. The lower bound is included and the upper one is not, so a
      // buffer may start on the first heap segment but has to begin below the mono text memory.
      EXPECT_GE(buffer.segment, pc::kHeapSegment);
      EXPECT_LT(buffer.segment, pc::kMonoTextSegment);
    }
  }
};

TEST_F(ExpandedMemoryTest, LargeRequestTakesTwentyThreePagesAndFillsTheFrame) {
  BootWithManager(64, 30);
  StartWorkBuffers();
  EXPECT_TRUE(EmsInUse);
  EXPECT_TRUE(LargeEmsRequest);
  // 30 free pages less the 23 of the large request.
  EXPECT_EQ(FreePages(), 7);
  EXPECT_EQ(EmsFrameSegment, pc::kEmsFrameSegment);
  EXPECT_EQ(List6Table, (pc::FarPtr{pc::kEmsFrameSegment, 0}));
  // An EMS page is 16 KB, so offset 32768 is the start of physical page 2, as the EmsPagePointer
  // check below confirms.
  EXPECT_EQ(List7Table, (pc::FarPtr{pc::kEmsFrameSegment, 32768}));
  // Offset 4100 lies inside physical page 0, which List6Table also uses. Which of the two is
  // visible depends on the logical page mapped there.
  EXPECT_EQ(ScreenSaveBuffer, (pc::FarPtr{pc::kEmsFrameSegment, 4100}));
  EXPECT_GE(Menu.segment, pc::kHeapSegment);
  EXPECT_LT(Menu.segment, pc::kMonoTextSegment);
  pc::FarPtr p;
  EXPECT_EQ(EmsPagePointer(2, p), 0);
  EXPECT_EQ(p, (pc::FarPtr{pc::kEmsFrameSegment, 32768}));
}

TEST_F(ExpandedMemoryTest, TenFreePagesGiveSevenAndDropTheLargeRequest) {
  BootWithManager(64, 10);
  StartWorkBuffers();
  EXPECT_TRUE(EmsInUse);
  EXPECT_FALSE(LargeEmsRequest);
  // 10 pages cannot cover 23, so the request drops to 7 and leaves 3.
  EXPECT_EQ(FreePages(), 3);
}

TEST_F(ExpandedMemoryTest, SixFreePagesFallBackToTheHeap) {
  BootWithManager(64, 6);
  StartWorkBuffers();
  ExpectBuffersOnTheHeap();
  EXPECT_EQ(FreePages(), 6);
  // With no pages held, ReleaseEms has to return normally: nullopt means that it did not end the
  // run.
  EXPECT_EQ(RunToStop([] { ReleaseEms(); }), std::nullopt);
  EXPECT_EQ(pc::TakeStandardOutput(), "");
}

TEST_F(ExpandedMemoryTest, AnyManagerFailureFallsBackToTheHeapSilently) {
  struct Case {
    const char* what;
    pc::EmsFaults faults;
  };
  const Case cases[] = {
      {"status", {.status = 0x80}},
      {"frame", {.frame = 0x80}},
      {"counts", {.counts = 0x80}},
      {"allocate", {.allocate = 0x88}},
      {"map", {.map = pc::kEmsInvalidLogicalPage}},
  };
  for (const Case& c : cases) {
    BootWithManager(64, -1, c.faults);
    StartWorkBuffers();
    ExpectBuffersOnTheHeap();
    EXPECT_EQ(front_end_.polls, 0) << c.what << ": nothing reported";
    BootWithManager(64, -1);
    EXPECT_EQ(FreePages(), 64) << c.what;
  }
}

TEST_F(ExpandedMemoryTest, PagesOfAFailedMappingGoBackToTheManager) {
  // Allocation succeeds here and only the mapping fails, so pages were already held. Counting on
  // this same boot shows that they were returned.
  BootWithManager(64, -1, {.map = pc::kEmsInvalidLogicalPage});
  StartWorkBuffers();
  ExpectBuffersOnTheHeap();
  EXPECT_EQ(FreePages(), 64);
}

TEST_F(ExpandedMemoryTest, NoManagerOrNotWantedMeansTheHeap) {
  BootWithManager(0, -1);
  StartWorkBuffers();
  ExpectBuffersOnTheHeap();

  BootWithManager(64, -1);
  // EmsInUse is an input here as well as a result: cleared before the start, it makes EmsDetect
  // answer false although 64 pages are free.
  EmsInUse = false;
  EXPECT_FALSE(EmsDetect());
  StartWorkBuffers();
  ExpectBuffersOnTheHeap();
  EXPECT_EQ(FreePages(), 64);
}

TEST_F(ExpandedMemoryTest, ScreenBufferPageSharesPhysicalPageZero) {
  BootWithManager(64, -1);
  StartWorkBuffers();
  StartList6();
  AddToList6("entry zero"_t);
  // The table entry has to be read while logical page 0 is mapped; the text it points to is on the
  // heap and does not move with the mapping.
  const pc::FarPtr entry = ListTableEntry(List6Table, 0);

  ASSERT_EQ(EmsMapFirst(6), 0);
  pc::PokeByte(ScreenSaveBuffer, 'S');
  pc::PokeByte(List6Table, 0xEE);  // logical page 6 here, not the table
  ASSERT_EQ(EmsMapFirst(0), 0);
  EXPECT_EQ(ListTableEntry(List6Table, 0), entry) << "the table is back in physical page 0";
  EXPECT_EQ(ReadHeapText(entry), "entry zero"_t);
  ASSERT_EQ(EmsMapFirst(6), 0);
  EXPECT_EQ(pc::PeekByte(ScreenSaveBuffer), 'S') << "the saved screen stayed in page 6";
}

TEST_F(ExpandedMemoryTest, ReleaseGivesUpAfterTwoHundredAttempts) {
  struct Case {
    int failures;
    std::optional<int> exit_code;
    std::string output;
  };
  // After 199 failures attempt 200 succeeds and the run goes on; after 200 no attempt is left and
  // the run ends with code 1.
  const Case cases[] = {
      {199, std::nullopt, ""},
      {200, 1, "\nerreur EMS n°128\n"},
  };
  for (const Case& c : cases) {
    BootWithManager(64, -1, {.release_failures = c.failures});
    StartWorkBuffers();
    ASSERT_TRUE(EmsInUse);
    EXPECT_EQ(RunToStop([] { ReleaseEms(); }), c.exit_code) << c.failures;
    EXPECT_EQ(pc::TakeStandardOutput(), c.output) << c.failures;
  }
  // A status of the manager's own.
  BootWithManager(64, -1, {.release = pc::kEmsInvalidHandle});
  StartWorkBuffers();
  EXPECT_EQ(RunToStop([] { ReleaseEms(); }), 1);
  // The message gives the status in decimal: 131 is 0x83, the EMS status for an invalid handle.
  EXPECT_EQ(pc::TakeStandardOutput(), "\nerreur EMS n°131\n");
}

TEST_F(ExpandedMemoryTest, StopToolkitReleasesThePages) {
  BootWithManager(64, -1);
  StartToolkit("1"_t, "T"_t, true, false);
  StartMemory();
  ASSERT_TRUE(EmsInUse);
  EXPECT_EQ(FreePages(), 41);
  StopToolkit();
  EXPECT_EQ(FreePages(), 64);
}

}  // namespace
}  // namespace talmor
