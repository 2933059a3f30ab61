#include "memory/far_texts.h"

#include <algorithm>

#include "memory/heap_blocks.h"
#include "memory/text_lists.h"

namespace talmor {

FarTextTable::FarTextTable(int count, int capacity, const char* what)
    : count_(std::max(count, 0)),
      capacity_(std::clamp(capacity, 0, ShortText::kMaxLength)),
      block_(AllocateOrHalt(Bytes(), what)) {
  // An entry is its length byte then its characters: a zero length byte is an empty entry.
  const std::uint8_t empty = 0;
  for (int i = 0; i < count_; ++i) pc::CopyToMemory(EntryAddress(i), &empty, 1);
}

FarTextTable::~FarTextTable() {
  pc::HeapRelease(block_, Bytes());
}

pc::FarPtr FarTextTable::EntryAddress(int index) const {
  // Far pointers from the heap are normalised, so an offset below 16 grows up to 64 KB + 15:
  // the entry's place is carried into the segment instead.
  const std::uint32_t at = block_.offset + EntryBytes() * static_cast<std::uint32_t>(index);
  return pc::FarPtr{static_cast<std::uint16_t>(block_.segment + (at >> 4)),
                    static_cast<std::uint16_t>(at & 15)};
}

ShortText FarTextTable::Get(int index) const {
  if (index < 0 || index >= count_) return ShortText();
  // An entry has the layout of a list's heap text: its length byte, then its characters.
  return ReadHeapText(EntryAddress(index));
}

void FarTextTable::Set(int index, const ShortText& text) {
  if (index < 0 || index >= count_) return;
  const ShortText kept = text.Sub(1, capacity_);
  std::uint8_t bytes[ShortText::kMaxLength + 1];
  bytes[0] = static_cast<std::uint8_t>(kept.Length());
  std::copy_n(kept.Data(), kept.Length(), bytes + 1);
  pc::CopyToMemory(EntryAddress(index), bytes, static_cast<std::size_t>(kept.Length()) + 1);
}

void FarTextTable::CopyFrom(const FarTextTable& other) {
  const int n = std::min(count_, other.count_);
  for (int i = 0; i < n; ++i) Set(i, other.Get(i));
}

}  // namespace talmor
