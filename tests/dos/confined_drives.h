// A fixture for the DOS services: an emulated PC whose drives are confined to fresh temporary
// directories (removed afterwards), so no test touches the host's files outside them.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/pc/machine.h"
#include "platform/pc/machine_config.h"
#include "support/fake_front_end.h"

namespace talmor::testing {

class ConfinedDrives : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "talmor-dos-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    config_.inherit_environment = false;
    config_.current_drive = 'C';
    AddDrive('C');
    AddDrive('D');
    Boot();
  }

  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  // A drive over a directory of its own; the current directory is DOS-form ("" the root).
  void AddDrive(char letter, const std::string& current = "") {
    const std::filesystem::path dir = root_ / std::string(1, letter);
    std::filesystem::create_directories(dir);
    for (auto& d : config_.drives)
      if (d.letter == letter) {
        d.current_directory = current;
        return;
      }
    config_.drives.push_back({letter, dir.string(), true, current});
  }

  // A fresh machine, and the DOS services as at program start.
  void Boot() { pc::Boot(config_, front_end_); }

  // Host path of a DOS-style relative path on a drive ("C", "WORK/A.TXT").
  std::filesystem::path Host(char letter, const std::string& relative = "") const {
    return root_ / std::string(1, letter) / relative;
  }
  void MakeDirectory(char letter, const std::string& relative) {
    std::filesystem::create_directories(Host(letter, relative));
  }
  void WriteFile(char letter, const std::string& relative, const std::string& content = "x") {
    std::filesystem::create_directories(Host(letter, relative).parent_path());
    std::ofstream(Host(letter, relative), std::ios::binary) << content;
  }
  std::string ReadFile(char letter, const std::string& relative) const {
    std::ifstream in(Host(letter, relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool Exists(char letter, const std::string& relative) const {
    return std::filesystem::exists(Host(letter, relative));
  }
  // The number of entries in a drive's root (to see that nothing was left behind).
  int EntriesIn(char letter, const std::string& relative = "") const {
    int count = 0;
    for ([[maybe_unused]] const auto& e :
         std::filesystem::directory_iterator(Host(letter, relative)))
      ++count;
    return count;
  }

  std::filesystem::path root_;
  pc::MachineConfig config_;
  FakeFrontEnd front_end_;
};

}  // namespace talmor::testing
