// The complete test of docs/library-guide.md ("Testing with the harness"), kept here so that the
// guide's code keeps compiling and passing: a two-line application and its screen tests.
#include <gtest/gtest.h>

#include "menus/menu_block.h"
#include "menus/menu_entry_points.h"
#include "platform/frontends/headless/harness.h"
#include "screen/screen_layer.h"
#include "screen/toolkit_state.h"
#include "text/blanks.h"

namespace talmor {
namespace {

// The application: a two-line menu; "Quitter" ends it with 0, Esc with 1.
int Greeter() {
  StartToolkit("1.0"_t, "GREETER"_t, false, false);
  StartMemory();
  NewScreen(3);
  for (int entry = 0; entry < kMenuEntries; ++entry) SetMenuEntry(entry, Spaces(kMenuEntryChars));
  SetMenuEntry(0, "Bonjour"_t);
  SetMenuEntry(1, "Continuer"_t);
  SetMenuEntry(2, "Quitter"_t);
  const std::int16_t code = RunBlockMenu(2, 0, 0, 0, 1);
  StopToolkit();
  return code == 2 ? 0 : 1;
}

headless::RunResult RunGreeter(const std::string& script) {
  headless::RunOptions options;
  options.script = script;
  return headless::RunProgram(options, Greeter);
}

TEST(GreeterTest, MenuWithTheFirstLineSelected) {
  const headless::RunResult run = RunGreeter("");
  EXPECT_TRUE(run.script_used_up);  // still waiting in the menu
  EXPECT_EQ(headless::CompareText(run.final_screen, 10, 34,
                                  {"┌─Bonjour────┐", "│            │", "│ Continuer  │",
                                   "│ Quitter    │", "│            │", "└────────────┘"}),
            "");
  EXPECT_EQ(
      headless::CompareAttributes(run.final_screen, 12, 34, {"..sssssssss...", "..h..........."},
                                  {{'.', 0x0F}, {'h', 0x0B}, {'s', 0x70}}),
      "");
}

TEST(GreeterTest, WaysOut) {
  const struct {
    const char* script;
    int exit_code;
  } cases[] = {{"Down Enter", 0}, {"\"q\"", 0}, {"Esc", 1}, {"mouse 37 13 click L", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    const headless::RunResult run = RunGreeter(c.script);
    EXPECT_FALSE(run.script_used_up);
    EXPECT_EQ(run.exit_code, c.exit_code);
  }
}

}  // namespace
}  // namespace talmor
