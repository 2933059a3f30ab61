// The page viewer's status line and its keys and mouse turned into command letters, with the
// key-help screen behind F1.
#pragma once

#include <cstdint>

namespace talmor {

// Paging mode: -1 on a topic's first screen (no PgUp), 0 inside, +1 on its last (no PgDn).
// Gives Q, P, S, N, E or F.
std::uint8_t ReadViewerCommand(int mode);

// A key-help screen: the screen kept, a cleared one with the heading and rows of key and
// description from line first_line, every second line; a key (read and dropped) puts the
// screen back. Shared with the topic list.
struct KeyHelpRow {
  const char* keys;
  const char* description;
};
void ShowKeyHelp(const KeyHelpRow* rows, int count, int first_line);

// The pause after a mouse action, scaled by the pause factor.
void PauseAfterMouse();

}  // namespace talmor
