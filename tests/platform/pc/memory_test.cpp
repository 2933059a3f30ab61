/*
 * Exercises the emulated machine's memory through segment:offset pointers: byte, word and block
 * access, the interrupt vector table, and the heap. The fixture boots a machine with a 4096-byte
 * heap, and a test that needs another size or a fresh heap boots again. Memory belongs to the
 * booted machine rather than to the fixture, so the free functions called here act on whichever
 * machine was booted last. Placement in the heap is first fit and so predictable, which lets the
 * tests check exact addresses.
 */
#include "platform/pc/memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "platform/pc/machine.h"
#include "support/fake_front_end.h"

namespace talmor::pc {
namespace {

// One segment unit is 16 bytes, so a shift by four gives the linear address: segment 0x1000 would
// start at 0x10000.
constexpr std::uint32_t kHeapStart = static_cast<std::uint32_t>(kHeapSegment) << 4;

class MemoryTest : public ::testing::Test {
 protected:
  // May be called again within a test. The new machine has its whole heap free, so a FarPtr
  // allocated before the call no longer names an allocated block.
  void BootWithHeap(std::uint32_t bytes) {
    MachineConfig config;
    config.heap_bytes = bytes;
    Boot(config, front_end_);
  }
  void SetUp() override { BootWithHeap(4096); }
  testing::FakeFrontEnd front_end_;
};

TEST_F(MemoryTest, AccessWrapsAtOneMegabyte) {
  PokeWord({0xFFFF, 0x000F}, 0x1234);  // linear FFFFFh, then 00000h
  EXPECT_EQ(MemoryBase()[0xFFFFF], 0x34);
  EXPECT_EQ(MemoryBase()[0x00000], 0x12);
  EXPECT_EQ(PeekWord({0x0000, 0x0000}) & 0xFF, 0x12);

  // The block starts at linear 0xFFFFE, so two bytes fit below the top and the other two wrap to
  // addresses 0 and 1. Both copy directions have to split there.
  const std::array<std::uint8_t, 4> bytes{1, 2, 3, 4};
  CopyToMemory({0xFFFF, 0x000E}, bytes.data(), bytes.size());
  EXPECT_EQ(PeekByte({0xF000, 0xFFFE}), 1);
  EXPECT_EQ(PeekByte({0xF000, 0xFFFF}), 2);
  EXPECT_EQ(PeekByte({0x0000, 0x0000}), 3);
  EXPECT_EQ(PeekByte({0x0000, 0x0001}), 4);
  std::array<std::uint8_t, 4> back{};
  CopyFromMemory(back.data(), {0xFFFF, 0x000E}, back.size());
  EXPECT_EQ(back, bytes);
}

TEST_F(MemoryTest, VectorsPointAtAnIretInTheBiosRom) {
  for (int vector = 0; vector < 256; ++vector) {
    if (vector == 0x67) continue;  // the expanded memory manager installs its own
    const FarPtr handler = GetVector(static_cast<std::uint8_t>(vector));
    ASSERT_EQ(handler.segment, kBiosRomSegment) << vector;
    // 0xCF is the IRET opcode: an interrupt without a handler of its own returns straight to its
    // caller.
    ASSERT_EQ(PeekByte(handler), 0xCF) << vector;
  }
  SetVector(0x1C, {0x1234, 0x5678});
  EXPECT_EQ(GetVector(0x1C), (FarPtr{0x1234, 0x5678}));
  // An entry takes four bytes, offset first: 0x1C * 4 = 0x70 holds the offset and 0x72 the
  // segment.
  EXPECT_EQ(PeekWord({0, 0x1C * 4}), 0x5678);
  EXPECT_EQ(PeekWord({0, 0x1C * 4 + 2}), 0x1234);
}

TEST_F(MemoryTest, BootGivesAFreshAddressSpace) {
  PokeByte({0x2000, 0}, 0xAA);
  SetVector(0x60, {0x1234, 0});
  BootWithHeap(4096);
  EXPECT_EQ(PeekByte({0x2000, 0}), 0);
  EXPECT_EQ(GetVector(0x60).segment, kBiosRomSegment);
}

TEST_F(MemoryTest, AllocationsAreRoundedToEightBytesFromTheHeapStart) {
  EXPECT_EQ(HeapTotalFree(), 4096u);
  EXPECT_EQ(HeapLargestFree(), 4096u);
  const FarPtr a = HeapAllocate(10);
  const FarPtr b = HeapAllocate(1);
  // 10 bytes round up to 16, so b starts 16 bytes in; b's single byte takes 8, which leaves 4072
  // free.
  EXPECT_EQ(Linear(a), kHeapStart);
  EXPECT_EQ(Linear(b), kHeapStart + 16);
  EXPECT_EQ(HeapTotalFree(), 4096u - 16 - 8);
  EXPECT_TRUE(HeapAllocate(0).IsNull());
}

TEST_F(MemoryTest, FragmentedHeapGivesTrueFiguresAndFirstFit) {
  // The four sizes are multiples of 8 and add up to exactly 4096, so no free tail is left to serve
  // the later requests.
  const FarPtr a = HeapAllocate(1000);
  const FarPtr b = HeapAllocate(1000);
  const FarPtr c = HeapAllocate(1000);
  const FarPtr d = HeapAllocate(1096);
  ASSERT_FALSE(d.IsNull());
  EXPECT_EQ(HeapTotalFree(), 0u);
  ASSERT_TRUE(HeapRelease(a, 1000));
  ASSERT_TRUE(HeapRelease(c, 1000));
  EXPECT_EQ(HeapTotalFree(), 2000u);
  EXPECT_EQ(HeapLargestFree(), 1000u);
  EXPECT_TRUE(HeapAllocate(1001).IsNull());  // enough in total, but no block holds it
  EXPECT_EQ(HeapAllocate(500), a);           // the lowest block that fits
  // The 500 bytes above took 504 of the first hole and left 496, so 600 must go to the hole left
  // by c.
  EXPECT_EQ(Linear(HeapAllocate(600)), Linear(c));
  (void)b;
}

TEST_F(MemoryTest, ReleasesCoalesceInAnyOrder) {
  // All six orders, so that a freed block merges with the one before it, the one after it, or both
  // at once, as in 0, 2, 1.
  const int orders[][3] = {{0, 1, 2}, {2, 1, 0}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}};
  for (const auto& order : orders) {
    BootWithHeap(4096);
    const FarPtr blocks[3] = {HeapAllocate(800), HeapAllocate(800), HeapAllocate(800)};
    for (int i : order) ASSERT_TRUE(HeapRelease(blocks[i], 800));
    EXPECT_EQ(HeapLargestFree(), 4096u) << order[0] << order[1] << order[2];
    EXPECT_EQ(HeapTotalFree(), 4096u);
    EXPECT_EQ(Linear(HeapAllocate(4096)), kHeapStart);
  }
}

TEST_F(MemoryTest, ExhaustionGivesNullAndFreeingMakesRoomAgain) {
  std::vector<FarPtr> blocks;
  for (FarPtr p = HeapAllocate(8); !p.IsNull(); p = HeapAllocate(8)) blocks.push_back(p);
  EXPECT_EQ(blocks.size(), 4096u / 8);
  EXPECT_EQ(HeapTotalFree(), 0u);
  EXPECT_EQ(HeapLargestFree(), 0u);
  EXPECT_TRUE(HeapAllocate(1).IsNull());
  ASSERT_TRUE(HeapRelease(blocks[7], 8));
  EXPECT_EQ(HeapAllocate(8), blocks[7]);
  EXPECT_TRUE(HeapAllocate(5000).IsNull());
}

TEST_F(MemoryTest, ReleasesOfMemoryNotAllocatedChangeNothing) {
  const FarPtr a = HeapAllocate(64);
  const FarPtr b = HeapAllocate(64);
  ASSERT_TRUE(HeapRelease(a, 64));
  const std::uint32_t free_before = HeapTotalFree();
  // A release is accepted only if both start and size fit an allocated block. Here a covered heap
  // bytes 0 to 63 and b covers 64 to 127, so offset 0x44 = 68 lies inside b but is no multiple of
  // 8.
  const struct {
    FarPtr block;
    std::uint32_t bytes;
  } refused[] = {
      {a, 64},                  // released twice
      {b, 128},                 // runs into free memory
      {FarPtr{}, 64},           // null
      {FarPtr{0x0900, 0}, 64},  // below the heap
      {FarPtr{static_cast<std::uint16_t>(kHeapSegment + 4096 / 16), 0}, 8},  // at its end
      {FarPtr{0x8000, 0}, 8},                                                // far past it
      {FarPtr{kHeapSegment, 4000}, 200},                                     // runs past the end
      {FarPtr{kHeapSegment, 0x44}, 8},  // not on a block boundary
  };
  for (const auto& r : refused) {
    EXPECT_FALSE(HeapRelease(r.block, r.bytes)) << r.block.segment << ":" << r.block.offset;
    EXPECT_EQ(HeapTotalFree(), free_before);
  }
  // The refused calls, two of which point into b, must leave b releasable with its true size.
  EXPECT_TRUE(HeapRelease(b, 64));
  EXPECT_EQ(HeapLargestFree(), 4096u);
}

TEST_F(MemoryTest, HeapEndsBelowTheVideoMemory) {
  // A megabyte cannot fit below segment 0xA000, so the heap is cut there instead of the boot
  // failing.
  BootWithHeap(1024 * 1024);
  EXPECT_EQ(HeapTotalFree(), 0xA0000u - kHeapStart);
}

}  // namespace
}  // namespace talmor::pc
