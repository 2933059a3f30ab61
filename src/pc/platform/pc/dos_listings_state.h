// The host directory listings the kernel keeps (dos_directory.cpp): part of the machine's state,
// so that a run lists and names what it sees, whatever ran before it. Their types stay with the
// listings; the table is made at the first listing.
#pragma once

#include <memory>

namespace talmor::pc {

struct ListingTable;
struct ListingTableDeleter {
  void operator()(ListingTable* table) const noexcept;
};

struct ListingsState {
  std::unique_ptr<ListingTable, ListingTableDeleter> table;  // none: nothing listed yet
};

}  // namespace talmor::pc
