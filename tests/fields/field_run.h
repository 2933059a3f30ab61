// Running a field on a fresh PC: the toolkit started, the screen cleared, then the field's code;
// what it gave and the run's screens.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/short_text.h"
#include "platform/frontends/headless/harness.h"
#include "screen/screen_layer.h"
#include "screen/toolkit_state.h"
#include "support/no_manual.h"

namespace talmor::testing {

struct FieldRun {
  headless::RunResult run;
  std::string text;
  bool returned = false;
};

// The toolkit started on a fresh PC and a cleared screen, then the body.
inline FieldRun RunFieldWith(const headless::RunOptions& options,
                             const std::function<ShortText()>& body) {
  FieldRun result;
  const bool mouse = options.mouse.value_or(false);
  result.run = headless::RunProgram(options, [&] {
    StartToolkit("1.0"_t, "TEST"_t, !mouse, false);
    StartMemory();
    ClearScreen();
    const ShortText text = body();
    result.text = std::string(text.View());
    result.returned = true;
    return 0;
  });
  return result;
}

inline FieldRun RunField(const std::string& script, const std::function<ShortText()>& body,
                         bool mouse = false, const std::string& drive = "",
                         const std::vector<std::string>& read_only = {}, bool confined = true) {
  headless::RunOptions options;
  options.script = script;
  options.mouse = mouse;
  if (!drive.empty()) options.drives = std::vector<pc::DriveConfig>{{'C', drive, confined, ""}};
  options.machine.read_only_host_paths = read_only;
  options.machine.program_host_path = testing::ProgramPathWithoutManual();
  return RunFieldWith(options, body);
}

}  // namespace talmor::testing
