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

std::uint8_t FarTextTable::LastCharacter(int index) const {
  if (index < 0 || index >= count_) return 0;
  const pc::FarPtr entry = EntryAddress(index);
  std::uint8_t length = 0;
  pc::CopyFromMemory(&length, entry, 1);
  std::uint8_t last = 0;
  if (length > 0)
    pc::CopyFromMemory(
        &last, pc::FarPtr{entry.segment, static_cast<std::uint16_t>(entry.offset + length)}, 1);
  return last;
}

void FarTextTable::Set(int index, const ShortText& text) {
  if (index < 0 || index >= count_) return;
  const pc::FarPtr entry = EntryAddress(index);
  const auto length = static_cast<std::uint8_t>(std::min(text.Length(), capacity_));
  pc::CopyToMemory(entry, &length, 1);
  pc::CopyToMemory(pc::FarPtr{entry.segment, static_cast<std::uint16_t>(entry.offset + 1)},
                   text.Data(), length);
}

void FarTextTable::CopyFrom(const FarTextTable& other) {
  // Entry by entry, each as far as its length byte says: the rest of an entry is never read.
  const int n = std::min(count_, other.count_);
  const std::uint32_t most = std::min(EntryBytes(), other.EntryBytes());
  std::uint8_t bytes[ShortText::kMaxLength + 1];
  for (int i = 0; i < n; ++i) {
    const pc::FarPtr from = other.EntryAddress(i);
    pc::CopyFromMemory(bytes, from, 1);
    bytes[0] = static_cast<std::uint8_t>(std::min<std::uint32_t>(bytes[0], most - 1));
    pc::CopyFromMemory(
        bytes + 1, pc::FarPtr{from.segment, static_cast<std::uint16_t>(from.offset + 1)}, bytes[0]);
    pc::CopyToMemory(EntryAddress(i), bytes, static_cast<std::size_t>(bytes[0]) + 1);
  }
}

}  // namespace talmor
