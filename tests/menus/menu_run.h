// Running a box on a fresh PC with the toolkit started, driven by a headless script, with the
// screens it dumped and the code it gave.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/short_text.h"
#include "menus/menu_block.h"
#include "platform/frontends/headless/harness.h"
#include "platform/pc/machine.h"
#include "screen/screen_layer.h"
#include "screen/toolkit_state.h"
#include "support/no_manual.h"

namespace talmor::testing {

struct MenuRun {
  headless::RunResult run;
  std::optional<int> code;  // none when the run ended before the box returned
  std::uint64_t ms = 0;     // machine time the body took
};

// The title and lines, written into Menu as raw code page 437 bytes (so "\xFF" is character
// 255).
struct MenuTexts {
  std::string title;
  std::vector<std::string> lines;
};

inline void WriteMenu(const MenuTexts& texts) {
  SetMenuEntry(0, ShortText::FromBytes(texts.title));
  for (std::size_t k = 0; k < texts.lines.size(); ++k) {
    SetMenuEntry(static_cast<int>(k) + 1, ShortText::FromBytes(texts.lines[k]));
  }
}

// Starts the toolkit (with the mouse when asked), clears the screen, writes the menu and runs
// the body, whose result is the box's code.
inline MenuRun RunMenuScript(const std::string& script, const MenuTexts& texts,
                             const std::function<int()>& body, bool mouse = false) {
  MenuRun result;
  headless::RunOptions options;
  options.script = script;
  options.mouse = mouse;
  options.machine.program_host_path = testing::ProgramPathWithoutManual();
  result.run = headless::RunProgram(options, [&] {
    StartToolkit("1.0"_t, "TEST"_t, !mouse, false);
    StartMemory();
    ClearScreen();
    WriteMenu(texts);
    const std::uint64_t start = pc::NowMs();
    result.code = body();
    result.ms = pc::NowMs() - start;
    return 0;
  });
  return result;
}

}  // namespace talmor::testing
