// The read-ahead of the file handles: reads, seeks and writes mixed on one handle answer as a
// plain model of the file does, and small reads cost few host reads.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dos_test_support.h"
#include "platform/pc/dos_files.h"

namespace talmor::testing {
namespace {

using namespace talmor::pc;

// Larger than two buffers, each byte telling where it is.
std::string Pattern(std::size_t size) {
  // Each byte depends on its index, so data from a wrong offset shows up in a comparison. The i /
  // 251 term shifts the pattern, which would otherwise repeat every 53 bytes: index 0 and index 53
  // both give 'A', index 251 gives 1758 % 53 = 9, a 'J'. The letters end at 'u', so the 'w' of a
  // test write cannot be mistaken for old content.
  std::string s(size, '\0');
  for (std::size_t i = 0; i < size; ++i) s[i] = static_cast<char>('A' + (i * 7 + i / 251) % 53);
  return s;
}

class DosReadAheadTest : public DosTest {
 protected:
  // The file must lie on the host before any test opens C:\BIG.DAT; 40000 is also the size that
  // the block counts and seek offsets below are worked out from.
  void SetUp() override {
    DosTest::SetUp();
    WriteHostFile("c/big.dat", Pattern(40000));
    BootDos();
  }

 public:
  // Public because RunSteps is a free function that sees the fixture only through a const
  // reference.
  std::string BigFile() const { return ReadHostFile("c/big.dat"); }
  void SetBigFile(const std::string& content) const { WriteHostFile("c/big.dat", content); }
};

// What the handle should answer: the file as a string and a position.
struct Model {
  std::string file;
  // May lie past the end of the file, as a DOS file position may; Read and Write each handle that
  // case.
  std::uint32_t position = 0;

  std::string Read(std::uint16_t count) {
    // substr throws when its start is past the end, so the start is clamped while position itself
    // stays. At 40100 in a 40000-byte file a read gives nothing and leaves 40100, and a seek of
    // -200 from there lands on 39900.
    const std::size_t at = std::min<std::size_t>(position, file.size());
    std::string got = file.substr(at, count);
    position += static_cast<std::uint32_t>(got.size());
    return got;
  }
  void Write(const std::string& bytes) {
    // A DOS write of no bytes sets the file's size to the current position: it cuts the file
    // there, or extends it when the position is past the end. The position does not move.
    if (bytes.empty()) {
      file.resize(position);
      return;
    }
    // Fills the gap when the position is past the end, and makes room for replace. Three bytes
    // written at 40005 in a 40000-byte file make it 40008 long, with zeros at 40000 to 40004.
    if (file.size() < position + bytes.size()) file.resize(position + bytes.size(), '\0');
    file.replace(position, bytes.size(), bytes);
    position += static_cast<std::uint32_t>(bytes.size());
  }
};

// The three seeks must stay together, in this order and right after kRead: RunSteps gets the DOS
// seek origin 0, 1 or 2 by subtracting 1 from their value.
enum class Op { kRead, kSeekStart, kSeekCurrent, kSeekEnd, kWrite, kOtherHandleWrite, kHostAppend };

// Only seeks may carry a negative value. Read counts and write lengths are cast to 16 bits, so
// 65535 is the largest that works.
struct Step {
  Op op;
  std::int32_t value;  // read count, seek offset, write length (0: truncate)
};

// Runs the steps on the handle and on the model; every answer the same.
void RunSteps(const DosReadAheadTest& test, const std::vector<Step>& steps) {
  // The model starts from what is on the host now, so a caller that wants a known file writes it
  // before calling.
  Model model{test.BigFile()};
  std::uint16_t handle = 0;
  std::uint16_t other = 0;
  ASSERT_EQ(DosOpenFile(Dos("C:\\BIG.DAT"), kOpenReadWrite, handle), 0);
  // A second handle on the same file with a position of its own, used to change the file behind
  // the first handle's buffer.
  ASSERT_EQ(DosOpenFile(Dos("C:\\BIG.DAT"), kOpenReadWrite, other), 0);
  int n = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE("step " + std::to_string(n++) + " value " + std::to_string(step.value));
    std::uint32_t position = 0;
    std::uint16_t done = 0;
    switch (step.op) {
      case Op::kRead: {
        // One byte more than asked, so that a count of 0, which the random steps can produce,
        // still has a real buffer.
        std::vector<char> buffer(static_cast<std::size_t>(step.value) + 1, '?');
        ASSERT_EQ(DosReadFile(handle, buffer.data(), static_cast<std::uint16_t>(step.value), done),
                  0);
        ASSERT_EQ(std::string(buffer.data(), done),
                  model.Read(static_cast<std::uint16_t>(step.value)));
        break;
      }
      case Op::kSeekStart:
      case Op::kSeekCurrent:
      case Op::kSeekEnd: {
        const auto origin = static_cast<std::uint8_t>(static_cast<int>(step.op) - 1);
        // Worked out in 64 bits: a 32-bit unsigned position plus a negative offset would wrap to a
        // huge value instead of going below zero.
        const std::int64_t base = origin == 0   ? 0
                                  : origin == 1 ? model.position
                                                : static_cast<std::int64_t>(model.file.size());
        const DosError error = DosSeekFile(handle, step.value, origin, position);
        // A seek to before the start must fail and leave the position alone. The model keeps its
        // own too, so a handle that had moved would be caught by a later read or relative seek.
        if (base + step.value < 0) {
          ASSERT_EQ(error, kDosSeekError);
        } else {
          ASSERT_EQ(error, 0);
          // There is no upper limit: a seek past the end succeeds and does not change the file's
          // size.
          model.position = static_cast<std::uint32_t>(base + step.value);
          ASSERT_EQ(position, model.position);
        }
        break;
      }
      case Op::kWrite: {
        const std::string bytes(static_cast<std::size_t>(step.value), 'w');
        ASSERT_EQ(
            DosWriteFile(handle, bytes.data(), static_cast<std::uint16_t>(bytes.size()), done), 0);
        model.Write(bytes);
        break;
      }
      case Op::kOtherHandleWrite: {
        // Through the second handle at the first one's position: the first must see it.
        const std::string bytes(static_cast<std::size_t>(step.value), 'o');
        ASSERT_EQ(DosSeekFile(other, static_cast<std::int32_t>(model.position), 0, position), 0);
        ASSERT_EQ(DosWriteFile(other, bytes.data(), static_cast<std::uint16_t>(bytes.size()), done),
                  0);
        // The write moves the second handle's position, not the first one's, so the model's
        // position is put back after Write has advanced it. After a read of 100 bytes and 20
        // written here, a read of 50 must give those 20 and then 30 old bytes.
        const std::uint32_t kept = model.position;
        model.Write(bytes);
        model.position = kept;
        break;
      }
      case Op::kHostAppend: {
        // Another process makes the file longer: a read at the end finds the new bytes.
        const std::string bytes(static_cast<std::size_t>(step.value), 'h');
        // The position stays where it is. The host file is rewritten whole from the model, which
        // already holds every earlier write, so for the handle the file has only grown.
        model.file += bytes;
        test.SetBigFile(model.file);
        break;
      }
    }
  }
  EXPECT_EQ(DosCloseFile(handle), 0);
  EXPECT_EQ(DosCloseFile(other), 0);
}

TEST_F(DosReadAheadTest, MixedStepsAnswerAsThePlainFile) {
  // The counts are chosen to cross edges. In the first case the reads reach 90, 16390 and 16480;
  // the 30000 asked for next gives only the 23520 bytes left, and the last read gives none. In the
  // case of the growing file, a read that gave 0 bytes at the old end would mean the handle had
  // remembered that end.
  const struct {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"forward across buffers",
       {{Op::kRead, 90}, {Op::kRead, 16300}, {Op::kRead, 90}, {Op::kRead, 30000}, {Op::kRead, 90}}},
      {"backward in 90-byte blocks",
       {{Op::kSeekEnd, -90},
        {Op::kRead, 90},
        {Op::kSeekCurrent, -180},
        {Op::kRead, 90},
        {Op::kSeekStart, 16380},
        {Op::kRead, 90},
        {Op::kSeekStart, 16290},
        {Op::kRead, 90},
        {Op::kSeekStart, 10},
        {Op::kRead, 90},
        {Op::kSeekStart, 0},
        {Op::kRead, 5}}},
      {"at and past the end",
       {{Op::kSeekEnd, -3},
        {Op::kRead, 90},
        {Op::kRead, 90},
        {Op::kSeekEnd, 100},
        {Op::kRead, 10},
        {Op::kSeekCurrent, -200},
        {Op::kRead, 300},
        {Op::kSeekStart, -1}}},
      {"a write in the buffer",
       {{Op::kRead, 100},
        {Op::kSeekStart, 50},
        {Op::kWrite, 10},
        {Op::kSeekStart, 40},
        {Op::kRead, 40}}},
      {"a write past the end fills with zeros",
       {{Op::kSeekEnd, -10},
        {Op::kRead, 10},
        {Op::kSeekEnd, 5},
        {Op::kWrite, 3},
        {Op::kSeekEnd, -20},
        {Op::kRead, 90}}},
      {"a truncation, then reads in the old bytes",
       {{Op::kRead, 1000},
        {Op::kSeekStart, 500},
        {Op::kWrite, 0},
        {Op::kSeekStart, 400},
        {Op::kRead, 200},
        {Op::kSeekStart, 600},
        {Op::kRead, 10}}},
      {"another handle writes where this one reads",
       {{Op::kRead, 100},
        {Op::kOtherHandleWrite, 20},
        {Op::kRead, 50},
        {Op::kSeekStart, 0},
        {Op::kOtherHandleWrite, 0},
        {Op::kRead, 10}}},
      {"the file grows after a read at its end",
       {{Op::kSeekEnd, -5},
        {Op::kRead, 90},
        {Op::kHostAppend, 30},
        {Op::kRead, 90},
        {Op::kRead, 90}}},
      {"a large read beside the buffer",
       {{Op::kRead, 10}, {Op::kRead, 20000}, {Op::kSeekStart, 5}, {Op::kRead, 65535}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Earlier cases cut, extend or overwrite the file, so each one starts from fresh content.
    WriteHostFile("c/big.dat", Pattern(40000));
    RunSteps(*this, c.steps);
  }
}

TEST_F(DosReadAheadTest, RandomStepsAnswerAsThePlainFile) {
  // A fixed seed makes the run the same each time, so the step number in a failure trace leads
  // back to the same step.
  std::uint32_t seed = 12345;
  const auto next = [&](std::uint32_t below) {
    seed = seed * 1103515245u + 12345u;
    // The low bits of such a generator repeat after short cycles, so the lowest eight are dropped
    // before the remainder is taken.
    return (seed >> 8) % below;
  };
  std::vector<Step> steps;
  for (int i = 0; i < 3000; ++i) {
    // Of 20 kinds, ten read, seven seek, one writes and two write through the other handle.
    // Relative seeks run from -270 to 129, mostly backwards; absolute ones reach 41999, past the
    // original end. Only the first handle's write can have length 0 and so cut the file.
    const std::uint32_t kind = next(20);
    if (kind < 10) {
      steps.push_back({Op::kRead, static_cast<std::int32_t>(next(3) == 0 ? next(20000) : 90)});
    } else if (kind < 17) {
      const Op op = kind < 13 ? Op::kSeekCurrent : kind < 15 ? Op::kSeekStart : Op::kSeekEnd;
      const std::int32_t offset = op == Op::kSeekCurrent
                                      ? static_cast<std::int32_t>(next(400)) - 270
                                  : op == Op::kSeekStart ? static_cast<std::int32_t>(next(42000))
                                                         : -static_cast<std::int32_t>(next(500));
      steps.push_back({op, offset});
    } else if (kind == 17) {
      steps.push_back({Op::kWrite, static_cast<std::int32_t>(next(50))});
    } else {
      steps.push_back({Op::kOtherHandleWrite, static_cast<std::int32_t>(1 + next(50))});
    }
  }
  RunSteps(*this, steps);
}

// Reading the file in 90-byte blocks forwards, then backwards (seek back, read a block), costs
// about one host read per buffer, not one per block.
TEST_F(DosReadAheadTest, SmallReadsCostFewHostReads) {
  std::uint16_t handle = 0;
  ASSERT_EQ(DosOpenFile(Dos("C:\\BIG.DAT"), kOpenRead, handle), 0);
  char block[90];
  std::uint16_t done = 0;
  std::uint32_t position = 0;
  const std::uint64_t before = DosHostReadCount();
  int blocks = 0;
  while (DosReadFile(handle, block, sizeof block, done) == 0 && done > 0) ++blocks;
  const std::uint64_t forward = DosHostReadCount() - before;
  // 444 full blocks make 39960 bytes and a last one of 40 makes 445; the read that then gives 0
  // bytes ends the loop uncounted.
  EXPECT_EQ(blocks, 445);
  EXPECT_LE(forward, 5u);
  // Starts at 39910 and ends at 40, so each block is a full 90 bytes and the first 40 bytes of the
  // file are left out. The offset must be signed, since the loop ends when it falls to -50.
  for (std::int64_t at = 40000 - 90; at >= 0; at -= 90) {
    ASSERT_EQ(DosSeekFile(handle, static_cast<std::int32_t>(at), 0, position), 0);
    ASSERT_EQ(DosReadFile(handle, block, sizeof block, done), 0);
    ASSERT_EQ(done, 90);
  }
  // The counter keeps running, so the forward pass is taken off to leave the backward one. A
  // buffer filled only from the position onwards would need a host read for nearly every block
  // here.
  EXPECT_LE(DosHostReadCount() - before - forward, 5u);
  EXPECT_EQ(DosCloseFile(handle), 0);
}

}  // namespace
}  // namespace talmor::testing
