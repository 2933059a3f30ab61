/*
 * Fills one 80 x 25 text screen with the results of console, keyboard, directory, text file and
 * heap calls, so that two machines can be compared by their screens. Line puts text at a fixed
 * row, and Hex and Decimal turn the figures into that text. The parts share the console's window
 * and colours, and their row numbers are chosen to fit together, so moving one part's rows can
 * overwrite another's. Four keys have to arrive during a run: three for the keys row and one to
 * end.
 */
#include "platform_probe.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "base/short_text.h"
#include "platform/pc/console.h"
#include "platform/pc/dos_search.h"
#include "platform/pc/dos_text_files.h"
#include "platform/pc/memory.h"
#include "platform/pc/registers.h"

namespace talmor::probe {

namespace {

// Takes the digits from the highest to the lowest: with 4 digits the shifts are 12, 8, 4 and 0, so
// 0x2A gives 002A. Bits above the asked digits are dropped, and digits must stay at 8 or below for
// the shift to fit 32 bits.
ShortText Hex(std::uint32_t value, int digits) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  ShortText text;
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
    text.Append(static_cast<std::uint8_t>(kDigits[(value >> shift) & 15]));
  return text;
}

// The remainders come out lowest digit first, so 305 is gathered as 503 and then copied backwards.
// The test at the end of the loop makes 0 give one digit instead of an empty text.
ShortText Decimal(std::uint32_t value) {
  ShortText reversed;
  do {
    reversed.Append(static_cast<std::uint8_t>('0' + value % 10));
    value /= 10;
  } while (value != 0);
  ShortText text;
  for (int i = reversed.Length() - 1; i >= 0; --i) text.Append(reversed.AtIndex(i));
  return text;
}

void Line(int line, const ShortText& text) {
  pc::GotoXY(1, line);
  pc::ConsoleWrite(text);
}

// BIOS interrupt 16h with AH = 0 waits for a key and returns its scan code in AH and its character
// in AL, so one word tells both.
std::uint16_t ReadKey() {
  pc::Registers r;
  r.set_ah(0x00);
  pc::Interrupt(0x16, r);
  return r.ax;
}

// A window of 20 x 4 cells written past its end: the text wraps at its right edge and the window
// scrolls when its last line is passed.
void WindowPart() {
  pc::OpenWindow(45, 2, 64, 5);
  pc::SetTextAttr(0x2E);
  pc::ClearWindow();
  for (int i = 1; i <= 6; ++i) {
    pc::ConsoleWrite("line "_t + Decimal(static_cast<std::uint32_t>(i)) +
                     (i == 3 ? " wraps past the edge"_t : ShortText()));
    // No line end follows the sixth line; one more would scroll the window again and leave its
    // last row blank.
    if (i < 6) pc::WriteLineEnd();
  }
  // Character 8 is the ASCII backspace; the mark written after it shows where the cursor went.
  pc::ConsoleWriteChar(8);
  pc::ConsoleWriteChar('!');
  // Rows and columns count from the window's corner, so the full window must be back before Line
  // is used again.
  pc::OpenWindow(1, 1, 80, 25);
  pc::SetTextAttr(0x1F);
}

void KeysPart() {
  Line(3, "keys:"_t);
  for (int i = 0; i < 3; ++i) pc::ConsoleWrite(" "_t + Hex(ReadKey(), 4));
}

struct Entry {
  ShortText name;
  std::uint32_t size = 0;
};

void DirectoryPart() {
  std::array<Entry, 8> entries{};
  int count = 0;
  pc::DosSearchRecord record;
  pc::DosError error = pc::DosFindFirst("C:\\DATA\\*.TXT"_t, 0x21, record);
  // Stops at the first non-zero code or when the eight places are full. The code printed below is
  // the one from the last search call.
  while (error == 0 && count < static_cast<int>(entries.size())) {
    entries[static_cast<std::size_t>(count++)] = Entry{record.name, record.size};
    error = pc::DosFindNext(record);
  }
  // Directories list in different orders on different systems.
  std::sort(entries.begin(), entries.begin() + count,
            [](const Entry& a, const Entry& b) { return a.name < b.name; });
  Line(5, "C:\\DATA\\*.TXT, end "_t + Hex(error, 2) + ":"_t);
  for (int i = 0; i < count; ++i) {
    const Entry& e = entries[static_cast<std::size_t>(i)];
    Line(6 + i, "  "_t + e.name + " "_t + Decimal(e.size));
  }
  pc::DosSearchRecord missing;
  Line(6 + count,
       "missing directory: "_t + Hex(pc::DosFindFirst("C:\\NODIR\\*.*"_t, 0x21, missing), 2));
}

void TextFilePart() {
  pc::TextFile file;
  pc::AssignText(file, "C:\\DATA\\LINES.TXT"_t);
  pc::ResetText(file);
  int line = 13;
  Line(line++, "LINES.TXT, open "_t + Decimal(pc::IoResult()) + ":"_t);
  // The title took row 13, so at most six lines of the file go to rows 14 to 19, which leaves row
  // 20 for the missing file.
  while (!pc::EndOfText(file) && line < 20) {
    ShortText text;
    pc::ReadLineText(file, text);
    Line(line++, "  ["_t + text + "]"_t);
  }
  pc::CloseText(file);
  pc::TextFile none;
  pc::AssignText(none, "C:\\DATA\\NONE.TXT"_t);
  pc::ResetText(none);
  Line(line, "NONE.TXT, open "_t + Decimal(pc::IoResult()));
}

// A heap block written and read back through each far memory call; the free figures come back
// after the release.
void MemoryPart() {
  const std::uint32_t free_before = pc::HeapTotalFree();
  const std::uint32_t largest_before = pc::HeapLargestFree();
  const pc::FarPtr a = pc::HeapAllocate(1000);
  const pc::FarPtr b = pc::HeapAllocate(3);
  // The free total must fall by 1008: 1000 bytes as asked, and 3 bytes counted as 8.
  bool ok = !a.IsNull() && !b.IsNull() && pc::HeapTotalFree() == free_before - 1008;
  std::array<std::uint8_t, 1000> bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
  pc::CopyToMemory(a, bytes.data(), bytes.size());
  pc::PokeWord(b, 0xBEEF);
  pc::PokeByte(pc::FarPtr{b.segment, static_cast<std::uint16_t>(b.offset + 2)}, 0x42);
  std::array<std::uint8_t, 1000> back{};
  pc::CopyFromMemory(back.data(), a, back.size());
  ok = ok && back == bytes && pc::PeekWord(b) == 0xBEEF &&
       pc::PeekByte(pc::FarPtr{a.segment, static_cast<std::uint16_t>(a.offset + 999)}) ==
           static_cast<std::uint8_t>(999 * 7);
  // The second release of the same block must be refused. The && chain stops at the first failure,
  // so after an earlier mismatch these releases are not run.
  ok = ok && pc::HeapRelease(a, 1000) && !pc::HeapRelease(a, 1000) && pc::HeapRelease(b, 3);
  ok = ok && pc::HeapTotalFree() == free_before && pc::HeapLargestFree() == largest_before;
  ok = ok && pc::HeapAllocate(0).IsNull();
  Line(21, "heap and far memory: "_t + (ok ? "ok"_t : "FAILED"_t));
  const pc::FarPtr screen{pc::kColourTextSegment, 0};
  // The low byte of the word is the character, 54 for the T of the title, and the high byte is its
  // attribute.
  Line(22, "screen cell 1,1: "_t + Hex(pc::PeekWord(screen), 4));
}

}  // namespace

int RunPlatformProbe() {
  pc::OpenWindow(1, 1, 80, 25);
  pc::SetTextAttr(0x1F);
  pc::ClearWindow();
  pc::SetTextColour(14);
  Line(1, "TALMOR platform probe"_t);
  pc::SetTextAttr(0x1F);
  WindowPart();
  KeysPart();
  DirectoryPart();
  TextFilePart();
  MemoryPart();
  Line(24, "press a key"_t);
  ReadKey();
  return 0;
}

}  // namespace talmor::probe
