/*
 * Moves text screens between video memory, the PC's heap and arrays of the caller. Every hide of
 * the pointer is paired with a show, which keeps the driver's count balanced. A HeldScreen takes
 * its copy when built and may restore it repeatedly; its destructor frees the block without
 * restoring anything.
 */
#include "screen/screen_image.h"

#include <vector>

#include "dos/console_services.h"
#include "memory/heap_blocks.h"
#include "platform/pc/console.h"
#include "screen/mouse_layer.h"
#include "screen/screen_layer.h"
#include "screen/video_segment.h"
#include "text/blanks.h"

namespace talmor {

pc::FarPtr ScreenAddress() {
  return pc::FarPtr{VideoSegment, 0};
}

void CopyScreen(pc::FarPtr source, pc::FarPtr destination, std::uint16_t count) {
  HidePointer();
  std::vector<std::uint8_t> bytes(count);
  pc::CopyFromMemory(bytes.data(), source, count);
  pc::CopyToMemory(destination, bytes.data(), count);
  ShowPointer();
}

void SaveScreen(ScreenImage& image) {
  HidePointer();
  pc::CopyFromMemory(image.data(), ScreenAddress(), image.size());
  ShowPointer();
}

void RestoreScreen(const ScreenImage& image) {
  HidePointer();
  pc::CopyToMemory(ScreenAddress(), image.data(), image.size());
  ShowPointer();
}

HeldScreen::HeldScreen() : block_(AllocateOrHalt(kScreenImageBytes, "a screen image")) {
  CopyScreen(ScreenAddress(), block_, kScreenImageBytes);
}

HeldScreen::~HeldScreen() {
  pc::HeapRelease(block_, kScreenImageBytes);
}

void HeldScreen::Restore() const {
  CopyScreen(block_, ScreenAddress(), kScreenImageBytes);
}

void WriteBottomMessage(const ShortText& text) {
  // Padding to 80 puts a 5-character text in columns 76 to 80 and blanks the rest of the line.
  const ShortText line = PadLeft(text.Sub(1, 80), 80);
  FullWindow();
  SetColours(ColourScheme.DialogFg, ColourScheme.DialogBg);
  pc::GotoXY(1, 25);
  SetCursorVisible(false);
  HidePointer();
  pc::ConsoleWrite(line.Sub(1, 79));
  // A console write into the last cell would wrap and scroll the screen, so column 80 is written
  // separately.
  WriteCornerChar(line.AtPosition(80));
  ShowPointer();
  SetColours(ColourScheme.NormalFg, ColourScheme.NormalBg);
  RestoreWindow();
}

}  // namespace talmor
