/*
 * Shows the system screen on an emulated PC and compares its rows with what the configuration
 * should produce. The fixture builds two host directories as drives C: and D: and fills config_; a
 * test that changes config_ does so before BootWith. StartToolkit comes next, then an Enter is
 * queued, and ShowSystemScreen runs until that key ends it. Afterwards the tests read the rows and
 * count the drives' entries, since showing the screen creates files on the way.
 */
#include "system_screen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/pc/dos_files.h"
#include "support/toolkit_fixture.h"

namespace talmor {
namespace {

// The system screen on a PC whose drives are confined to a temporary directory.
class SystemScreenTest : public testing::ToolkitTest {
 protected:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "talmor-system-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    for (const char* dir : {"C/WORK", "C/BIN", "D/DOS"})
      std::filesystem::create_directories(root_ / dir);
    std::ofstream(root_ / "C/BIN/TALMOR.EXE") << "x";
    std::ofstream(root_ / "D/DOS/SUBST.EXE") << "x";
    config_ = pc::MachineConfig{};
    config_.inherit_environment = false;
    config_.drives = {{'C', (root_ / "C").string(), true, "WORK"},
                      {'D', (root_ / "D").string(), true, ""}};
    config_.environment["PATH"] = "D:\\DOS";
    config_.substs = {{'S', "C:\\WORK"}};
    config_.program_host_path = (root_ / "C/BIN/TALMOR.EXE").string();
    // High byte 3, low byte 0x0A = 10: the screen shows 3.10.
    config_.windows_version = 0x030A;
    config_.mouse_present = false;
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  std::filesystem::path root_;
};

TEST_F(SystemScreenTest, ShowsWhatTheToolkitFoundOut) {
  BootWith(config_);
  StartToolkit("1.0"_t, "TALMOR"_t, true, false);
  // Queued first, because ShowSystemScreen returns only after the key.
  front_end_.script.emplace_back([] { testing::PressKey("Enter"); });
  ShowSystemScreen();

  EXPECT_EQ(testing::RowText(3), testing::Line80("                                    Système"));
  const std::vector<std::string> expected = {
      testing::Line80("  Lecteur de départ           : C:"),
      testing::Line80("  Répertoire de départ        : C:\\WORK\\"),
      testing::Line80("  Répertoire du programme     : C:\\BIN\\"),
      testing::Line80("  Répertoire du recouvrement  : C:\\BIN\\"),
      testing::Line80(""),
      testing::Line80("  Version de DOS              : 1.0"),
      testing::Line80("  Version de Windows          : 3.10"),
      testing::Line80("  Noms longs                  : oui"),
      testing::Line80(""),
      testing::Line80("  Lecteur courant             : C:"),
  };
  EXPECT_EQ(testing::RowsText(5, 14), expected);
  // The figures on these two rows are not fixed by the configuration, so only their unit is
  // checked.
  EXPECT_NE(testing::RowText(15).find("octets"), std::string::npos);
  EXPECT_NE(testing::RowText(16).find("octets"), std::string::npos);
  EXPECT_EQ(testing::RowsText(18, 19),
            (std::vector<std::string>{
                testing::Line80("  Lecteurs substitués         : S: = C:\\WORK"),
                testing::Line80(""),
            }));
  // The command runs leave nothing behind on the drives.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root_ / "C"),
                          std::filesystem::directory_iterator()),
            2);
  // The iterator does not descend: C: holds WORK and BIN, D: only DOS.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root_ / "D"),
                          std::filesystem::directory_iterator()),
            1);
}

TEST_F(SystemScreenTest, ListsSubstitutedDrivesThroughTheSystemsOwnListingProgram) {
  // The system's own search path and no listing program on the host drives.
  std::filesystem::remove(root_ / "D/DOS/SUBST.EXE");
  // With SUBST.EXE deleted and PATH gone, nothing the test provides can list the drives. The
  // second substituted drive shows that further ones go on rows of their own, aligned under the
  // first.
  config_.environment.erase("PATH");
  config_.substs = {{'S', "C:\\WORK"}, {'T', "D:\\DOS"}};
  BootWith(config_);
  StartToolkit("1.0"_t, "TALMOR"_t, true, false);
  front_end_.script.emplace_back([] { testing::PressKey("Enter"); });
  ShowSystemScreen();

  EXPECT_EQ(testing::RowsText(18, 20),
            (std::vector<std::string>{
                testing::Line80("  Lecteurs substitués         : S: = C:\\WORK"),
                testing::Line80("                                T: = D:\\DOS"),
                testing::Line80(""),
            }));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root_ / "C"),
                          std::filesystem::directory_iterator()),
            2);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root_ / "D"),
                          std::filesystem::directory_iterator()),
            1);
}

// Counts the process's open descriptors through Linux's /proc. The listing holds a descriptor of
// its own, which every count includes alike, so only differences between counts mean anything.
int HostDescriptorCount() {
  return static_cast<int>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                        std::filesystem::directory_iterator()));
}

TEST_F(SystemScreenTest, AFullDriveCostsNoHandleHoweverOftenTheScreenIsShown) {
  // C: takes no byte: each writability probe there fails after its file was created.
  config_.full_drives = "C";
  BootWith(config_);
  StartToolkit("1.0"_t, "TALMOR"_t, true, false);
  // Taken after start-up, so that what booting opens for good is not mistaken for a leak.
  const int descriptors = HostDescriptorCount();
  for (int visit = 1; visit <= 25; ++visit) {
    SCOPED_TRACE(visit);
    front_end_.script.emplace_back([] { testing::PressKey("Enter"); });
    ShowSystemScreen();
    EXPECT_EQ(testing::RowText(10), testing::Line80("  Version de DOS              : 1.0"));
    // Both sides are checked: a DOS handle given back while its host descriptor stays open would
    // show only in the second count.
    EXPECT_EQ(pc::DosOpenFileCount(), 0);
    EXPECT_EQ(HostDescriptorCount(), descriptors);
  }
  // The failed probes are not left on the full drive either.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root_ / "C"),
                          std::filesystem::directory_iterator()),
            2);
}

}  // namespace
}  // namespace talmor
