/*
 * Checks the overlay file once at start-up, then reads overlays on demand into an area of the code
 * segment that they share. __ovl_start leaves the open file handle and the table of offsets and
 * sizes in globals, and __ovl_load relies on both, so it must not run earlier. Failures print a
 * message and end the program with exit code 255; nothing is reported back to the caller.
 */
#include "overlay_manager.h"

#include "overlay_dos.h"
#include "overlay_search.h"

// What the link gives: the overlay area, and the signature and count of the overlays linked.
extern "C" {
extern char __ovl_area[];
extern char __ovl_area_end[];
extern const char __ovl_signature[8];
extern const std::uint16_t __ovl_count;
extern std::uint16_t __ovl_current;
extern std::uint8_t __ovl_outermost;

void __ovl_load(std::uint32_t overlay) __attribute__((regparm(3)));
[[noreturn]] void __ovl_stack_full();
}

namespace talmor::realpc {
namespace {

constexpr char kMagic[4] = {'T', 'L', 'O', 'V'};
constexpr int kMaxOverlays = 63;
constexpr std::uint8_t kExitCode = 255;

struct OverlayEntry {
  std::uint32_t offset;
  std::uint16_t size;
  std::uint16_t reserved;
};

// Read from the file as raw bytes, so field order and sizes are the file format: 16 bytes,
// followed directly by 8 bytes for each overlay.
struct Header {
  char magic[4];
  char signature[8];
  std::uint16_t count;
  std::uint16_t reserved;
};

int g_handle = -1;
OverlayEntry g_table[kMaxOverlays + 1];  // by overlay number, from 1
std::uint32_t g_loads = 0;
char g_overlay_path[kOverlayPathMax];
char g_program_path[kOverlayPathMax];

int Length(const char* text) {
  int length = 0;
  while (text[length] != 0) ++length;
  return length;
}

void Write(const char* text) {
  overlay_dos::WriteToStandardOutput(text, static_cast<std::uint16_t>(Length(text)));
}

const char* NameOf(const char* path) {
  const char* name = path;
  for (const char* at = path; *at != 0; ++at) {
    if (*at == '\\' || *at == ':') name = at + 1;
  }
  return name;
}

// Messages name the files as "TALMOR.OVR" (text in code page 437).
[[noreturn]] void Fail(const char* before, const char* after) {
  Write(NameOf(g_overlay_path));
  Write(before);
  if (after != nullptr) Write(NameOf(after));
  Write(".\r\n");
  overlay_dos::Exit(kExitCode);
}

bool Equal(const char* a, const char* b, int count) {
  for (int i = 0; i < count; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

// Reads exactly `count` bytes into the data segment.
bool ReadAll(void* buffer, int count) {
  return overlay_dos::Read(g_handle, buffer, static_cast<std::uint16_t>(count)) == count;
}

}  // namespace

std::uint32_t OverlayLoads() {
  return g_loads;
}

}  // namespace talmor::realpc

using namespace talmor::realpc;

extern "C" void __ovl_start(std::uint16_t psp_segment) {
  g_handle = OpenOverlayFile(psp_segment, g_overlay_path, g_program_path);
  if (g_handle < 0) Fail(" introuvable", nullptr);

  // "\x85" is a-grave in code page 437.
  const char* mismatch = " ne correspond pas \x85 ";
  Header header;
  // The order counts: the fields are looked at only after a complete read, and the limit on count
  // is checked before the table is read, which keeps that read inside g_table.
  if (!ReadAll(&header, sizeof header) || !Equal(header.magic, kMagic, 4) ||
      !Equal(header.signature, __ovl_signature, 8) || header.count != __ovl_count ||
      header.count > kMaxOverlays) {
    Fail(mismatch, g_program_path);
  }
  const int entries = header.count * static_cast<int>(sizeof(OverlayEntry));
  if (!ReadAll(&g_table[1], entries)) Fail(mismatch, g_program_path);
  const std::uint32_t area = static_cast<std::uint32_t>(__ovl_area_end - __ovl_area);
  for (int i = 1; i <= header.count; ++i) {
    // A larger overlay would overwrite the code that follows the area when loaded.
    if (g_table[i].size > area) Fail(mismatch, g_program_path);
  }
}

extern "C" void __ovl_call_outermost(void (*function)()) {
  __ovl_outermost = 1;
  function();
  __ovl_outermost = 0;
}

// Called by the entry stubs and the return thunk (overlay_entry.S), which keep the registers.
extern "C" void __ovl_load(std::uint32_t overlay) {
  const OverlayEntry& entry = g_table[overlay];
  const auto area = static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(__ovl_area));
  // Fewer bytes than the entry's size also count as failure, since the area would then hold a mix
  // of two overlays.
  if (!overlay_dos::Seek(g_handle, entry.offset) ||
      overlay_dos::ReadIntoCode(g_handle, area, entry.size) != entry.size) {
    // The file's name ends this message, so Fail gets an empty text to put after it: "Erreur de
    // lecture de TALMOR.OVR."
    Write("Erreur de lecture de ");
    Fail("", nullptr);
  }
  // Set only after the complete read, so it names the overlay that is really in the area.
  __ovl_current = static_cast<std::uint16_t>(overlay);
  ++g_loads;
}

extern "C" void __ovl_stack_full() {
  // "\x82" is e-acute in code page 437.
  Write("Trop d'appels imbriqu\x82s entre recouvrements.\r\n");
  overlay_dos::Exit(kExitCode);
}
