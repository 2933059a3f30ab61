// A fixed table of texts kept in the PC's heap rather than in the program's own data or on its
// stack: a real-mode program has one 64 KB segment for both, and a table of a few hundred texts
// would not fit there. Each entry holds at most `capacity` characters (longer texts are cut); a
// new table's entries are empty. The heap block is the table's own and goes back to the heap with
// it; a heap that cannot supply it ends the program (heap_blocks.h).
#pragma once

#include <cstdint>

#include "base/short_text.h"
#include "platform/pc/memory.h"

namespace talmor {

class FarTextTable {
 public:
  FarTextTable(int count, int capacity, const char* what);
  ~FarTextTable();
  FarTextTable(const FarTextTable&) = delete;
  FarTextTable& operator=(const FarTextTable&) = delete;

  int Count() const { return count_; }
  int Capacity() const { return capacity_; }
  // Entry index (0-based); outside the table gives the empty text.
  ShortText Get(int index) const;
  // The entry's last character without reading the rest (0 for an empty entry or outside).
  std::uint8_t LastCharacter(int index) const;
  // Stores the text (cut to the capacity); outside the table changes nothing.
  void Set(int index, const ShortText& text);
  // Every entry of a table of the same shape.
  void CopyFrom(const FarTextTable& other);

 private:
  std::uint32_t EntryBytes() const { return static_cast<std::uint32_t>(capacity_) + 1; }
  std::uint32_t Bytes() const { return EntryBytes() * static_cast<std::uint32_t>(count_); }
  pc::FarPtr EntryAddress(int index) const;

  int count_;
  int capacity_;
  pc::FarPtr block_;
};

}  // namespace talmor
