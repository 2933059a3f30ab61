/*
 * Turns script text into key, mouse, wait, dump and screenshot events. A line is split into
 * tokens, and LineReader turns these into events or throws a LineFault, which ReadLine catches.
 * ParseScript goes through the whole text and collects the faults; ScriptReader goes through it
 * again a line at a time, holding one line's events in memory. ScriptReader drops faults silently,
 * so its text should have passed ParseScript first. The mouse buttons held carry over from line to
 * line in both.
 */
#include "platform/frontends/headless/script.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "base/cp437.h"
#include "platform/frontends/headless/quoted_input.h"
#include "platform/pc/mouse_input.h"

namespace talmor::headless {

namespace {

constexpr std::uint64_t kLongestWaitSeconds = 1'000'000;

struct Token {
  bool quoted = false;
  std::string text;  // a word, or the UTF-8 between the quotes with escapes resolved
};

// A line's fault, thrown inside the parser only and turned into a ScriptError.
struct LineFault {
  std::string message;
};

// Counting the carriage return as space lets lines ending in CR LF read like the others.
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// A # starts a comment, even right after a word, but is plain text between quotes. Blank and
// comment lines give no tokens.
std::vector<Token> SplitLine(std::string_view line) {
  std::vector<Token> tokens;
  std::size_t i = 0;
  while (i < line.size()) {
    if (IsSpace(line[i])) {
      ++i;
    } else if (line[i] == '#') {
      break;
    } else if (line[i] == '"') {
      Token t{true, {}};
      ++i;
      bool closed = false;
      while (i < line.size()) {
        const char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\') {
          // A backslash at the very end of the line is a fault too, caught before the next
          // character is read.
          if (i >= line.size() || (line[i] != '"' && line[i] != '\\'))
            throw LineFault{"unknown escape in text (only \\\" and \\\\ are allowed)"};
          t.text += line[i++];
        } else {
          t.text += c;
        }
      }
      if (!closed) throw LineFault{"text without its closing quote"};
      if (i < line.size() && !IsSpace(line[i]) && line[i] != '#')
        throw LineFault{"a space must follow the closing quote"};
      tokens.push_back(std::move(t));
    } else {
      // A quote inside a word stays part of it, so that Item can report it.
      Token t;
      while (i < line.size() && !IsSpace(line[i]) && line[i] != '#') t.text += line[i++];
      tokens.push_back(std::move(t));
    }
  }
  return tokens;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::optional<int> ParseNumber(std::string_view s) {
  // Six digits give at most 999999, which fits an int.
  if (s.empty() || s.size() > 6) return std::nullopt;
  int value = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Seconds with an optional fraction ("2", "0.25", ".5") to whole milliseconds, rounded.
std::optional<std::uint64_t> ParseSeconds(std::string_view s) {
  const std::size_t dot = s.find('.');
  // Without a dot, substr with npos takes the whole text and the fraction is empty.
  const std::string_view whole = s.substr(0, dot);
  const std::string_view fraction = dot == std::string_view::npos ? "" : s.substr(dot + 1);
  // A lone dot is refused, while "2." and ".5" pass.
  if (whole.empty() && fraction.empty()) return std::nullopt;
  std::uint64_t seconds = 0;
  for (char c : whole) {
    if (c < '0' || c > '9') return std::nullopt;
    seconds = seconds * 10 + static_cast<std::uint64_t>(c - '0');
    // Tested after each digit, so a long row of digits cannot overflow.
    if (seconds > kLongestWaitSeconds) return std::nullopt;
  }
  std::uint64_t ms = 0;
  for (std::size_t i = 0; i < fraction.size(); ++i) {
    const char c = fraction[i];
    if (c < '0' || c > '9') return std::nullopt;
    if (i < 3) ms = ms * 10 + static_cast<std::uint64_t>(c - '0');
    // "0.0625" gives 62, and the 5 makes it 63. "0.9996" gives 1000, which carries into the
    // seconds in the sum below. Later digits are checked but do not count.
    if (i == 3 && c >= '5') ++ms;  // round at the fourth decimal
  }
  // Fills up to three decimals: the 25 of "0.25" becomes 250.
  for (std::size_t i = fraction.size(); i < 3; ++i) ms *= 10;
  const std::uint64_t total = seconds * 1000 + ms;
  // Refuses "1000000.5", whose whole part alone is within the limit.
  if (total > kLongestWaitSeconds * 1000) return std::nullopt;
  return total;
}

std::uint16_t ParseButtons(std::string_view word, bool allow_both) {
  const std::string w = Lower(word);
  if (w == "l") return pc::kMouseLeft;
  if (w == "r") return pc::kMouseRight;
  if (allow_both && (w == "lr" || w == "rl")) return pc::kMouseLeft | pc::kMouseRight;
  throw LineFault{allow_both ? "expected L, R or LR after press" : "expected L or R after click"};
}

// Reads one line's items and appends their events. `held` carries the buttons held across lines.
class LineReader {
 public:
  // Keeps references to `held` and `out`, so both must outlive the reader.
  LineReader(int line, std::uint16_t& held, std::vector<ScriptEvent>& out)
      : line_(line), held_(held), out_(out) {}

  void Read(const std::vector<Token>& tokens) {
    // A pointer to the caller's tokens; the views Argument returns point into them too, so they
    // must live until Read returns.
    tokens_ = &tokens;
    index_ = 0;
    while (index_ < tokens.size()) Item();
  }

 private:
  // Takes one token and any arguments it needs. Quoted text is handled first, so "wait" in quotes
  // is typed rather than obeyed.
  void Item() {
    const Token& t = (*tokens_)[index_++];
    if (t.quoted) return Text(t.text);
    const std::string word = Lower(t.text);
    if (word == "mouse") {
      const int col = Number("mouse needs a column and a row", 1, 80, "column");
      const int row = Number("mouse needs a column and a row", 1, 25, "row");
      ScriptEvent e = Event(ScriptEvent::Kind::kMouseMove);
      // Cells are 8 units wide and high, counted from 0: column 80, row 25 becomes x 632, y 192.
      e.x = (col - 1) * 8;
      e.y = (row - 1) * 8;
      out_.push_back(e);
    } else if (word == "press") {
      // Adds to the buttons already held: press L, then press R, reports both in the second event.
      held_ |= ParseButtons(Argument("expected L, R or LR after press"), true);
      Buttons(held_);
    } else if (word == "release") {
      held_ = 0;
      Buttons(0);
    } else if (word == "click") {
      const std::uint16_t b = ParseButtons(Argument("expected L or R after click"), false);
      Buttons(held_ | b);
      // With L held, click R reports L and R, then L alone. Clicking a button that was already
      // held leaves it released.
      Buttons(held_ & static_cast<std::uint16_t>(~b));
      held_ &= static_cast<std::uint16_t>(~b);
    } else if (word == "wait") {
      const std::string_view arg = Argument("wait needs a number of seconds");
      const std::optional<std::uint64_t> ms = ParseSeconds(arg);
      if (!ms) {
        throw LineFault{"wait needs a number of seconds from 0 to 1000000, not " +
                        QuotedInput(arg)};
      }
      ScriptEvent e = Event(ScriptEvent::Kind::kWait);
      e.wait_ms = *ms;
      out_.push_back(e);
    } else if (word == "dump") {
      out_.push_back(Event(ScriptEvent::Kind::kDump));
    } else if (word == "screenshot") {
      if (index_ >= tokens_->size()) throw LineFault{"screenshot needs the name of a file"};
      ScriptEvent e = Event(ScriptEvent::Kind::kScreenshot);
      // Taken directly rather than through Argument, which refuses quoted tokens: a file name may
      // be quoted, for instance to contain spaces.
      e.file = (*tokens_)[index_++].text;
      if (e.file.empty()) throw LineFault{"screenshot needs the name of a file"};
      out_.push_back(e);
    } else if (const std::optional<pc::PcKey> key = pc::KeyByName(t.text)) {
      // The name is looked up as written, not in lower case.
      Key(*key);
    } else if (t.text.find('"') != std::string::npos) {
      throw LineFault{"a quote must start an item: " + QuotedInput(t.text)};
    } else if (IsOneTypableCharacter(t.text)) {
      throw LineFault{"unknown key name " + QuotedInput(t.text) + " (type text in quotes: \"" +
                      t.text + "\")"};
    } else {
      throw LineFault{"unknown key name " + QuotedInput(t.text)};
    }
  }

  // One printable character of code page 437, which the user may have meant as text.
  static bool IsOneTypableCharacter(std::string_view s) {
    std::size_t pos = 0;
    const char32_t c = cp437::DecodeUtf8(s, pos);
    return pos == s.size() && c >= 0x20 && c != 0x7F && c != 0xFFFD && cp437::FromUnicode(c) >= 0;
  }

  // Types the text as one key event per character. Events made before a fault go no further, since
  // ReadLine collects them in a vector of its own.
  void Text(std::string_view utf8) {
    std::size_t pos = 0;
    while (pos < utf8.size()) {
      const cp437::Utf8Sequence sequence = cp437::ReadUtf8(utf8.substr(pos));
      pos += sequence.length;
      if (!sequence.valid) throw LineFault{"text that is not UTF-8"};
      const char32_t c = sequence.character;
      if (c < 0x20 || c == 0x7F) throw LineFault{"control character in text: use a key name"};
      const int code = cp437::FromUnicode(c);
      if (code < 0) throw LineFault{"character not in code page 437 in text"};
      Key(pc::CharacterKey(static_cast<std::uint8_t>(code)));
    }
  }

  // A quoted token counts as a missing argument, so wait "2" is a fault.
  std::string_view Argument(const char* missing) {
    if (index_ >= tokens_->size() || (*tokens_)[index_].quoted) throw LineFault{missing};
    return (*tokens_)[index_++].text;
  }

  int Number(const char* missing, int low, int high, const char* what) {
    const std::string_view arg = Argument(missing);
    const std::optional<int> n = ParseNumber(arg);
    if (!n || *n < low || *n > high) {
      throw LineFault{std::string("mouse ") + what + " must be a number from " +
                      std::to_string(low) + " to " + std::to_string(high) + ", not " +
                      QuotedInput(arg)};
    }
    return *n;
  }

  ScriptEvent Event(ScriptEvent::Kind kind) const {
    ScriptEvent e;
    e.kind = kind;
    e.line = line_;
    return e;
  }
  void Key(pc::PcKey key) {
    ScriptEvent e = Event(ScriptEvent::Kind::kKey);
    e.key = key;
    out_.push_back(e);
  }
  void Buttons(std::uint16_t buttons) {
    ScriptEvent e = Event(ScriptEvent::Kind::kButtons);
    e.buttons = buttons;
    out_.push_back(e);
  }

  int line_;
  std::uint16_t& held_;
  std::vector<ScriptEvent>& out_;
  const std::vector<Token>* tokens_ = nullptr;
  std::size_t index_ = 0;
};

// The line of the script that starts at `start`, and where the next one starts.
std::string_view NextLine(std::string_view text, std::size_t& start) {
  // The last line may lack its newline: find then gives npos, and min cuts it to the end of the
  // text.
  const std::size_t end = std::min(text.find('\n', start), text.size());
  const std::string_view line = text.substr(start, end - start);
  // After the last line this is one past the text's size, which is how callers know the end.
  // "ab\n" therefore gives "ab" and then an empty line.
  start = end + 1;
  return line;
}

// Appends one line's events; the fault's message when the line is faulty (nothing appended, the
// buttons held unchanged).
std::optional<std::string> ReadLine(std::string_view line, int line_number, std::uint16_t& held,
                                    std::vector<ScriptEvent>& out) {
  if (line.size() > kMaxScriptLineBytes) {
    return "the line is longer than " + std::to_string(kMaxScriptLineBytes) + " bytes (" +
           std::to_string(line.size()) + " bytes)";
  }
  // Work goes into copies and is handed over once the whole line has been read, so a fault halfway
  // changes nothing for the caller.
  std::vector<ScriptEvent> events;
  std::uint16_t held_after = held;
  try {
    LineReader(line_number, held_after, events).Read(SplitLine(line));
  } catch (const LineFault& fault) {
    return fault.message;
  }
  out.insert(out.end(), events.begin(), events.end());
  held = held_after;
  return std::nullopt;
}

}  // namespace

Script ParseScript(std::string_view text, bool keep_events) {
  Script script;
  const auto fault = [&](int line, std::string message) {
    // Faults are all counted, but messages beyond kErrorsKept are dropped, which bounds the list.
    if (++script.faulty_lines <= kErrorsKept) script.errors.push_back({line, std::move(message)});
  };
  if (text.size() > kMaxScriptBytes) {
    fault(0, "the script is longer than " + std::to_string(kMaxScriptBytes) + " bytes (" +
                 std::to_string(text.size()) + " bytes)");
    return script;
  }
  std::uint16_t held = 0;
  int line_number = 0;
  std::vector<ScriptEvent> dropped;
  for (std::size_t start = 0; start <= text.size();) {
    const std::string_view line = NextLine(text, start);
    // When events are not kept, this vector is emptied before each line, so a long script does not
    // pile them up.
    dropped.clear();
    if (std::optional<std::string> message =
            ReadLine(line, ++line_number, held, keep_events ? script.events : dropped))
      fault(line_number, std::move(*message));
  }
  return script;
}

ScriptReader::ScriptReader(std::string text) : text_(std::move(text)) {}

const ScriptEvent* ScriptReader::Peek() {
  // A loop, because blank and comment lines yield no events. The pointer returned holds until a
  // later call has to read another line, which clears the vector.
  while (next_ == events_.size()) {
    if (start_ > text_.size()) return nullptr;
    events_.clear();
    next_ = 0;
    const std::string_view line = NextLine(text_, start_);
    (void)ReadLine(line, ++line_, held_, events_);  // the script was parsed whole before
  }
  return &events_[next_];
}

// Calls Peek so that it also works without one before it, and does nothing at the end of the
// script.
void ScriptReader::Pop() {
  if (Peek() != nullptr) ++next_;
}

std::string FormatErrors(const std::vector<ScriptError>& errors, std::size_t faulty_lines,
                         std::string_view source_name) {
  const std::string source(source_name);
  std::string out;
  for (const ScriptError& e : errors) {
    out += source + ": ";
    if (e.line > 0) out += "line " + std::to_string(e.line) + ": ";
    out += e.message + "\n";
  }
  // With 12 faulty lines and 10 messages kept, the output ends with "... and 2 more faulty lines".
  if (faulty_lines > errors.size()) {
    const std::size_t more = faulty_lines - errors.size();
    out += source + ": ... and " + std::to_string(more) + " more faulty line" +
           (more == 1 ? "" : "s") + "\n";
  }
  return out;
}

// For a complete list: the count equals the number of messages, so no closing line about more
// faults appears.
std::string FormatErrors(const std::vector<ScriptError>& errors, std::string_view source_name) {
  return FormatErrors(errors, errors.size(), source_name);
}

}  // namespace talmor::headless
