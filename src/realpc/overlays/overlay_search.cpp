/*
 * Finds and opens the overlay file that belongs to the running program. The program's own path,
 * taken from the DOS environment, gets the extension .OVR and is tried first; after that the same
 * file name is tried in each PATH directory that leaves room for it. The caller's buffers receive
 * the program's path and the path opened, or the first path tried when nothing opens.
 */
#include "overlay_search.h"

#include "overlay_dos.h"

namespace talmor::realpc {
namespace {

using overlay_dos::PeekFar;

constexpr std::uint16_t kEnvironmentSegmentInPsp = 0x2C;
constexpr int kMaxPathEntries = 79;
constexpr int kPathValueMax = 256;

char UpperCase(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Copies the zero-terminated far string at segment:offset (upper-cased, cut to fit);
// returns the offset after its terminating zero.
std::uint16_t CopyFar(std::uint16_t segment, std::uint16_t offset, char* out, int capacity) {
  int length = 0;
  for (char c; (c = static_cast<char>(PeekFar(segment, offset))) != 0; ++offset) {
    // Characters that do not fit are still read, so the returned offset is right even for a cut
    // string. With a null out and capacity 0 the test is never true, and the string is merely
    // skipped.
    if (length < capacity - 1) out[length++] = UpperCase(c);
  }
  if (out != nullptr) out[length] = 0;
  return static_cast<std::uint16_t>(offset + 1);
}

// Stops at the first difference, so it does not read beyond the end of a shorter variable.
bool StartsWithPathVariable(std::uint16_t segment, std::uint16_t offset) {
  const char* name = "PATH=";
  for (int i = 0; name[i] != 0; ++i) {
    if (PeekFar(segment, static_cast<std::uint16_t>(offset + i)) != name[i]) return false;
  }
  return true;
}

// The environment's PATH value and, after the variables, the program's own path.
void ReadEnvironment(std::uint16_t psp_segment, char (&path_value)[kPathValueMax],
                     char (&program)[kOverlayPathMax]) {
  const std::uint16_t segment =
      static_cast<std::uint16_t>(PeekFar(psp_segment, kEnvironmentSegmentInPsp) |
                                 (PeekFar(psp_segment, kEnvironmentSegmentInPsp + 1) << 8));
  path_value[0] = 0;
  program[0] = 0;
  std::uint16_t offset = 0;
  // An empty string ends the variables. The loop leaves offset on its zero, and the program's path
  // begins three bytes on, after that zero and the two-byte count.
  while (PeekFar(segment, offset) != 0) {
    if (StartsWithPathVariable(segment, offset)) {
      offset = CopyFar(segment, static_cast<std::uint16_t>(offset + 5), path_value, kPathValueMax);
    } else {
      offset = CopyFar(segment, offset, nullptr, 0);
    }
  }
  // The double zero, then a count of strings (one: the program's path).
  CopyFar(segment, static_cast<std::uint16_t>(offset + 3), program, kOverlayPathMax);
}

int Length(const char* text) {
  int length = 0;
  while (text[length] != 0) ++length;
  return length;
}

// Where the file's name starts: after the last backslash or colon.
int NameStart(const char* path) {
  int start = 0;
  for (int i = 0; path[i] != 0; ++i) {
    if (path[i] == '\\' || path[i] == ':') start = i + 1;
  }
  return start;
}

// The program's path with the extension ".OVR" (a name without extension gets it added).
void OverlayName(const char* program, char (&out)[kOverlayPathMax]) {
  const int name_start = NameStart(program);
  int end = Length(program);
  // Stops short of the name's start, so a dot in a directory is not taken for an extension:
  // C:\A.B\PROG becomes C:\A.B\PROG.OVR.
  for (int i = end - 1; i > name_start; --i) {
    if (program[i] == '.') {
      end = i;
      break;
    }
  }
  // Leaves five places for ".OVR" and its terminating zero.
  if (end > kOverlayPathMax - 5) end = kOverlayPathMax - 5;
  for (int i = 0; i < end; ++i) out[i] = program[i];
  const char* extension = ".OVR";
  for (int i = 0; i < 5; ++i) out[end + i] = extension[i];
}

}  // namespace

int OpenOverlayFile(std::uint16_t psp_segment, char (&path)[kOverlayPathMax],
                    char (&program)[kOverlayPathMax]) {
  static char path_value[kPathValueMax];
  ReadEnvironment(psp_segment, path_value, program);
  OverlayName(program, path);
  int handle = overlay_dos::OpenForReading(path);
  if (handle >= 0 || path_value[0] == 0) return handle;

  static char asked[kOverlayPathMax];
  // The tries below overwrite path, so the name must come from a copy.
  for (int i = 0; i < kOverlayPathMax; ++i) asked[i] = path[i];
  const char* name = asked + NameStart(asked);
  const int name_length = Length(name);
  int start = 0;
  for (int entry = 0; entry < kMaxPathEntries && path_value[start] != 0; ++entry) {
    int end = start;
    while (path_value[end] != 0 && path_value[end] != ';') ++end;
    int length = end - start;
    // Counts a possible backslash, and the strict comparison leaves room for the zero. A directory
    // too long for the buffer is passed over.
    if (length + 1 + name_length < kOverlayPathMax) {
      for (int i = 0; i < length; ++i) path[i] = path_value[start + i];
      if (length == 0 || (path[length - 1] != '\\' && path[length - 1] != ':')) {
        path[length++] = '\\';
      }
      for (int i = 0; i <= name_length; ++i) path[length + i] = name[i];
      handle = overlay_dos::OpenForReading(path);
      if (handle >= 0) return handle;
    }
    start = path_value[end] == ';' ? end + 1 : end;
  }
  // Puts back the first path tried, from which the caller takes the name for its message.
  for (int i = 0; i < kOverlayPathMax; ++i) path[i] = asked[i];
  return -1;
}

}  // namespace talmor::realpc
