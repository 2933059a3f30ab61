// The directory searches' part of the machine's state (dos_search.cpp): the searches in
// progress. Their types stay with the searches; the table is made at the first search.
#pragma once

#include <memory>

namespace talmor::pc {

struct SearchTable;
struct SearchTableDeleter {
  void operator()(SearchTable* table) const noexcept;
};

struct SearchesState {
  std::unique_ptr<SearchTable, SearchTableDeleter> table;  // none: no search yet
};

}  // namespace talmor::pc
