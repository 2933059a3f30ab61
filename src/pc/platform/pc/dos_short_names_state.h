// The short names the kernel gave the host's long names, per directory: part of the machine's
// state, so that a run sees the same aliases whatever ran before it. Their types stay with the
// service that gives them; the table is made at the first name given.
#pragma once

#include <memory>

namespace talmor::pc {

struct ShortNameTable;
struct ShortNameTableDeleter {
  void operator()(ShortNameTable* table) const noexcept;
};

struct ShortNamesState {
  std::unique_ptr<ShortNameTable, ShortNameTableDeleter> table;  // none: no name given yet
};

}  // namespace talmor::pc
