// A program path in an empty directory of its own, for tests that run the toolkit without a
// manual: the build puts TALMOR's manual beside the test program, where the toolkit would find
// it otherwise.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace talmor::testing {

inline std::string ProgramPathWithoutManual() {
  static const std::string path = [] {
    std::string directory =
        (std::filesystem::temp_directory_path() / "talmor-no-manual-XXXXXX").string();
    if (mkdtemp(directory.data()) == nullptr) return std::string("/nonexistent/TEST.EXE");
    return directory + "/TEST.EXE";
  }();
  return path;
}

}  // namespace talmor::testing
