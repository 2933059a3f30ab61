// Drawing primitives above the console: colours per adapter, the active window, text with hot
// letters or centred, thin frames, and the top (keys) and bottom (program name) status lines.
// All output uses the console cursor inside the current window, so long writes wrap at the
// window's right edge and scroll it when they run past the end.
#pragma once

#include <cstdint>

#include "base/run_state.h"
#include "base/short_text.h"
#include "screen/screen_rect.h"
#include "screen/video_segment.h"

namespace talmor {

struct ColourSchemeRecord {
  std::uint8_t NormalFg = 15;  // normal text; screens after ClearScreen
  std::uint8_t NormalBg = 0;
  std::uint8_t HotFg = 11;     // hot letters of menus and buttons
  std::uint8_t DialogFg = 15;  // boxes, buttons, status lines, viewer text
  std::uint8_t DialogBg = 0;
  std::uint8_t FieldFg = 15;  // typed fields
  std::uint8_t FieldBg = 0;
  std::uint8_t ErrorFg = 14;  // the error line
  std::uint8_t ErrorBg = 4;
  friend constexpr bool operator==(const ColourSchemeRecord&, const ColourSchemeRecord&) = default;
};

inline constexpr ColourSchemeRecord kColourAdapterScheme{15, 0, 11, 15, 0, 15, 0, 14, 4};
inline constexpr ColourSchemeRecord kMonoAdapterScheme{7, 0, 15, 7, 0, 7, 0, 0, 7};

// Loaded at start-up and never changed afterwards.
inline ColourSchemeRecord ColourScheme = kColourAdapterScheme;
TALMOR_RESET_EACH_RUN(ColourScheme);

// The text window the toolkit considers current.
inline ScreenRect WindowRecord{1, 1, 80, 25};
TALMOR_RESET_EACH_RUN(WindowRecord);

// Top-line help text; "btG"/"btD" stand for the left and right mouse buttons.
inline constexpr ShortText LegendText =
    "btG/Enter-Accept  btD/Esc-Cancel  F1-Contextual Help  ^F1-Help Topics "_t;

// Colours and adapter.
void DetectVideo();
void SetColourScheme();
void SetMonoScheme();
// Foreground values from 16 up mean "blinking" plus the value's low nibble.
void SetColours(std::uint8_t fg, std::uint8_t bg);
void SetForeground(std::uint8_t fg);
// Splits the current attribute: fg is the foreground (+128 if blinking), bg the background.
void GetColours(std::uint8_t& fg, std::uint8_t& bg);

// Windows. Opening a window puts the cursor in its top-left cell.
void ResetWindow();    // WindowRecord := whole screen, opened; the field area is reset
void RestoreWindow();  // opens WindowRecord
void FullWindow();     // opens the whole screen, WindowRecord unchanged

// Puts the cursor, where the writers at the cursor start, on a cell of the current window; a
// cell outside the window leaves it where it is.
void MoveCursor(int column, int line);

// Writers, at the cursor.
void WriteHot(const ShortText& text, std::uint8_t bg, std::uint8_t fg, std::uint8_t hot_fg,
              std::uint8_t pos);
void WriteHotFirst(const ShortText& text, std::uint8_t bg, std::uint8_t fg, std::uint8_t hot_fg);
void CentreOnLine(std::uint8_t width, const ShortText& text);
void CentreOnMiddleLine(std::uint8_t width, const ShortText& text);
ShortText CentreText(std::uint8_t width, const ShortText& text);
void WriteTopLine(const ShortText& text);
void WriteLegendLine(const ShortText& text);
void WriteBottomLine();

// Screens and boxes.
void ClearAll();
void ClearScreen();
// kind 0: a clear screen; 1: with the key legend; 2: with the name line; 3: with both.
void NewScreen(std::uint8_t kind);
void DrawFrame(std::uint8_t left, std::uint8_t top, std::uint8_t right, std::uint8_t bottom);
void FillBox(std::uint8_t left, std::uint8_t top, std::uint8_t right, std::uint8_t bottom);

}  // namespace talmor
