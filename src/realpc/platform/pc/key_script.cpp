/*
 * Plays a key script from a file, one step per call of KeyScriptTurn. The first call opens the
 * file; later calls first finish what an earlier item left over (a second click turn, the rest of
 * a text), then pull tokens through NextToken and NextByte until one takes a turn. g_script holds
 * all progress between calls, so the order of those checks matters. At the end of the file UsedUp
 * writes a last screen if needed and ends the program instead of returning.
 */
#include "platform/pc/key_script.h"

#include <cstdint>
#include <string_view>

#include "base/cp437.h"
#include "base/pc_keys.h"
#include "base/short_text.h"
#include "platform/pc/clock.h"
#include "platform/pc/dos_environment.h"
#include "platform/pc/dos_files.h"
#include "platform/pc/memory.h"
#include "platform/pc/real_mode.h"
#include "platform/pc/video_memory.h"

namespace talmor::pc {

namespace {

constexpr int kScreenBytes = 4000;

// Moves on from kUnread at the first turn and never back, so the environment is looked up once;
// kNone and kUsedUp both make KeyScriptTurn return false.
enum class ScriptState : std::uint8_t { kUnread, kNone, kOpen, kUsedUp };

struct KeyScript {
  ScriptState state = ScriptState::kUnread;
  std::uint16_t handle = 0;
  std::uint8_t buffer[128] = {};
  int position = 0;
  int end = 0;
  ShortText directory;  // the script's directory with its final '\' (or "C:")
  int dumps = 0;
  bool dumped_since_event = false;
  ShortText text;  // a "text" item's characters not typed yet
  int text_next = 0;
  int idle_turns = 0;  // turns a mouse item still takes with nothing stored
};
KeyScript g_script;

// The next byte of the file, -1 at its end.
int NextByte() {
  // Position equal to end means the buffer is spent. A read of 0 bytes leaves them equal, so a
  // further call tries the file again and gives -1 again.
  if (g_script.position == g_script.end) {
    std::uint16_t got = 0;
    if (DosReadFile(g_script.handle, g_script.buffer, sizeof g_script.buffer, got) != 0) return -1;
    g_script.position = 0;
    g_script.end = got;
    if (got == 0) return -1;
  }
  return g_script.buffer[g_script.position++];
}

bool IsSpace(int c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

struct Token {
  ShortText text;  // raw bytes (UTF-8 for a quoted item)
  bool quoted = false;
  bool found = false;
};

// Takes the byte that ends the token too, be it the space or the closing quote. A '#' starts a
// comment only where a token could start; inside a word it is an ordinary character. At the end of
// the file `found` stays false.
Token NextToken() {
  Token token;
  int c = NextByte();
  for (;;) {
    while (IsSpace(c)) c = NextByte();
    if (c != '#') break;
    while (c >= 0 && c != '\n') c = NextByte();
  }
  if (c < 0) return token;
  token.found = true;
  if (c == '"') {
    token.quoted = true;
    for (c = NextByte(); c >= 0 && c != '"'; c = NextByte()) {
      if (c == '\\') c = NextByte();
      if (c < 0) break;
      token.text.Append(static_cast<std::uint8_t>(c));
    }
    return token;
  }
  for (; c >= 0 && !IsSpace(c); c = NextByte()) token.text.Append(static_cast<std::uint8_t>(c));
  return token;
}

std::string_view View(const ShortText& text) {
  return std::string_view(reinterpret_cast<const char*>(text.Data()),
                          static_cast<std::size_t>(text.Length()));
}

// Only the script's text is lowered, so `word` must be given in lower case.
bool SameWord(const ShortText& text, std::string_view word) {
  if (text.Length() != static_cast<int>(word.size())) return false;
  for (int i = 0; i < text.Length(); ++i) {
    std::uint8_t c = text.AtIndex(i);
    if (c >= 'A' && c <= 'Z') c = static_cast<std::uint8_t>(c + 32);
    if (c != static_cast<std::uint8_t>(word[static_cast<std::size_t>(i)])) return false;
  }
  return true;
}

// "2", "0.25", ".5" to milliseconds.
std::uint32_t Milliseconds(const ShortText& text) {
  std::uint32_t seconds = 0, ms = 0;
  int i = 0;
  for (; i < text.Length() && text.AtIndex(i) != '.'; ++i)
    seconds = seconds * 10 + static_cast<std::uint32_t>(text.AtIndex(i) - '0');
  int digits = 0;
  // Steps over the point, then takes at most three decimals; missing ones are padded with zeros.
  // "0.25" gives ms = 25 after two digits, then 250; "2" has no decimals and gives 2000.
  for (++i; i < text.Length() && digits < 3; ++i, ++digits)
    ms = ms * 10 + static_cast<std::uint32_t>(text.AtIndex(i) - '0');
  for (; digits < 3; ++digits) ms *= 10;
  return seconds * 1000 + ms;
}

// The CP437 characters of a quoted item's UTF-8 (characters code page 437 lacks are dropped).
ShortText Cp437Text(const ShortText& utf8) {
  ShortText out;
  std::string_view rest = View(utf8);
  while (!rest.empty()) {
    const cp437::Utf8Sequence sequence = cp437::ReadUtf8(rest);
    rest.remove_prefix(sequence.length);
    const int code = sequence.valid ? cp437::FromUnicode(sequence.character) : -1;
    // Drops control codes as well as the -1 of an invalid or unmapped character.
    if (code >= 0x20) out.Append(static_cast<std::uint8_t>(code));
  }
  return out;
}

void StoreKey(PcKey key) {
  Registers r;
  r.set_ah(0x05);
  r.set_ch(key.scan_code);
  r.set_cl(key.character);
  real::RawInterrupt(0x16, r);
}

// Only the last two digits of the number are kept: 7 gives SCREEN07.BIN, 100 gives SCREEN00.BIN.
ShortText DumpName(int number) {
  ShortText name = g_script.directory;
  name.Append(ShortText::FromBytes("SCREEN"));
  name.Append(static_cast<std::uint8_t>('0' + number / 10 % 10));
  name.Append(static_cast<std::uint8_t>('0' + number % 10));
  name.Append(ShortText::FromBytes(".BIN"));
  return name;
}

// Written a few rows at a time: the idle point is reached deep in the program's stack.
void Dump() {
  constexpr int kPieceBytes = 400;
  static_assert(kScreenBytes % kPieceBytes == 0);
  std::uint16_t handle = 0;
  // The number is used up even when the file can't be created; dumped_since_event then stays as it
  // was.
  if (DosCreateFile(DumpName(++g_script.dumps), 0, handle) != 0) return;
  std::uint8_t piece[kPieceBytes];
  for (int offset = 0; offset < kScreenBytes; offset += kPieceBytes) {
    CopyFromMemory(piece, FarPtr{real::ScreenSegment(), static_cast<std::uint16_t>(offset)},
                   sizeof piece);
    std::uint16_t done = 0;
    DosWriteFile(handle, piece, sizeof piece, done);
  }
  DosCloseFile(handle);
  g_script.dumped_since_event = true;
}

bool Open() {
  ShortText path;
  if (!DosGetEnvironmentVariable(ShortText::FromBytes("TALMORKEYS"), path)) return false;
  if (DosOpenFile(path, kOpenRead, g_script.handle) != 0) return false;
  // Cuts after the last '\' or ':': C:\T\KEYS.TXT gives cut = 5 and the directory C:\T\. A bare
  // file name gives 0, an empty directory, so dumps go to the current one.
  int cut = 0;
  for (int i = 0; i < path.Length(); ++i)
    if (path.AtIndex(i) == '\\' || path.AtIndex(i) == ':') cut = i + 1;
  g_script.directory = path.Sub(1, cut);
  return true;
}

[[noreturn]] void UsedUp() {
  g_script.state = ScriptState::kUsedUp;
  DosCloseFile(g_script.handle);
  // The flag is still set when no item has taken a turn since the last dump, so a script ending in
  // "dump" writes no second file.
  if (!g_script.dumped_since_event) Dump();
  real::EndProgram(0);
}

}  // namespace

bool KeyScriptTurn() {
  if (g_script.state == ScriptState::kUnread)
    g_script.state = Open() ? ScriptState::kOpen : ScriptState::kNone;
  if (g_script.state != ScriptState::kOpen) return false;

  if (g_script.idle_turns > 0) {
    --g_script.idle_turns;
    g_script.dumped_since_event = false;
    return true;
  }
  // One character per turn; text_next reaches the length after the last one, and the next call
  // reads a new token.
  if (g_script.text_next < g_script.text.Length()) {
    StoreKey(CharacterKey(g_script.text.AtIndex(g_script.text_next++)));
    g_script.dumped_since_event = false;
    return true;
  }
  // Items that take no turn `continue` to the next token; the others leave the loop, clear
  // dumped_since_event and return true.
  for (;;) {
    const Token token = NextToken();
    if (!token.found) UsedUp();
    if (token.quoted) {
      g_script.text = Cp437Text(token.text);
      g_script.text_next = 0;
      // An empty text, or one with no character left after conversion, has nothing to store and
      // takes no turn.
      if (g_script.text.Empty()) continue;
      StoreKey(CharacterKey(g_script.text.AtIndex(g_script.text_next++)));
    } else if (SameWord(token.text, "dump")) {
      Dump();
      continue;
    } else if (SameWord(token.text, "wait")) {
      // Stores no key: the turn is the pause itself.
      DelayMs(Milliseconds(NextToken().text));
    } else if (SameWord(token.text, "mouse")) {
      NextToken();  // the column and the row
      NextToken();
    } else if (SameWord(token.text, "press")) {
      NextToken();  // the buttons
    } else if (SameWord(token.text, "click")) {
      NextToken();
      g_script.idle_turns = 1;  // the buttons go down, and up on the next turn
    } else if (SameWord(token.text, "release")) {
    } else if (SameWord(token.text, "screenshot")) {
      NextToken();  // the file: takes no turn
      continue;
    } else if (const std::optional<PcKey> key = KeyByName(View(token.text))) {
      StoreKey(*key);
    } else {
      continue;  // a name no key has
    }
    g_script.dumped_since_event = false;
    return true;
  }
}

}  // namespace talmor::pc
