// A fixture for tests of the DOS kernel: a temporary host directory, files made in it, and a
// machine booted with drive C: confined to its "c" folder.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>  // NOLINT(modernize-deprecated-headers): mkdtemp is POSIX, not <cstdlib>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

#include "base/short_text.h"
#include "platform/pc/machine.h"
#include "support/fake_front_end.h"

namespace talmor::testing {

class DosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "talmor-dos-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    temp_ = std::filesystem::canonical(pattern);
    std::filesystem::create_directory(temp_ / "c");
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::permissions(temp_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(temp_, ignored);
  }

  // A host path inside the temporary directory.
  std::string Host(std::string_view relative) const { return (temp_ / relative).string(); }

  void MakeDir(std::string_view relative) const {
    std::filesystem::create_directories(temp_ / relative);
  }
  void WriteHostFile(std::string_view relative, std::string_view content) const {
    std::filesystem::create_directories((temp_ / relative).parent_path());
    std::ofstream out(temp_ / relative, std::ios::binary);
    out << content;
  }
  std::string ReadHostFile(std::string_view relative) const {
    std::ifstream in(temp_ / relative, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
  }
  bool HostExists(std::string_view relative) const {
    return std::filesystem::exists(std::filesystem::symlink_status(temp_ / relative));
  }

  // Boots with C: confined to <temp>/c; `adjust` may change the configuration first.
  void BootDos(const std::function<void(pc::MachineConfig&)>& adjust = nullptr) {
    pc::MachineConfig config;
    config.drives = {pc::DriveConfig{'C', Host("c"), true, ""}};
    if (adjust) adjust(config);
    pc::Boot(config, front_end_);
  }

  std::filesystem::path temp_;
  FakeFrontEnd front_end_;
};

inline ShortText Dos(std::string_view text) {
  return ShortText::FromUtf8(text);
}

}  // namespace talmor::testing
