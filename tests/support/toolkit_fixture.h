// A booted PC with fresh toolkit globals, a front end whose idle turns play scripted actions, and
// readers of the screen as text rows and attribute rows, so that screen tests compare whole
// regions of video memory written out as they look.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/cp437.h"
#include "base/pc_keys.h"
#include "platform/frontend.h"
#include "platform/pc/display.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/machine.h"
#include "platform/pc/machine_config.h"
#include "platform/pc/mouse_input.h"
#include "screen/toolkit_state.h"

namespace talmor::testing {

// Time moves only when the program waits. Each idle poll for input plays the next scripted
// action; with none left the run ends (MachineStop with exit code 0).
class ScriptedFrontEnd : public pc::FrontEnd {
 public:
  std::uint64_t now_ms = 0;
  int polls = 0;
  int bells = 0;
  std::deque<std::function<void()>> script;

  std::uint64_t NowMs() override { return now_ms; }
  void Idle(pc::IdleKind kind, std::optional<std::uint64_t> deadline_ms) override {
    if (kind == pc::IdleKind::kWait) {
      if (deadline_ms && *deadline_ms > now_ms) now_ms = *deadline_ms;
      return;
    }
    ++polls;
    if (script.empty()) throw pc::MachineStop{0};
    auto action = std::move(script.front());
    script.pop_front();
    action();
    now_ms += 10;
  }
  void Bell() override { ++bells; }
};

// Pushes a key by its name ("Enter", "Up", "F1") or a character into the keyboard buffer.
inline void PressKey(std::string_view name) {
  const auto key = pc::KeyByName(name);
  ASSERT_TRUE(key.has_value()) << name;
  pc::PushKey(key->scan_code, key->character);
}
inline void TypeCharacter(std::uint8_t character) {
  const pc::PcKey key = pc::CharacterKey(character);
  pc::PushKey(key.scan_code, key.character);
}

// The 80 cells of a screen line (1..25) as UTF-8 glyphs.
inline std::string RowText(int line) {
  const std::uint8_t* screen = pc::DisplayedScreen();
  std::string row;
  for (int column = 0; column < pc::kScreenColumns; ++column) {
    row += cp437::GlyphUtf8(screen[((line - 1) * pc::kScreenColumns + column) * 2]);
  }
  return row;
}

inline std::vector<std::string> RowsText(int first, int last) {
  std::vector<std::string> rows;
  for (int line = first; line <= last; ++line) rows.push_back(RowText(line));
  return rows;
}

inline std::uint8_t CellAttribute(int column, int line) {
  return pc::DisplayedScreen()[((line - 1) * pc::kScreenColumns + (column - 1)) * 2 + 1];
}

// The attributes of a line, one letter per cell through a legend; '?' for an attribute the
// legend lacks.
inline std::string RowAttributes(int line, const std::map<std::uint8_t, char>& legend) {
  std::string row;
  for (int column = 1; column <= pc::kScreenColumns; ++column) {
    const auto it = legend.find(CellAttribute(column, line));
    row += it == legend.end() ? '?' : it->second;
  }
  return row;
}

inline std::vector<std::uint8_t> ScreenBytes() {
  const std::uint8_t* screen = pc::DisplayedScreen();
  return std::vector<std::uint8_t>(screen, screen + pc::kScreenBytes);
}

// Text padded with spaces (or cut) to 80 columns; its argument is UTF-8.
inline std::string Line80(const std::string& utf8) {
  std::string out;
  int count = 0;
  std::size_t pos = 0;
  while (pos < utf8.size() && count < 80) {
    cp437::AppendUtf8(out, cp437::DecodeUtf8(utf8, pos));
    ++count;
  }
  for (; count < 80; ++count) out += ' ';
  return out;
}

class ToolkitTest : public ::testing::Test {
 protected:
  void SetUp() override { BootWith(pc::MachineConfig{}); }

  // Boots a fresh PC with this configuration and sets every toolkit global to its program-start
  // value.
  void BootWith(const pc::MachineConfig& config) {
    config_ = config;
    pc::Boot(config_, front_end_);
  }

  // Runs part of a program that may end the run; gives the exit code, or none when it returned.
  std::optional<int> RunToStop(const std::function<void()>& program) {
    try {
      program();
    } catch (const pc::MachineStop& stop) {
      return stop.exit_code;
    }
    return std::nullopt;
  }

  pc::MachineConfig config_;
  ScriptedFrontEnd front_end_;
};

}  // namespace talmor::testing
