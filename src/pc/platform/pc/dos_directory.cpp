#include "platform/pc/dos_directory.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "base/cp437.h"
#include "platform/pc/dos_names.h"

namespace talmor::pc {

namespace {

// The short names given in each host directory during this run, by the directory's identity.
// A name keeps its short name for the whole run, and a short name once given is never given to
// another host name, so a short path stays valid while other names come and go beside it.
struct DirectoryNames {
  // By host name; the short names as their bytes (at most 12, held in the string itself), as
  // every name of every directory listed is kept for the whole run.
  std::unordered_map<std::string, std::string> short_names;
  std::unordered_set<std::string> taken;
};
std::map<std::pair<dev_t, ino_t>, DirectoryNames> g_directory_names;

// A character of a long name that DOS cannot take.
bool IsUnusableInName(char32_t c) {
  return c < 32 || c == 0xFFFD ||
         std::u32string_view(U"\"*/:<>?\\|").find(c) != std::u32string_view::npos;
}

// Converts a host name; `exact` tells whether every character came over unchanged.
ShortText ConvertHostName(const std::string& host_name, bool& exact, bool& too_long) {
  ShortText dos;
  exact = true;
  too_long = false;
  std::size_t pos = 0;
  int count = 0;
  while (pos < host_name.size()) {
    const char32_t c = cp437::DecodeUtf8(host_name, pos);
    int code = IsUnusableInName(c) ? -1 : cp437::FromUnicode(c);
    if (code < 32) {
      code = '_';
      exact = false;
    }
    if (++count > ShortText::kMaxLength) too_long = true;
    dos.Append(static_cast<std::uint8_t>(code));
  }
  return dos;
}

// The alias basis of a long name: its name and extension with what a short name may not hold
// removed or replaced, as the long-name file systems of DOS do it.
void AliasBasis(const ShortText& long_name, ShortText& name, ShortText& extension) {
  ShortText text;
  for (int i = 0; i < long_name.Length(); ++i)
    if (long_name[i] != ' ') text.Append(DosUpper(long_name[i]));
  int start = 1;
  while (start <= text.Length() && text.At(start) == '.') ++start;
  text = text.Sub(start, ShortText::kMaxLength);
  int last_dot = 0;
  for (int i = text.Length(); i >= 1; --i)
    if (text.At(i) == '.') {
      last_dot = i;
      break;
    }
  const auto clean = [](const ShortText& part, int limit) {
    ShortText out;
    for (int i = 0; i < part.Length() && out.Length() < limit; ++i) {
      const std::uint8_t c = part[i];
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

bool IsAsciiOnly(const ShortText& text) {
  for (int i = 0; i < text.Length(); ++i)
    if (text[i] >= 128) return false;
  return true;
}

}  // namespace

ShortText HostNameToDos(const std::string& host_name) {
  bool exact = false, too_long = false;
  return ConvertHostName(host_name, exact, too_long);
}

std::string DosNameToHost(const ShortText& dos_name) {
  std::string host;
  for (int i = 0; i < dos_name.Length(); ++i) {
    const std::uint8_t c = dos_name[i];
    if (c < 128)
      host.push_back(static_cast<char>(c));
    else
      cp437::AppendUtf8(host, cp437::kGlyphs[c]);
  }
  return host;
}

bool ListHostDirectory(const std::string& host_directory, std::vector<HostEntry>& entries) {
  entries.clear();
  DIR* dir = opendir(host_directory.c_str());
  if (dir == nullptr) return false;
  struct stat identity {};
  fstat(dirfd(dir), &identity);
  std::vector<std::string> names;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());

  DirectoryNames& known = g_directory_names[{identity.st_dev, identity.st_ino}];
  std::vector<bool> exact_short;
  for (const std::string& name : names) {
    bool exact = false, too_long = false;
    ShortText long_name = ConvertHostName(name, exact, too_long);
    if (too_long) continue;
    const auto found = known.short_names.find(name);
    entries.push_back(HostEntry{
        name, long_name,
        found == known.short_names.end() ? ShortText() : ShortText::FromBytes(found->second)});
    exact_short.push_back(exact && IsAsciiOnly(long_name) && IsShortName(long_name));
  }

  // New names: real short names first, in host order (a second host name with the same upper
  // case form, which the host tells apart and DOS does not, gets an alias); then the aliases.
  const auto give = [&](HostEntry& entry, const ShortText& short_name) {
    if (!known.taken.insert(short_name.Bytes()).second) return false;
    entry.short_name = short_name;
    known.short_names[entry.host_name] = short_name.Bytes();
    return true;
  };
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i].short_name.Empty() && exact_short[i])
      give(entries[i], DosUpper(entries[i].long_name));
  for (HostEntry& entry : entries) {
    if (!entry.short_name.Empty()) continue;
    ShortText name, extension;
    AliasBasis(entry.long_name, name, extension);
    for (int n = 1;; ++n) {
      const ShortText tail = ShortText::FromBytes("~" + std::to_string(n));
      ShortText candidate = name.Sub(1, 8 - tail.Length()) + tail;
      if (!extension.Empty()) candidate.Append('.').Append(extension);
      if (give(entry, candidate)) break;
    }
  }
  return true;
}

void ForgetHostNames() {
  g_directory_names.clear();
}

const HostEntry* FindHostEntry(const std::vector<HostEntry>& entries, const ShortText& name) {
  const ShortText upper = DosUpper(name);
  for (const HostEntry& entry : entries)
    if (DosUpper(entry.long_name) == upper) return &entry;
  for (const HostEntry& entry : entries)
    if (entry.short_name == upper) return &entry;
  return nullptr;
}

void PackDosDateTime(std::int64_t unix_seconds, std::uint16_t& dos_date, std::uint16_t& dos_time) {
  const auto t = static_cast<std::time_t>(unix_seconds);
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr || local.tm_year < 80) {
    dos_date = 0x21;
    dos_time = 0;
    return;
  }
  if (local.tm_year > 207) {
    dos_date = static_cast<std::uint16_t>((127 << 9) | (12 << 5) | 31);
    dos_time = static_cast<std::uint16_t>((23 << 11) | (59 << 5) | 29);
    return;
  }
  dos_date = static_cast<std::uint16_t>(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) |
                                        local.tm_mday);
  dos_time = static_cast<std::uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) |
                                        (std::min(local.tm_sec, 59) / 2));
}

HostFileInfo StatHostPath(const std::string& host_path) {
  HostFileInfo info;
  struct stat st {};
  if (stat(host_path.c_str(), &st) != 0) return info;
  info.exists = true;
  info.directory = S_ISDIR(st.st_mode);
  info.writable = access(host_path.c_str(), W_OK) == 0;
  info.size = info.directory ? 0 : static_cast<std::uint32_t>(st.st_size);
  PackDosDateTime(st.st_mtime, info.dos_date, info.dos_time);
  return info;
}

}  // namespace talmor::pc
