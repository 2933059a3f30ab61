// The platform probe on the emulated PC, with the keys PROBE.EXE gets in DOSBox: its screen is
// the expected one, which the DOSBox run (run_probe.sh) must give too.
#include "platform_probe.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/frontends/headless/harness.h"

namespace talmor::probe {
namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

const std::string kHere = std::string(TALMOR_SOURCE_DIR) + "/tests/realpc/";

TEST(PlatformProbeTest, ScreenIsTheExpectedOne) {
  headless::RunOptions options;
  options.script = ReadFile(kHere + "probe_keys.txt");
  options.dump = headless::DumpMode::kBoth;
  options.drives = std::vector<pc::DriveConfig>{{'C', kHere + "probe_drive", true, ""}};
  const headless::RunResult run = headless::RunProgram(options, RunPlatformProbe);
  EXPECT_TRUE(run.script_used_up);
  ASSERT_EQ(run.dumps.size(), 1u);
  EXPECT_EQ(run.output, ReadFile(kHere + "expected_probe_screen.txt"));
}

}  // namespace
}  // namespace talmor::probe
