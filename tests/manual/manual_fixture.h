// A booted PC whose drive C is a fresh temporary directory holding the manual beside the
// program, with a scripted user: keys pressed one per idle turn, and "dump" keeping the screen
// as it is at that turn.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dos/program_paths.h"
#include "screen/screen_layer.h"
#include "support/toolkit_fixture.h"

namespace talmor::testing {

// Lines joined with CR LF after each.
inline std::string ManualText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// A screen kept by a dump: its 25 rows as UTF-8 and the attributes of its cells.
struct KeptScreen {
  std::vector<std::string> rows;
  std::vector<std::uint8_t> bytes;
  std::uint8_t Attribute(int column, int line) const {
    const int index = ((line - 1) * 80 + (column - 1)) * 2 + 1;
    return bytes[static_cast<std::size_t>(index)];
  }
  std::string Row(int line) const { return rows[static_cast<std::size_t>(line - 1)]; }
};

class ManualTest : public ToolkitTest {
 protected:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "talmor-manual-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    pc::MachineConfig config;
    config.inherit_environment = false;
    config.mouse_present = false;
    config.drives = {{'C', root_.string(), true, ""}};
    BootWith(config);
    ProgramDirectory = "C:\\"_t;
    // Highlights (normal colours) told apart from the text (dialog colours).
    ColourScheme.DialogFg = 0;
    ColourScheme.DialogBg = 7;
    ColourScheme.HotFg = 4;
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  void WriteManual(const std::string& bytes, const std::string& name = "VL.TXT") {
    std::ofstream(root_ / name, std::ios::binary) << bytes;
  }

  // Each item is a key by name ("PgDn", "C-F1"), a single character typed, or "dump", which
  // keeps the screen at the turn of the next key.
  void Script(const std::vector<std::string>& items) {
    bool dump = false;
    for (const std::string& item : items) {
      if (item == "dump") {
        dump = true;
        continue;
      }
      front_end_.script.emplace_back([this, item, dump] {
        if (dump) Keep();
        if (item.size() == 1) {
          TypeCharacter(static_cast<std::uint8_t>(item[0]));
        } else {
          PressKey(item);
        }
      });
      dump = false;
    }
    if (dump) front_end_.script.emplace_back([this] { Keep(); });
  }

  void Keep() { screens_.push_back({RowsText(1, 25), ScreenBytes()}); }

  // Runs the call; true when it returned (rather than waiting on with the script used up).
  bool Returns(const std::function<void()>& call) { return !RunToStop(call).has_value(); }

  std::filesystem::path root_;
  std::vector<KeptScreen> screens_;
};

}  // namespace talmor::testing
