#include "platform/pc/dos_short_names.h"

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "base/short_text.h"
#include "platform/pc/dos_names.h"
#include "platform/pc/machine_state.h"

namespace talmor::pc {

namespace {

struct DirectoryNames {
  // By host name. Short names are at most 12 bytes, so a string holds one without a heap block.
  std::unordered_map<std::string, std::string> short_names;
  std::unordered_set<std::string> taken;
  // The next number to try for each alias form (its name part, extension and count of digits).
  // Every number of a form below it is taken, and a short name once taken stays taken, so the
  // search for a free number goes on from there instead of from 1.
  std::unordered_map<std::string, std::int64_t> next_number;
};

}  // namespace

struct ShortNameTable {
  std::map<std::pair<dev_t, ino_t>, DirectoryNames> directories;  // by the host's identity
};

void ShortNameTableDeleter::operator()(ShortNameTable* table) const noexcept {
  delete table;
}

namespace {

std::map<std::pair<dev_t, ino_t>, DirectoryNames>& KnownDirectories() {
  std::unique_ptr<ShortNameTable, ShortNameTableDeleter>& table = Machine().short_names.table;
  if (table == nullptr) table.reset(new ShortNameTable);
  return table->directories;
}

// The alias basis of a long name: its name and extension with what a short name may not hold
// removed or replaced, as the long-name file systems of DOS do it.
void AliasBasis(const ShortText& long_name, ShortText& name, ShortText& extension) {
  ShortText text;
  for (int i = 0; i < long_name.Length(); ++i)
    if (long_name.AtIndex(i) != ' ') text.Append(DosUpper(long_name.AtIndex(i)));
  int start = 1;
  while (start <= text.Length() && text.AtPosition(start) == '.') ++start;
  text = text.Sub(start, ShortText::kMaxLength);
  int last_dot = 0;
  for (int i = text.Length(); i >= 1; --i)
    if (text.AtPosition(i) == '.') {
      last_dot = i;
      break;
    }
  const auto clean = [](const ShortText& part, int limit) {
    ShortText out;
    for (int i = 0; i < part.Length() && out.Length() < limit; ++i) {
      const std::uint8_t c = part.AtIndex(i);
      if (c == '.') continue;
      out.Append(c < 128 && IsShortNameChar(c) ? c : static_cast<std::uint8_t>('_'));
    }
    return out;
  };
  if (last_dot == 0) {
    name = clean(text, 8);
    extension = ShortText();
  } else {
    name = clean(text.Sub(1, last_dot - 1), 8);
    extension = clean(text.Sub(last_dot + 1, ShortText::kMaxLength), 3);
  }
  if (name.Empty()) name = ShortText::FromBytes("_");
}

bool Give(DirectoryNames& known, NameRequest& request, std::string short_name) {
  if (!known.taken.insert(short_name).second) return false;
  known.short_names[*request.host_name] = short_name;
  request.short_name = std::move(short_name);
  return true;
}

// NAME~N.EXT with the first free N: the name part is cut to leave room for "~N".
void GiveAlias(DirectoryNames& known, NameRequest& request) {
  ShortText name, extension;
  AliasBasis(ShortText::FromBytes(request.long_name), name, extension);
  const std::string dot_extension = extension.Empty() ? std::string() : "." + extension.Bytes();
  std::int64_t first = 1, last = 9;
  for (int digits = 1;; ++digits, first = last + 1, last = last * 10 + 9) {
    const std::string stem = name.Sub(1, 7 - digits).Bytes();
    std::int64_t& next = known.next_number[stem + dot_extension + "~" + std::to_string(digits)];
    if (next < first) next = first;
    for (; next <= last; ++next) {
      std::string candidate = stem;
      candidate.append("~").append(std::to_string(next)).append(dot_extension);
      if (Give(known, request, std::move(candidate))) {
        ++next;
        return;
      }
    }
  }
}

}  // namespace

void GiveShortNames(const DirectoryIdentity& directory, std::vector<NameRequest>& names) {
  DirectoryNames& known = KnownDirectories()[{directory.device, directory.inode}];
  known.short_names.reserve(known.short_names.size() + names.size());
  known.taken.reserve(known.taken.size() + names.size());
  for (NameRequest& request : names) {
    const auto found = known.short_names.find(*request.host_name);
    request.short_name = found == known.short_names.end() ? std::string() : found->second;
  }
  for (NameRequest& request : names)
    if (request.short_name.empty() && request.exact_short)
      Give(known, request, DosUpper(ShortText::FromBytes(request.long_name)).Bytes());
  for (NameRequest& request : names)
    if (request.short_name.empty()) GiveAlias(known, request);
}

}  // namespace talmor::pc
