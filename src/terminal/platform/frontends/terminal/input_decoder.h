// Turns the bytes a terminal sends into PC keys (character and scan code, as the BIOS keyboard
// buffer holds them) and mouse states (position in the mouse driver's virtual pixels, buttons
// held). Pure: time is an argument, so a lone Esc becomes a key once its delay has passed without
// more bytes, and tests feed raw bytes at chosen moments. Terminals send Alt+key as Esc then the
// key in one write: an Esc that arrives with the next byte (and starts no sequence) is Alt with
// that key; only an Esc that ends its read is the Esc key.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/pc_keys.h"

namespace talmor::terminal {

using pc::PcKey;

struct MouseState {
  int x = 0;                  // virtual pixels: (column - 1) * 8
  int y = 0;                  // (row - 1) * 8
  std::uint16_t buttons = 0;  // pc::kMouseLeft | kMouseRight | kMouseMiddle
  friend bool operator==(const MouseState&, const MouseState&) = default;
};

struct InputEvent {
  enum class Kind { kKey, kMouse } kind = Kind::kKey;
  PcKey key;
  MouseState mouse;
  friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

class InputDecoder {
 public:
  // How long a lone Esc (or an unfinished sequence) waits for the rest of its bytes.
  static constexpr std::uint64_t kDefaultEscapeDelayMs = 40;

  struct Options {
    bool utf8 = true;  // false: bytes from 128 up are ISO 8859-1 characters
    std::uint64_t escape_delay_ms = kDefaultEscapeDelayMs;
  };

  InputDecoder() : InputDecoder(Options{}) {}
  explicit InputDecoder(Options options) : options_(options) {}

  // A key sequence this terminal sends (from its terminfo entry), tried before the built-in
  // xterm, VT, rxvt and Linux console forms. Only sequences starting with Esc are taken.
  void AddSequence(std::string_view bytes, PcKey key);

  // Bytes arrived at now_ms; complete keys and mouse states are appended to out.
  void Feed(std::string_view bytes, std::uint64_t now_ms, std::vector<InputEvent>& out);

  // When the delay since the last byte has passed, bytes still waiting are taken as they stand:
  // a lone Esc is the Esc key; an unfinished sequence is Alt with the byte after its Esc, and
  // the bytes after those are keys of their own.
  void Expire(std::uint64_t now_ms, std::vector<InputEvent>& out);

  // The moment Expire has something to do, if anything waits.
  std::optional<std::uint64_t> Deadline() const;

  bool HasPending() const { return !pending_.empty(); }

 private:
  struct Step {
    std::size_t consumed = 0;  // 0: incomplete, wait for more bytes
    std::optional<InputEvent> event;
  };
  void Drain(bool final, std::vector<InputEvent>& out);
  Step ParseAt(std::string_view s, bool final, bool escape_alone);
  Step ParseEscape(std::string_view s, bool final, bool escape_alone);
  Step ParseAlt(std::string_view s, bool final) const;
  Step ParseCsi(std::string_view s);
  Step ParseSs3(std::string_view s);
  Step ParseSgrMouse(std::string_view s);
  Step ParseX10Mouse(std::string_view s);
  Step ParseText(std::string_view s, bool final) const;
  InputEvent Mouse(int column, int row) const;

  struct Sequence {
    std::string bytes;
    PcKey key;
  };

  Options options_;
  std::vector<Sequence> sequences_;
  std::string pending_;
  std::uint64_t last_byte_ms_ = 0;
  std::uint16_t buttons_ = 0;
  bool discarding_ = false;  // inside an overlong sequence
  // The Esc that starts pending_ was the last byte of its read: it is the Esc key unless a
  // sequence follows.
  bool escape_alone_ = false;
};

}  // namespace talmor::terminal
