// The manual's page viewer: the manual shown 22 lines at a time from one topic or from its start,
// paged both ways by streaming the file line by line, with example lines switched on or off and
// a search of the whole manual. The caller saves the screen before and restores it after.
#pragma once

#include <cstdint>

#include "base/short_text.h"
#include "memory/far_texts.h"

namespace talmor {

inline constexpr int kScreenLineCount = 22;

// Lines are kept up to this length: no screen row shows more of a line.
inline constexpr int kStoredLineLength = 120;

// The lines of one screen: in reading order, so gathered backwards the first is the bottom one.
// Kept in the heap: the viewer's three screens would take most of a real-mode program's stack.
class ManualScreen : public FarTextTable {
 public:
  ManualScreen() : FarTextTable(kScreenLineCount, kStoredLineLength, "a manual screen") {}
};

// The state of one run of the viewer; nothing of it outlives the run.
struct ManualView {
  ShortText topic;        // the topic shown; empty: the whole manual
  ShortText topic_start;  // its start line's marks and key, set for each pass
  ShortText path;
  std::int32_t file_size = 0;
  std::uint16_t handle = 0;
  ShortText search_text;
  std::int32_t search_from = 0;
  std::int32_t start_offset = 0;
  std::int32_t page = 0;  // page breaks between the start of the file and the reading position
  std::int32_t target_page = -32000;
  ManualScreen screen_lines;
  int count = 0;
  ManualScreen first_screen_lines;  // the topic's first screen, as gathered forwards
  int saved_count = 0;
  ShortText prev_kept;
  ShortText rule;
  int screens_moved = 0;
  int drawn_screens = 0;
  bool page_mode = false;
  bool show_examples = false;
  bool save_first = true;
  bool in_topic = false;
  bool topic_ended = false;
  bool running = true;
  bool at_end = false;
  bool forward = true;
  bool screen_forward = true;
  bool nothing_shown = true;
  bool drawn_in_pass = false;  // a screen was drawn since the pass began
  bool restart_pass = false;   // the pass is the restart at page 1
  int ends_in_a_row = 0;       // ends of the file met with no screen shown since
  std::uint8_t command = 0;
  std::uint16_t mouse_x = 0;
  std::uint16_t mouse_y = 0;

  // The screen on display, to draw again as it was (its lines, their order, the page then).
  ManualScreen displayed_lines;
  int displayed_count = 0;
  bool displayed_forward = true;
  std::int32_t displayed_page = 0;
};

// Runs the viewer at the topic (cut to 80; empty: the whole manual) until the user quits.
void ShowManual(const ShortText& topic);
// Shows the gathered screen (unless on display already) and waits for a command; paging mode
// -1, 0 or +1 as for ReadViewerCommand. Gives Q, P, S, F or R.
std::uint8_t ShowManualScreen(ManualView& view, int mode);

}  // namespace talmor
