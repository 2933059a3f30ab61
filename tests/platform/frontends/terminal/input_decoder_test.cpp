/*
 * Feeds bytes as a terminal sends them to an InputDecoder and checks the PC key codes and mouse
 * states that come out. Time is a number passed in by the test: Feed takes one read and its time,
 * Expire settles what is still held back once the delay is over, and Deadline tells when that is.
 * Decode makes both calls for tests that need a single read. K and M build expected events, which
 * are compared as the text Describe makes of them.
 */
#include "platform/frontends/terminal/input_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace talmor::terminal {
namespace {

InputEvent K(std::uint8_t scan, std::uint8_t character) {
  InputEvent e;
  e.key = {scan, character};
  return e;
}

// The position is in pixels from 0, 8 to a cell; buttons is a mask with 1 for left, 2 for right
// and 4 for middle.
InputEvent M(int x, int y, std::uint16_t buttons) {
  InputEvent e;
  e.kind = InputEvent::Kind::kMouse;
  e.mouse = {x, y, buttons};
  return e;
}

std::string Describe(const std::vector<InputEvent>& events) {
  std::string s;
  for (const InputEvent& e : events) {
    if (e.kind == InputEvent::Kind::kKey) {
      // to_string takes the two bytes as numbers, so K(0x1E, 'a') reads key(30,97) and control
      // characters stay visible in a failure.
      s += "key(" + std::to_string(e.key.scan_code) + "," + std::to_string(e.key.character) + ") ";
    } else {
      s += "mouse(" + std::to_string(e.mouse.x) + "," + std::to_string(e.mouse.y) + "," +
           std::to_string(e.mouse.buttons) + ") ";
    }
  }
  return s;
}

// Everything one read delivers, once the Esc delay has passed.
std::vector<InputEvent> Decode(InputDecoder& decoder, std::string_view bytes) {
  std::vector<InputEvent> out;
  decoder.Feed(bytes, 1000, out);
  // The earliest time at which a held Esc is due. Without this call a lone Esc, or an Esc [ with
  // nothing behind it, would stay in the decoder and be missing from the result.
  decoder.Expire(1000 + InputDecoder::kDefaultEscapeDelayMs, out);
  return out;
}

struct Case {
  const char* name;
  std::string bytes;
  std::vector<InputEvent> expected;
};

TEST(InputDecoder, DecodesEveryKeyTheToolkitUsesInEachTerminalForm) {
  // Modifiers follow xterm: the second number is 1, plus 1 for Shift, 2 for Alt and 4 for Ctrl, so
  // 1;5D is Ctrl+Left. Bad input costs only itself: after broken UTF-8, an unknown sequence or an
  // overlong one, the next letter still arrives. A control character breaks off a sequence and is
  // delivered itself. An unfinished sequence falls apart into keys once the delay is over.
  const std::vector<Case> cases = {
      {"letter", "a", {K(0x1E, 'a')}},
      {"capital", "Q", {K(0x10, 'Q')}},
      {"digit and sign", "7%", {K(0x08, '7'), K(0x06, '%')}},
      {"space", " ", {K(0x39, ' ')}},
      {"Enter", "\r", {K(0x1C, 13)}},
      {"line feed is Ctrl+J", "\n", {K(0x24, 10)}},
      {"keypad Enter", "\x1BOM", {K(0x1C, 13)}},
      {"Tab", "\t", {K(0x0F, 9)}},
      {"Shift+Tab", "\x1B[Z", {K(0x0F, 0)}},
      {"Backspace as DEL", "\x7F", {K(0x0E, 8)}},
      {"Backspace as BS", "\x08", {K(0x0E, 8)}},
      {"Ctrl+A", "\x01", {K(0x1E, 1)}},
      {"Ctrl+C", "\x03", {K(0x2E, 3)}},
      {"Ctrl+Z", "\x1A", {K(0x2C, 26)}},
      {"Ctrl+L", "\x0C", {K(0x26, 12)}},
      {"Up", "\x1B[A", {K(0x48, 0)}},
      {"Up, application mode", "\x1BOA", {K(0x48, 0)}},
      {"Down", "\x1B[B", {K(0x50, 0)}},
      {"Right", "\x1B[C", {K(0x4D, 0)}},
      {"Left", "\x1BOD", {K(0x4B, 0)}},
      {"Ctrl+Left", "\x1B[1;5D", {K(0x73, 0)}},
      {"Ctrl+Right, rxvt", "\x1BOc", {K(0x74, 0)}},
      {"Shift+Up is Up", "\x1B[1;2A", {K(0x48, 0)}},
      {"Home xterm", "\x1B[H", {K(0x47, 0)}},
      {"Home VT220", "\x1B[1~", {K(0x47, 0)}},
      {"Home rxvt", "\x1B[7~", {K(0x47, 0)}},
      {"Home application", "\x1BOH", {K(0x47, 0)}},
      {"End xterm", "\x1B[F", {K(0x4F, 0)}},
      {"End VT220", "\x1B[4~", {K(0x4F, 0)}},
      {"End rxvt", "\x1B[8~", {K(0x4F, 0)}},
      {"PgUp", "\x1B[5~", {K(0x49, 0)}},
      {"PgDn", "\x1B[6~", {K(0x51, 0)}},
      {"Ctrl+PgDn", "\x1B[6;5~", {K(0x76, 0)}},
      {"Ins", "\x1B[2~", {K(0x52, 0)}},
      {"Del", "\x1B[3~", {K(0x53, 0)}},
      {"F1 xterm", "\x1BOP", {K(0x3B, 0)}},
      {"F1 VT220", "\x1B[11~", {K(0x3B, 0)}},
      {"F1 Linux console", "\x1B[[A", {K(0x3B, 0)}},
      {"F4 xterm", "\x1BOS", {K(0x3E, 0)}},
      {"F5", "\x1B[15~", {K(0x3F, 0)}},
      {"F5 Linux console", "\x1B[[E", {K(0x3F, 0)}},
      {"F6", "\x1B[17~", {K(0x40, 0)}},
      {"F10", "\x1B[21~", {K(0x44, 0)}},
      {"Shift+F2", "\x1B[1;2Q", {K(0x55, 0)}},
      {"Ctrl+F1 xterm", "\x1B[1;5P", {K(0x5E, 0)}},
      {"Ctrl+F1 old xterm", "\x1BO5P", {K(0x5E, 0)}},
      {"Ctrl+F1 rxvt", "\x1B[11^", {K(0x5E, 0)}},
      {"Ctrl+F5", "\x1B[15;5~", {K(0x62, 0)}},
      {"Ctrl+F6", "\x1B[17;5~", {K(0x63, 0)}},
      {"Ctrl+F10", "\x1B[21;5~", {K(0x67, 0)}},
      {"Alt+F4", "\x1B[1;3S", {K(0x6B, 0)}},
      {"keypad digit", "\x1BOq", {K(0x02, '1')}},
      {"e acute", "\xC3\xA9", {K(0, 0x82)}},
      {"u umlaut", "\xC3\xBC", {K(0, 0x81)}},
      {"light shade", "\xE2\x96\x91", {K(0, 0xB0)}},
      {"pound", "\xC2\xA3", {K(0, 0x9C)}},
      {"euro: not in code page 437", "\xE2\x82\xAC", {}},
      {"stray continuation byte", "\x80z", {K(0x2C, 'z')}},
      {"broken UTF-8 then a letter", "\xC3z", {K(0x2C, 'z')}},
      {"overlong e acute: no key", "\xE0\x83\xA9z", {K(0x2C, 'z')}},
      {"overlong light shade: no key", "\xF0\x82\x96\x91", {}},
      {"a surrogate: no key", "\xED\xA0\x80", {}},
      {"past U+10FFFF: no key", "\xF4\x90\x80\x80", {}},
      {"overlong then a real e acute", "\xC1\xA9\xC3\xA9", {K(0, 0x82)}},
      {"keys around a sequence",
       "ab\x1B[Bc",
       {K(0x1E, 'a'), K(0x30, 'b'), K(0x50, 0), K(0x2E, 'c')}},
      {"two Escs", "\x1B\x1B", {K(0x01, 27), K(0x01, 27)}},
      {"terminal reply ignored", "\x1B[?1;2c", {}},
      {"focus report ignored", "\x1B[I", {}},
      {"pasted text between marks", "\x1B[200~hi\x1B[201~", {K(0x23, 'h'), K(0x17, 'i')}},
      {"unknown sequence ignored", "\x1B[99~x", {K(0x2D, 'x')}},
      {"overlong sequence dropped", "\x1B[" + std::string(100, '1') + "~y", {K(0x15, 'y')}},
      {"unfinished sequence broken by a control", "\x1B[1\r", {K(0x1C, 13)}},
      {"unfinished sequence at the end: Alt+[ then keys",
       "\x1B[1;",
       {K(0x1A, 0xF0), K(0x02, '1'), K(0x27, ';')}},
  };
  for (const Case& c : cases) {
    InputDecoder decoder;
    EXPECT_EQ(Describe(Decode(decoder, c.bytes)), Describe(c.expected)) << c.name;
  }
}

// Esc with the next byte in one read is Alt with that key: the PC's Alt code (character 0, the
// key's code), in the buffer form of the enhanced keyboard for the combinations only it has.
TEST(InputDecoder, EscWithAKeyInOneReadIsAltWithThatKey) {
  // Esc O and Esc [ also start sequences, so as Alt keys they are settled only by the Expire in
  // Decode. A combination without a code is swallowed whole, both bytes of é included, and the z
  // behind it must survive. An Esc before another Esc is no Alt prefix: Esc Esc o gives Esc and
  // then Alt+O.
  const std::vector<Case> cases = {
      {"Alt+O", "\x1Bo", {K(0x18, 0)}},
      {"Alt+Shift+O, nothing after", "\x1BO", {K(0x18, 0)}},
      {"Alt+X", "\x1Bx", {K(0x2D, 0)}},
      {"Alt+Enter", "\x1B\r", {K(0x1C, 0xF0)}},
      {"Alt+Backspace", "\x1B\x7F", {K(0x0E, 0xF0)}},
      {"Alt+Tab", "\x1B\t", {K(0xA5, 0)}},
      {"Alt+1", "\0331", {K(0x78, 0)}},  // octal: Esc, then the digit
      {"Alt+Shift+1", "\x1B!", {K(0x78, 0)}},
      {"Alt+0", "\0330", {K(0x81, 0)}},
      {"Alt+=", "\x1B=", {K(0x83, 0)}},
      {"Alt+;", "\x1B;", {K(0x27, 0xF0)}},
      {"Alt+[, nothing after", "\x1B[", {K(0x1A, 0xF0)}},
      {"Alt+Space is Space", "\x1B ", {K(0x39, ' ')}},
      {"Alt+Ctrl+C: no code, dropped", "\x1B\x03z", {K(0x2C, 'z')}},
      {"Alt+e acute: no code, dropped", "\x1B\xC3\xA9z", {K(0x2C, 'z')}},
      {"Alt keys in a row", "\x1Bo\x1Bn", {K(0x18, 0), K(0x31, 0)}},
      {"Alt+O then a lone Esc", "\x1Bo\x1B", {K(0x18, 0), K(0x01, 27)}},
      {"Esc twice stays two Escs", "\x1B\x1B", {K(0x01, 27), K(0x01, 27)}},
      {"Esc, then Alt+O", "\x1B\x1Bo", {K(0x01, 27), K(0x18, 0)}},
      {"a sequence stays a sequence", "\x1B[A\x1BOP", {K(0x48, 0), K(0x3B, 0)}},
  };
  for (const Case& c : cases) {
    InputDecoder decoder;
    EXPECT_EQ(Describe(Decode(decoder, c.bytes)), Describe(c.expected)) << c.name;
  }
}

// An Esc that ends its read is the Esc key, whatever comes in the next read, unless that
// finishes a sequence.
TEST(InputDecoder, EscEndingItsReadIsTheEscKey) {
  const std::vector<Case> cases = {
      {"then a letter", "o", {K(0x01, 27), K(0x18, 'o')}},
      {"then Enter", "\r", {K(0x01, 27), K(0x1C, 13)}},
      {"then Alt+O", "\x1Bo", {K(0x01, 27), K(0x18, 0)}},
      {"then the rest of Up", "[A", {K(0x48, 0)}},
  };
  for (const Case& c : cases) {
    InputDecoder decoder;
    std::vector<InputEvent> out;
    decoder.Feed("\x1B", 0, out);
    // No Expire comes in between, so the Esc is still held when this read arrives. [A joins it to
    // make Up, but an o does not make Alt+O as it would within the same read.
    decoder.Feed(c.bytes, 5, out);
    decoder.Expire(5 + InputDecoder::kDefaultEscapeDelayMs, out);
    EXPECT_EQ(Describe(out), Describe(c.expected)) << c.name;
  }
}

// A report is Esc [ < code ; column ; row, ended by M, or by m for a release. Codes 0, 1 and 2 are
// left, middle and right, 3 is no button, and 32 is added for motion, so 35 is hovering. Column
// 10, row 5 gives (9 * 8, 4 * 8) = (72, 32); far columns stop at 999 * 8 = 7992. The older form
// adds 32 to each value: the bytes " * # are 34, 42 and 35, the right button at column 10, row 3.
TEST(InputDecoder, MouseReportsBecomeHeldButtonsAtVirtualPixels) {
  const std::vector<Case> cases = {
      {"hover without a button", "\x1B[<35;10;5M", {M(72, 32, 0)}},
      {"left press then release", "\x1B[<0;1;1M\x1B[<0;1;1m", {M(0, 0, 1), M(0, 0, 0)}},
      {"right and middle held together",
       "\x1B[<2;80;25M\x1B[<1;80;25M\x1B[<2;80;25m",
       {M(632, 192, 2), M(632, 192, 6), M(632, 192, 4)}},
      {"drag with the left button", "\x1B[<32;5;6M", {M(32, 40, 1)}},
      {"motion with no button clears what was held",
       "\x1B[<0;2;2M\x1B[<35;3;2M",
       {M(8, 8, 1), M(16, 8, 0)}},
      {"wheel moves the position only", "\x1B[<64;4;4M", {M(24, 24, 0)}},
      {"modifier bits do not change the button", "\x1B[<16;2;1M", {M(8, 0, 1)}},
      {"far coordinates are clamped", "\x1B[<35;99999;0M", {M(7992, 0, 0)}},
      {"too few numbers ignored", "\x1B[<35;4Mq", {K(0x10, 'q')}},
      {"older encoding: press and release", "\x1B[M !!\x1B[M#!!", {M(0, 0, 1), M(0, 0, 0)}},
      {"older encoding: right button at 10,3", "\x1B[M\"*#", {M(72, 16, 2)}},
  };
  for (const Case& c : cases) {
    // The decoder keeps the held buttons from one report to the next, so each case needs a new
    // one.
    InputDecoder decoder;
    EXPECT_EQ(Describe(Decode(decoder, c.bytes)), Describe(c.expected)) << c.name;
  }
}

TEST(InputDecoder, LoneEscIsAKeyOnlyAfterItsDelay) {
  InputDecoder decoder;
  std::vector<InputEvent> out;
  decoder.Feed("\x1B", 500, out);
  EXPECT_TRUE(out.empty());
  ASSERT_TRUE(decoder.Deadline().has_value());
  EXPECT_EQ(*decoder.Deadline(), 500 + InputDecoder::kDefaultEscapeDelayMs);
  // One millisecond early must give nothing; the Esc is due exactly at the deadline, not after it.
  decoder.Expire(500 + InputDecoder::kDefaultEscapeDelayMs - 1, out);
  EXPECT_TRUE(out.empty());
  decoder.Expire(500 + InputDecoder::kDefaultEscapeDelayMs, out);
  EXPECT_EQ(Describe(out), Describe({K(0x01, 27)}));
  EXPECT_FALSE(decoder.Deadline().has_value());
}

TEST(InputDecoder, SequencesSplitAcrossReadsAreJoined) {
  const std::vector<std::vector<std::string>> splits = {
      {"\x1B", "[1;5P"},
      {"\x1B[", "1;5", "P"},
      {"\x1B[1", ";", "5", "P"},
  };
  for (const auto& parts : splits) {
    InputDecoder decoder;
    std::vector<InputEvent> out;
    std::uint64_t t = 0;
    for (const std::string& part : parts) {
      decoder.Feed(part, t, out);
      t += InputDecoder::kDefaultEscapeDelayMs - 1;  // each part within the delay of the last
      // Each part restarts the delay. Counted from the first byte, it would be over by the second
      // Expire, at twice the delay less 2, and a sequence in three or four parts would fall apart.
      decoder.Expire(t, out);
    }
    EXPECT_EQ(Describe(out), Describe({K(0x5E, 0)})) << parts.size() << " parts";
  }
  // Other input is joined too: the two bytes of é, and a mouse report cut within its numbers. Both
  // are complete without an Expire.
  InputDecoder decoder;
  std::vector<InputEvent> out;
  decoder.Feed("\xC3", 0, out);
  decoder.Feed("\xA9", 1, out);
  decoder.Feed("\x1B[<0;3;", 2, out);
  decoder.Feed("2M", 3, out);
  EXPECT_EQ(Describe(out), Describe({K(0, 0x82), M(16, 8, 1)}));
}

TEST(InputDecoder, TerminalSequencesComeFirst) {
  InputDecoder decoder;
  decoder.AddSequence("\x1BOw", {0x41, 0});    // this terminal's F7, not keypad 7
  decoder.AddSequence("\x1B[99z", {0x43, 0});  // a form the built-in ones lack
  decoder.AddSequence("\x1B[25~", {0x85, 0});  // a number the built-in forms ignore
  // Were it accepted, the x that ends the input would come out as 3Bh, the code of F1, instead of
  // 2Dh with 'x'.
  decoder.AddSequence("x", {0x3B, 0});         // not a sequence: ignored
  EXPECT_EQ(Describe(Decode(decoder, "\x1BOw\x1B[99z\x1B[25~x")),
            Describe({K(0x41, 0), K(0x43, 0), K(0x85, 0), K(0x2D, 'x')}));
}

TEST(InputDecoder, Latin1InputWhenTheLocaleIsNotUtf8) {
  InputDecoder decoder(InputDecoder::Options{.utf8 = false});
  // E9h and FCh are é and ü in Latin-1. A4h, the currency sign, is not in code page 437 and gives
  // no key, so three bytes make two events.
  EXPECT_EQ(Describe(Decode(decoder, "\xE9\xFC\xA4")), Describe({K(0, 0x82), K(0, 0x81)}));
}

// Garbage in any split never hangs the decoder, never grows its buffer without bound, and
// after the delay nothing is left waiting.
TEST(InputDecoder, SurvivesRandomBytesInRandomSplits) {
  // The fixed seed gives the same bytes in each run, so the round named in a failure can be
  // repeated.
  std::mt19937 random(20240611);
  // Bytes that sequences are made of, so that random picks get past the first byte of one; about
  // one byte in four is drawn from all 256 values instead.
  const std::string alphabet = "\x1B[O<M;~0123456789ABCDPQRSmHFZ^$@\xC3\xA9\xE2\x96\x91\x80\xFF\r";
  for (int round = 0; round < 2000; ++round) {
    InputDecoder decoder;
    std::vector<InputEvent> out;
    std::uint64_t t = 0;
    const int parts = 1 + static_cast<int>(random() % 6);
    for (int p = 0; p < parts; ++p) {
      std::string bytes;
      const int n = static_cast<int>(random() % 40);
      for (int i = 0; i < n; ++i) {
        bytes += random() % 4 == 0 ? static_cast<char>(random() % 256)
                                   : alphabet[random() % alphabet.size()];
      }
      decoder.Feed(bytes, t, out);
      // Up to 59 ms pass between reads. The next Feed uses the time of this Expire, so the clock
      // never runs backwards.
      t += random() % 60;
      decoder.Expire(t, out);
    }
    // The last read came at t or earlier, so whatever it left unfinished is due by now.
    decoder.Expire(t + InputDecoder::kDefaultEscapeDelayMs, out);
    ASSERT_FALSE(decoder.HasPending()) << "round " << round;
    for (const InputEvent& e : out) {
      if (e.kind == InputEvent::Kind::kMouse) {
        ASSERT_GE(e.mouse.x, 0);
        ASSERT_LE(e.mouse.buttons, 7);
      }
    }
  }
}

}  // namespace
}  // namespace talmor::terminal
