// Starting and stopping the toolkit, and the state its modules share. Globals owned by a module
// of their own live in its header: the colours and windows in screen_layer.h, the mouse in
// mouse_layer.h, the video segment in video_segment.h, the work buffers in
// memory/expanded_memory.h, the text lists in memory/text_lists.h, the units in text/units.h.
#pragma once

#include <array>
#include <cstdint>

#include "base/run_state.h"
#include "base/short_text.h"
#include "dos/key_codes.h"
#include "platform/pc/memory.h"
#include "screen/screen_rect.h"

namespace talmor {

// Where the toolkit is in its run.
enum class ToolkitStage : std::uint8_t {
  kNotStarted,  // ClearAll, SetForeground and the string utilities only
  kStarted,     // after StartToolkit: screens, frames, status lines, mouse, error reports
  kReady,       // after StartMemory: menus, dialogs, fields, viewer, lists
  kStopped,     // after StopToolkit: nothing; the program ends
};
inline ToolkitStage ToolkitState = ToolkitStage::kNotStarted;
TALMOR_RESET_EACH_RUN(ToolkitState);

inline ShortText ProgramName;  // at most 8 characters
TALMOR_RESET_EACH_RUN(ProgramName);
inline ShortText VersionText;  // at most 5 characters
TALMOR_RESET_EACH_RUN(VersionText);
inline ShortText NameText;  // at most 40: first field of the name line
TALMOR_RESET_EACH_RUN(NameText);
inline ShortText NoticeText;  // at most 40: last field of the name line (23 of them shown)
TALMOR_RESET_EACH_RUN(NoticeText);

// The fixed notice StartToolkit puts into NoticeText.
inline constexpr ShortText kToolkitNotice = "boîte à outils TALMOR"_t;

// Toolkit messages go to the text screen; nothing in the toolkit sets it false.
inline bool TextDisplay = true;
TALMOR_RESET_EACH_RUN(TextDisplay);

// The field area inside the remembered box, reset together with the window.
inline std::int16_t FieldAreaMargin = -1;
TALMOR_RESET_EACH_RUN(FieldAreaMargin);
inline std::uint8_t FieldAreaCentring = 0;
TALMOR_RESET_EACH_RUN(FieldAreaCentring);

// Keys of the field editor.
inline std::uint16_t ResetKey = kKeyHome;
TALMOR_RESET_EACH_RUN(ResetKey);
inline std::uint16_t InsertToggleKey = kKeyIns;
TALMOR_RESET_EACH_RUN(InsertToggleKey);
inline std::uint16_t DeleteKey = kKeyDel;
TALMOR_RESET_EACH_RUN(DeleteKey);

// Its number multiplies the pauses after mouse actions.
inline ShortText PauseFactorText = "  1"_t;
TALMOR_RESET_EACH_RUN(PauseFactorText);

// Code of the last menu box or button bar.
inline std::int32_t LastChoice = 0;
TALMOR_RESET_EACH_RUN(LastChoice);
// Set by a box whose style asked to record its frame (style + 10).
inline ScreenRect DialogRect{0, 0, 0, 0};
TALMOR_RESET_EACH_RUN(DialogRect);

// The application's box texts: 24 entries of a length byte and 76 characters, entry 0 the title.
inline constexpr int kMenuEntryChars = 76;
inline constexpr int kMenuEntries = 24;
struct MenuEntry {
  std::uint8_t length;
  std::uint8_t chars[kMenuEntryChars];
};
struct MenuBlock {
  MenuEntry entries[kMenuEntries];
};
static_assert(sizeof(MenuEntry) == 77 && sizeof(MenuBlock) == 1848);

// Menu points to the block on the PC's heap, allocated by StartMemory (valid once the toolkit is
// ready). Its entries are copied in and out of far memory: the block lies outside the program's
// own data on a real PC.
inline pc::FarPtr Menu{};
TALMOR_RESET_EACH_RUN(Menu);
MenuEntry ReadMenuEntry(int entry);
void WriteMenuEntry(int entry, const MenuEntry& value);

// One help key per menu entry, at most 75 characters each; empty: no contextual help.
inline constexpr int kHelpKeyChars = 75;
inline std::array<ShortText, kMenuEntries> HelpKeys{};
TALMOR_RESET_EACH_RUN(HelpKeys);

// version is cut to 5 characters and name to 8. noMouse: no mouse driver call at all.
// checkManual: the manual file is checked and a read error shown. Called again while the toolkit
// runs, it sets the defaults again but keeps the cursor shape recorded first and the state of the
// work buffers.
void StartToolkit(const ShortText& version, const ShortText& name, bool no_mouse,
                  bool check_manual);
// Places the work buffers, allocates Menu, starts the two text lists. A heap that cannot supply
// them ends the program with the heap-overflow run-time error. Once ready, a second call does
// nothing.
void StartMemory();
// Shutdown: restore the start-up cursor shape, hide the pointer, free the EMS pages.
void StopToolkit();

}  // namespace talmor
