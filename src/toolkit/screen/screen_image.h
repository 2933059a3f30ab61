// Whole-screen copies and the right-aligned message of line 25. A screen image is 4000 bytes,
// the layout of the text screen's memory: 25 lines of 80 cells, each the character then its
// attribute. Copies hide the mouse pointer, so that its inverted cell never gets into an image
// nor stays on the screen after a restore.
#pragma once

#include <array>
#include <cstdint>

#include "base/short_text.h"
#include "platform/pc/memory.h"

namespace talmor {

inline constexpr std::uint16_t kScreenImageBytes = 4000;
using ScreenImage = std::array<std::uint8_t, kScreenImageBytes>;

// The text screen's memory, VideoSegment:0.
pc::FarPtr ScreenAddress();

// Copies count bytes in the PC's memory with the pointer hidden; overlapping areas are copied
// as if through a separate buffer.
void CopyScreen(pc::FarPtr source, pc::FarPtr destination, std::uint16_t count);

// The same copies for an image held by the caller rather than in the PC's memory.
void SaveScreen(ScreenImage& image);
void RestoreScreen(const ScreenImage& image);

// The screen kept in the heap while a call draws over it and for as long as the caller holds it:
// a 4000-byte image on the stack would be a large part of a real-mode program's stack, and the
// calls it is kept around (the manual, the topic list) go deep.
class HeldScreen {
 public:
  HeldScreen();  // copies the screen into a block of the heap
  ~HeldScreen();
  HeldScreen(const HeldScreen&) = delete;
  HeldScreen& operator=(const HeldScreen&) = delete;
  // Copies it back to the screen.
  void Restore() const;

 private:
  pc::FarPtr block_;
};

// Writes text (at most 80 characters) flush right on the bottom line, in dialog colours.
void WriteBottomMessage(const ShortText& text);

}  // namespace talmor
