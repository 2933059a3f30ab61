/*
 * Drives an expanded memory manager as a DOS program would: registers are loaded, interrupt 67h is
 * raised, the status comes back in AH, and page contents travel through the frame by plain memory
 * reads and writes. The fixture boots a small machine before its tests, while tests that need
 * another configuration boot their own. The manager's state belongs to the booted machine, so
 * handles and mappings carry over from call to call until the next Boot. Besides fixed scenarios,
 * a random test applies the same operations to the manager and to a simple model and stops at the
 * first difference.
 */
#include "platform/pc/ems.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/pc/machine.h"
#include "platform/pc/memory.h"
#include "support/fake_front_end.h"

namespace talmor::pc {
namespace {

// DX carries the handle, AL the physical page, and BX either a page count or a logical page,
// depending on the function. The whole register set is returned because some functions answer in
// BX and DX as well as AH.
Registers Ems(std::uint8_t function, std::uint16_t bx = 0, std::uint16_t dx = 0,
              std::uint8_t al = 0) {
  Registers r;
  r.set_ah(function);
  r.set_al(al);
  r.bx = bx;
  r.dx = dx;
  Interrupt(0x67, r);
  return r;
}

// The handle takes whatever DX holds afterwards, even when the status is an error, so use it only
// after kEmsOk.
std::uint8_t Allocate(std::uint16_t pages, std::uint16_t& handle) {
  const Registers r = Ems(0x43, pages);
  handle = r.dx;
  return r.ah();
}

std::uint8_t Map(std::uint16_t handle, std::uint16_t logical, std::uint8_t physical) {
  return Ems(0x44, logical, handle, physical).ah();
}

std::uint8_t Release(std::uint16_t handle) {
  return Ems(0x45, 0, handle).ah();
}

// The frame is one segment with the physical pages end to end. Page 3 at offset 16383 gives 65535,
// the last value the 16-bit offset can hold; page 4 would wrap round to page 0.
FarPtr FrameByte(int physical, std::uint16_t offset) {
  return {kEmsFrameSegment, static_cast<std::uint16_t>(physical * kEmsPageBytes + offset)};
}

// Only the vector's segment is used; the name sits at a fixed offset in it. It has no terminating
// zero, so the string is built with an explicit length.
std::string DeviceNameAtVector() {
  char name[8];
  CopyFromMemory(name, {GetVector(0x67).segment, kEmsDeviceNameOffset}, sizeof name);
  return std::string(name, sizeof name);
}

// Free and total pages differ (6 and 8), so a test can tell the two counts apart and can ask for
// more than is free but less than the total.
class EmsTest : public ::testing::Test {
 protected:
  void Start(const MachineConfig& config) { Boot(config, front_end_); }
  void SetUp() override {
    MachineConfig config;
    config.ems_pages = 8;
    config.ems_free_pages = 6;
    Start(config);
  }
  testing::FakeFrontEnd front_end_;
};

TEST_F(EmsTest, ManagerIsFoundThroughItsVectorAndReportsFrameAndCounts) {
  EXPECT_EQ(GetVector(0x67).segment, kEmsDriverSegment);
  EXPECT_EQ(DeviceNameAtVector(), "EMMXXXX0");
  EXPECT_EQ(Ems(0x40).ah(), kEmsOk);

  const Registers frame = Ems(0x41);
  EXPECT_EQ(frame.ah(), kEmsOk);
  // Written as a number, so the test pins the segment a program sees and not just agreement with a
  // constant.
  EXPECT_EQ(frame.bx, 0xE000);

  const Registers counts = Ems(0x42);
  EXPECT_EQ(counts.ah(), kEmsOk);
  EXPECT_EQ(counts.bx, 6);  // free
  EXPECT_EQ(counts.dx, 8);  // total
}

// After two of the six free pages are taken, four remain: asking for 5 fails although the machine
// has 8 in total, and asking for 9 fails with the same status.
TEST_F(EmsTest, StatusCodes) {
  std::uint16_t handle = 0;
  ASSERT_EQ(Allocate(2, handle), kEmsOk);
  EXPECT_NE(handle, 0);  // handle 0 is the system's

  struct Case {
    const char* what;
    std::uint8_t function;
    std::uint16_t bx, dx;
    std::uint8_t al;
    std::uint8_t status;
  };
  const std::uint16_t h = handle;
  // Only one handle has been given out since boot, so the next number belongs to nobody.
  const auto unknown = static_cast<std::uint16_t>(h + 1);
  // The cases run in order on one machine and build on each other: the successful map needs the
  // handle alive, and the cases after the release need it gone. Insert new ones with that in mind.
  const Case cases[] = {
      {"allocate 0 pages", 0x43, 0, 0, 0, kEmsZeroPages},
      {"allocate more than free", 0x43, 5, 0, 0, kEmsNotEnoughPages},
      {"allocate more than total", 0x43, 9, 0, 0, kEmsNotEnoughPages},
      {"map logical page past the handle's", 0x44, 2, h, 0, kEmsInvalidLogicalPage},
      {"map into physical page 4", 0x44, 0, h, 4, kEmsInvalidPhysicalPage},
      {"map with an unknown handle", 0x44, 0, unknown, 0, kEmsInvalidHandle},
      {"map with the system's handle", 0x44, 0, 0, 0, kEmsInvalidHandle},
      {"map the last logical page", 0x44, 1, h, 3, kEmsOk},
      {"release an unknown handle", 0x45, 0, unknown, 0, kEmsInvalidHandle},
      {"release", 0x45, 0, h, 0, kEmsOk},
      {"release the same handle again", 0x45, 0, h, 0, kEmsInvalidHandle},
      {"map with a released handle", 0x44, 0, h, 0, kEmsInvalidHandle},
      {"unknown function", 0x70, 0, 0, 0, kEmsUnknownFunction},
  };
  for (const Case& c : cases) EXPECT_EQ(Ems(c.function, c.bx, c.dx, c.al).ah(), c.status) << c.what;
}

// Allocations of 4 and 2 use up the 6 free pages, so even one more page is refused. Releasing the
// first gives back exactly its 4, and the total in DX stays at 8.
TEST_F(EmsTest, AllocationAndReleaseMoveTheFreeCount) {
  std::uint16_t a = 0, b = 0;
  ASSERT_EQ(Allocate(4, a), kEmsOk);
  ASSERT_EQ(Allocate(2, b), kEmsOk);
  EXPECT_NE(a, b);
  EXPECT_EQ(Ems(0x42).bx, 0);
  std::uint16_t c = 0;
  EXPECT_EQ(Allocate(1, c), kEmsNotEnoughPages);
  EXPECT_EQ(Release(a), kEmsOk);
  EXPECT_EQ(Ems(0x42).bx, 4);
  EXPECT_EQ(Ems(0x42).dx, 8);
}

// Writes a distinct byte at the start, middle and end of a physical page.
void Mark(int physical, std::uint8_t tag) {
  for (std::uint16_t offset : {0, 8191, 16383}) PokeByte(FrameByte(physical, offset), tag);
}
// One differing byte is enough for false, so a false result does not mean that all three bytes
// differ.
bool Marked(int physical, std::uint8_t tag) {
  for (std::uint16_t offset : {0, 8191, 16383}) {
    if (PeekByte(FrameByte(physical, offset)) != tag) return false;
  }
  return true;
}

// Five logical pages take turns in one physical page, so each Map must preserve the bytes of the
// page it pushes out before showing the next.
TEST_F(EmsTest, MappingSwapsPageContentsThroughTheFrame) {
  std::uint16_t a = 0, b = 0;
  ASSERT_EQ(Allocate(3, a), kEmsOk);
  ASSERT_EQ(Allocate(2, b), kEmsOk);

  // Write each logical page through physical page 0, one after the other.
  struct Page {
    std::uint16_t handle, logical;
    std::uint8_t tag;
  };
  const Page pages[] = {{a, 0, 0x11}, {a, 1, 0x22}, {a, 2, 0x33}, {b, 0, 0x44}, {b, 1, 0x55}};
  for (const Page& p : pages) {
    ASSERT_EQ(Map(p.handle, p.logical, 0), kEmsOk);
    EXPECT_FALSE(Marked(0, p.tag));  // a fresh page, not what the frame held
    Mark(0, p.tag);
  }
  // Every page kept its bytes, seen through any physical page.
  for (int physical = 0; physical < kEmsPhysicalPages; ++physical) {
    // Each round ends with b's page 1 in view, and it is still there when the next round maps it
    // one physical page higher, so it is briefly visible in two places.
    for (const Page& p : pages) {
      ASSERT_EQ(Map(p.handle, p.logical, static_cast<std::uint8_t>(physical)), kEmsOk);
      EXPECT_TRUE(Marked(physical, p.tag)) << "physical " << physical << " tag " << int{p.tag};
    }
  }
}

TEST_F(EmsTest, FourPagesMappedSideBySideStayApart) {
  std::uint16_t h = 0;
  ASSERT_EQ(Allocate(5, h), kEmsOk);
  for (std::uint8_t i = 0; i < 4; ++i) {
    ASSERT_EQ(Map(h, i, i), kEmsOk);
    Mark(i, static_cast<std::uint8_t>(0xA0 + i));
  }
  // Page 4 replaces page 0 for a while, as the screen buffer does.
  ASSERT_EQ(Map(h, 4, 0), kEmsOk);
  Mark(0, 0xB4);
  // Page 0 had left the frame when B4 was written, so finding A0 again shows that the write
  // reached page 4 alone.
  ASSERT_EQ(Map(h, 0, 0), kEmsOk);
  for (std::uint8_t i = 0; i < 4; ++i) EXPECT_TRUE(Marked(i, static_cast<std::uint8_t>(0xA0 + i)));
  // From here pages turn up where they were not written: page 4, filled through physical page 0,
  // is read through 3, and page 3, pushed out by that, is then read through 1.
  ASSERT_EQ(Map(h, 4, 3), kEmsOk);
  EXPECT_TRUE(Marked(3, 0xB4));
  ASSERT_EQ(Map(h, 3, 1), kEmsOk);  // page 3's bytes came back from physical page 3 earlier
  EXPECT_TRUE(Marked(1, 0xA3));
}

TEST_F(EmsTest, EveryByteOfAPageTravelsThroughTheFrame) {
  // Pages that differ in a few bytes only, and a fresh one: each comes back whole, wherever
  // it and the page it replaces differ.
  std::uint16_t h = 0;
  ASSERT_EQ(Allocate(3, h), kEmsOk);
  // The two patterns differ in a single byte: at offset 9000 the remainder is 215, so page 0 holds
  // 215 there and page 1 holds 216. A swap that misses small differences would be caught by that
  // byte.
  const auto pattern = [](int logical, std::uint16_t offset) {
    return static_cast<std::uint8_t>(offset % 251 + (offset == 9000 ? logical : 0));
  };
  for (std::uint16_t logical = 0; logical < 2; ++logical) {
    ASSERT_EQ(Map(h, logical, 1), kEmsOk);
    for (std::uint16_t offset = 0; offset < kEmsPageBytes; ++offset)
      PokeByte(FrameByte(1, offset), pattern(logical, offset));
  }
  // Page 1 is in view at the start, so the first step swaps pages one byte apart, while going to
  // and from page 2 changes nearly the whole page.
  for (std::uint16_t logical : {0, 2, 1, 0}) {
    ASSERT_EQ(Map(h, logical, 1), kEmsOk);
    // Mismatches are counted and reported once, so a broken swap does not print thousands of
    // failures.
    int wrong = 0;
    for (std::uint16_t offset = 0; offset < kEmsPageBytes; ++offset) {
      // Page 2 is never written and must still read as zeros.
      const std::uint8_t expected = logical == 2 ? 0 : pattern(logical, offset);
      wrong += PeekByte(FrameByte(1, offset)) != expected;
    }
    EXPECT_EQ(wrong, 0) << "logical page " << logical;
  }
}

// The new page must show neither 77 from the former owner nor 66 written after the release,
// whichever page the manager hands out.
TEST_F(EmsTest, ReleasedPagesDoNotLeakIntoANewAllocation) {
  std::uint16_t h = 0;
  ASSERT_EQ(Allocate(1, h), kEmsOk);
  ASSERT_EQ(Map(h, 0, 0), kEmsOk);
  Mark(0, 0x77);
  ASSERT_EQ(Release(h), kEmsOk);
  Mark(0, 0x66);  // the frame now belongs to no page: this write must land nowhere

  std::uint16_t again = 0;
  ASSERT_EQ(Allocate(1, again), kEmsOk);
  ASSERT_EQ(Map(again, 0, 0), kEmsOk);
  EXPECT_TRUE(Marked(0, 0x00));
}

// Writes must show through the other view at once, in both directions. Copying a page into the
// frame at map time and back when it is replaced would not be enough.
TEST_F(EmsTest, OnePageMappedTwiceIsOnePageSeenTwice) {
  std::uint16_t h = 0;
  ASSERT_EQ(Allocate(3, h), kEmsOk);
  ASSERT_EQ(Map(h, 0, 0), kEmsOk);
  ASSERT_EQ(Map(h, 0, 1), kEmsOk);
  PokeByte(FrameByte(1, 100), 77);
  EXPECT_EQ(PeekByte(FrameByte(0, 100)), 77);
  PokeByte(FrameByte(0, 200), 88);
  EXPECT_EQ(PeekByte(FrameByte(1, 200)), 88);
}

// The write goes through view 1, which is replaced first, and view 0 goes afterwards. If view 0
// were a stale copy, saving it last would overwrite the 77.
TEST_F(EmsTest, ReplacingTheViewsOfAPageMappedTwiceLosesNoWrite) {
  std::uint16_t h = 0;
  ASSERT_EQ(Allocate(3, h), kEmsOk);
  ASSERT_EQ(Map(h, 0, 0), kEmsOk);
  ASSERT_EQ(Map(h, 0, 1), kEmsOk);
  PokeByte(FrameByte(1, 100), 77);
  ASSERT_EQ(Map(h, 1, 1), kEmsOk);
  ASSERT_EQ(Map(h, 2, 0), kEmsOk);
  ASSERT_EQ(Map(h, 0, 0), kEmsOk);
  EXPECT_EQ(PeekByte(FrameByte(0, 100)), 77);
}

TEST_F(EmsTest, AnUnmappedPhysicalPageReadsZerosAndKeepsNoWrites) {
  std::uint16_t h = 0;
  ASSERT_EQ(Allocate(1, h), kEmsOk);
  ASSERT_EQ(Map(h, 0, 2), kEmsOk);
  Mark(2, 0x5A);
  ASSERT_EQ(Map(h, kEmsUnmapPage, 2), kEmsOk);
  EXPECT_TRUE(Marked(2, 0x00));
  Mark(2, 0x66);  // lands nowhere
  EXPECT_TRUE(Marked(2, 0x00));
  ASSERT_EQ(Map(h, 0, 2), kEmsOk);
  EXPECT_TRUE(Marked(2, 0x5A));
}

TEST_F(EmsTest, NothingIsMappedAtPowerOn) {
  for (int physical = 0; physical < kEmsPhysicalPages; ++physical) {
    Mark(physical, 0x42);
    EXPECT_TRUE(Marked(physical, 0x00)) << physical;
  }
}

// Neighbours in the frame need not be neighbours in the handle: logical page 1 sits before logical
// page 0. The copy starts two bytes before the boundary, so 1 and 2 end logical page 1, and 3 and
// 4 begin logical page 0.
TEST_F(EmsTest, CopiesAcrossPhysicalPagesFollowEachMapping) {
  std::uint16_t h = 0;
  ASSERT_EQ(Allocate(2, h), kEmsOk);
  ASSERT_EQ(Map(h, 1, 0), kEmsOk);
  ASSERT_EQ(Map(h, 0, 1), kEmsOk);
  const std::array<std::uint8_t, 4> bytes{1, 2, 3, 4};
  CopyToMemory(FrameByte(0, kEmsPageBytes - 2), bytes.data(), bytes.size());
  ASSERT_EQ(Map(h, 1, 3), kEmsOk);
  ASSERT_EQ(Map(h, 0, 2), kEmsOk);
  // Read through other physical pages to show where the bytes really went. Words are
  // little-endian, so 1, 2 reads as 0x0201.
  EXPECT_EQ(PeekWord(FrameByte(3, kEmsPageBytes - 2)), 0x0201);
  EXPECT_EQ(PeekWord(FrameByte(2, 0)), 0x0403);
  std::array<std::uint8_t, 4> back{};
  CopyFromMemory(back.data(), FrameByte(0, kEmsPageBytes - 2), back.size());
  EXPECT_EQ(back, bytes);
}

// The manager against a model of itself: logical pages are arrays of bytes, physical pages
// are references to them (or to nothing). Random allocations, maps, unmaps, writes, reads and
// releases must give the model's statuses and bytes.
class EmsModel {
 public:
  using Page = std::vector<std::uint8_t>;
  // Names a page by handle and number instead of by pointer, so two references may share a page
  // and Release can find those of one handle.
  struct Ref {
    std::uint16_t handle, logical;
  };

  // The model does not choose handles: it files the pages under the number the manager returned,
  // and ignores that number when the request is refused.
  std::uint8_t Allocate(int pages, std::uint16_t handle) {
    if (pages == 0) return kEmsZeroPages;
    if (pages > free_) return kEmsNotEnoughPages;
    handles_[handle] = std::vector<Page>(std::size_t(pages), Page(kEmsPageBytes, 0));
    free_ -= pages;
    return kEmsOk;
  }
  // The order of the checks is part of what is compared. Physical page 4 with an unknown handle
  // must report the physical page, and unmapping needs a live handle but is handled before the
  // logical range check.
  std::uint8_t Map(std::uint16_t handle, std::uint16_t logical, int physical) {
    if (physical >= kEmsPhysicalPages) return kEmsInvalidPhysicalPage;
    if (!handles_.contains(handle)) return kEmsInvalidHandle;
    if (logical == kEmsUnmapPage) {
      frame_[std::size_t(physical)].reset();
      return kEmsOk;
    }
    if (logical >= handles_[handle].size()) return kEmsInvalidLogicalPage;
    frame_[std::size_t(physical)] = Ref{handle, logical};
    return kEmsOk;
  }
  // References are cleared before the pages are erased. One left behind would make At look up a
  // missing handle, which creates an empty entry and then indexes past its end.
  std::uint8_t Release(std::uint16_t handle) {
    if (!handles_.contains(handle)) return kEmsInvalidHandle;
    for (auto& ref : frame_) {
      if (ref && ref->handle == handle) ref.reset();
    }
    free_ += static_cast<int>(handles_[handle].size());
    handles_.erase(handle);
    return kEmsOk;
  }
  void Write(int physical, std::uint16_t offset, std::uint8_t value) {
    if (Page* page = At(physical)) (*page)[offset] = value;
  }
  std::uint8_t Read(int physical, std::uint16_t offset) {
    const Page* page = At(physical);
    return page ? (*page)[offset] : 0;
  }
  // The map is sorted, so the list is in ascending order and a random index picks the same handle
  // on each replay of a seed.
  std::vector<std::uint16_t> Handles() const {
    std::vector<std::uint16_t> handles;
    for (const auto& [handle, pages] : handles_) handles.push_back(handle);
    return handles;
  }
  explicit EmsModel(int free) : free_(free) {}

 private:
  // Null means nothing is mapped there, which Write turns into a dropped byte and Read into zero.
  // The lookups are unchecked and rely on Map and Release keeping references only to live pages.
  Page* At(int physical) {
    const auto& ref = frame_[std::size_t(physical)];
    return ref ? &handles_[ref->handle][ref->logical] : nullptr;
  }
  // The free count plus the pages held by all handles stays equal to the count given at
  // construction.
  int free_;
  std::map<std::uint16_t, std::vector<Page>> handles_;
  std::array<std::optional<Ref>, kEmsPhysicalPages> frame_;
};

// Twenty fixed seeds of 400 steps each. The fatal assertions end the test at the first difference,
// since later steps would only compare states that have already drifted apart, and the trace names
// the seed and step to replay.
TEST_F(EmsTest, RandomSequencesAgreeWithAModelOfPagesAndReferences) {
  constexpr std::uint32_t kFrameBytes = kEmsPhysicalPages * kEmsPageBytes;
  constexpr std::uint16_t kUnusedHandle = 200;  // never allocated: the invalid handle
  // A byte of the frame as a physical page and an offset in it.
  const auto page_of = [](std::uint32_t at) { return static_cast<int>(at / kEmsPageBytes); };
  const auto offset_of = [](std::uint32_t at) {
    return static_cast<std::uint16_t>(at % kEmsPageBytes);
  };
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    SetUp();  // a fresh machine: 8 pages, 6 free
    EmsModel model(6);
    std::mt19937 random(seed);
    const auto below = [&](std::uint32_t n) { return random() % n; };
    for (int step = 0; step < 400; ++step) {
      SCOPED_TRACE(::testing::Message() << "seed " << seed << " step " << step);
      const std::vector<std::uint16_t> handles = model.Handles();
      // One pick in eight is deliberately invalid. The empty check must come first, because
      // below(0) would divide by zero.
      const auto some_handle = [&]() -> std::uint16_t {
        if (handles.empty() || below(8) == 0) return kUnusedHandle;
        return handles[below(static_cast<std::uint32_t>(handles.size()))];
      };
      const std::uint32_t at = below(kFrameBytes);  // where a write or read starts
      // Out of ten draws, one allocates, three map or unmap, one releases, two write and the
      // remaining three compare contents.
      switch (below(10)) {
        case 0: {
          // Requests of 0 to 3 pages reach the zero-page error and soon exhaust the 6 free pages.
          const auto pages = static_cast<std::uint16_t>(below(4));
          std::uint16_t handle = 0;
          const std::uint8_t status = Allocate(pages, handle);
          ASSERT_EQ(status, model.Allocate(pages, handle));
          break;
        }
        case 1:
        case 2:
        case 3: {
          const std::uint16_t handle = some_handle();
          // Handles own at most 3 pages, so logical page 3 is always out of range; likewise the
          // largest physical page drawn, 4, does not exist.
          const auto logical = below(6) == 0 ? kEmsUnmapPage : static_cast<std::uint16_t>(below(4));
          const auto physical = static_cast<std::uint8_t>(below(kEmsPhysicalPages + 1));
          ASSERT_EQ(Map(handle, logical, physical), model.Map(handle, logical, physical));
          break;
        }
        case 4: {
          const std::uint16_t handle = some_handle();
          ASSERT_EQ(Release(handle), model.Release(handle));
          break;
        }
        case 5:
        case 6: {
          // A run written in one copy, now and then across the end of a physical page.
          std::array<std::uint8_t, 6> bytes{};
          for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
          // Cut off at the end of the frame: a start at 65533 leaves 3 bytes. The start itself is
          // at most 65535, so the cast to 16 bits below loses nothing.
          const std::size_t count = std::min<std::size_t>(bytes.size(), kFrameBytes - at);
          CopyToMemory({kEmsFrameSegment, static_cast<std::uint16_t>(at)}, bytes.data(), count);
          // The model gets the run byte by byte, which splits it at page ends: from 16382, two
          // bytes go to physical page 0 and four to page 1.
          for (std::uint32_t i = 0; i < count; ++i)
            model.Write(page_of(at + i), offset_of(at + i), bytes[i]);
          break;
        }
        default: {
          // The byte at this offset of every physical page, and a run read in one copy.
          for (int page = 0; page < kEmsPhysicalPages; ++page) {
            ASSERT_EQ(PeekByte(FrameByte(page, offset_of(at))), model.Read(page, offset_of(at)))
                << "physical " << page << " offset " << offset_of(at);
          }
          std::array<std::uint8_t, 6> run{};
          const std::size_t count = std::min<std::size_t>(run.size(), kFrameBytes - at);
          CopyFromMemory(run.data(), {kEmsFrameSegment, static_cast<std::uint16_t>(at)}, count);
          for (std::uint32_t i = 0; i < count; ++i) {
            ASSERT_EQ(run[i], model.Read(page_of(at + i), offset_of(at + i)))
                << "run at " << at << " byte " << i;
          }
          break;
        }
      }
    }
  }
}

// With no pages configured there is no manager, and the vector leads to a bare IRET in the BIOS.
// The driver segment is searched directly too, since the vector no longer points there.
TEST(EmsAbsent, NoNameAtTheVectorAndNoAnswer) {
  testing::FakeFrontEnd front_end;
  MachineConfig config;
  config.ems_pages = 0;
  Boot(config, front_end);
  EXPECT_EQ(GetVector(0x67).segment, kBiosRomSegment);
  EXPECT_EQ(PeekByte(GetVector(0x67)), 0xCF);  // the BIOS's IRET
  EXPECT_NE(DeviceNameAtVector(), "EMMXXXX0");
  char at_driver[8];
  CopyFromMemory(at_driver, {kEmsDriverSegment, kEmsDeviceNameOffset}, sizeof at_driver);
  EXPECT_NE(std::memcmp(at_driver, "EMMXXXX0", 8), 0);

  for (std::uint8_t function : {0x40, 0x41, 0x42, 0x43}) {
    const Registers r = Ems(function, 1, 0x1234);
    EXPECT_EQ(r.ah(), function);  // registers unchanged
    EXPECT_EQ(r.bx, 1);
    EXPECT_EQ(r.dx, 0x1234);
  }
}

// Each case boots its own machine with one fault set, so a status can only come from that fault.
TEST(EmsFaults, EachFunctionCanBeMadeToFail) {
  struct Case {
    const char* what;
    void (*set)(EmsFaults&);
    std::uint8_t function;
    std::uint8_t status;
  };
  const Case cases[] = {
      {"status", [](EmsFaults& f) { f.status = 0x80; }, 0x40, 0x80},
      {"frame", [](EmsFaults& f) { f.frame = 0x81; }, 0x41, 0x81},
      {"counts", [](EmsFaults& f) { f.counts = 0x80; }, 0x42, 0x80},
      {"allocate", [](EmsFaults& f) { f.allocate = 0x87; }, 0x43, 0x87},
      {"map", [](EmsFaults& f) { f.map = 0x80; }, 0x44, 0x80},
      {"release", [](EmsFaults& f) { f.release = 0x86; }, 0x45, 0x86},
  };
  for (const Case& c : cases) {
    testing::FakeFrontEnd front_end;
    MachineConfig config;
    c.set(config.ems_faults);
    Boot(config, front_end);
    // A valid handle for map and release (allocation itself may be the failing function).
    std::uint16_t handle = 1;
    // The status is ignored because in the allocate case this call is meant to fail.
    Allocate(1, handle);
    // BX is 0, so the allocate case asks for no pages, and the configured status must win over the
    // zero-page error.
    EXPECT_EQ(Ems(c.function, 0, handle, 0).ah(), c.status) << c.what;
  }
}

// The default machine has 64 free pages, so 57 must remain after 500 refused releases; a failed
// release may not give back even part of the 7.
TEST(EmsFaults, ReleaseThatKeepsFailing) {
  testing::FakeFrontEnd front_end;
  MachineConfig config;
  config.ems_faults.release = 0x80;
  Boot(config, front_end);
  std::uint16_t h = 0;
  ASSERT_EQ(Allocate(7, h), kEmsOk);
  for (int attempt = 0; attempt < 500; ++attempt) ASSERT_EQ(Release(h), 0x80) << attempt;
  EXPECT_EQ(Ems(0x42).bx, 64 - 7);  // the pages stay allocated
}

// The three failures must leave the handle valid, or the fourth call could not succeed. The fifth
// then finds it gone, with all 64 pages free again.
TEST(EmsFaults, ReleaseThatFailsAFewTimesThenSucceeds) {
  testing::FakeFrontEnd front_end;
  MachineConfig config;
  config.ems_faults.release_failures = 3;
  Boot(config, front_end);
  std::uint16_t h = 0;
  ASSERT_EQ(Allocate(7, h), kEmsOk);
  for (int attempt = 0; attempt < 3; ++attempt) EXPECT_EQ(Release(h), kEmsSoftwareFault);
  EXPECT_EQ(Release(h), kEmsOk);
  EXPECT_EQ(Release(h), kEmsInvalidHandle);
  EXPECT_EQ(Ems(0x42).bx, 64);
}

// The first run takes every page. After the second boot the old handle number must be refused,
// though nothing has been allocated since.
TEST(EmsReset, BootingAgainForgetsHandlesAndPages) {
  testing::FakeFrontEnd front_end;
  MachineConfig config;
  config.ems_pages = 4;
  Boot(config, front_end);
  std::uint16_t h = 0;
  ASSERT_EQ(Allocate(4, h), kEmsOk);
  Boot(config, front_end);
  EXPECT_EQ(Ems(0x42).bx, 4);
  EXPECT_EQ(Map(h, 0, 0), kEmsInvalidHandle);
}

}  // namespace
}  // namespace talmor::pc
