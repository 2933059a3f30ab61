/*
 * Checks how a booted machine forms its DOS variables out of the host's environment and its own
 * configuration. Each test changes host variables first, boots, and only then reads the DOS side
 * back as UTF-8 text. The host environment belongs to the whole process, so scoped guards put it
 * back when a test ends, even if an assertion leaves the test early.
 */
#include <stdlib.h>  // NOLINT(modernize-deprecated-headers): setenv is POSIX, not <cstdlib>

#include <optional>
#include <string>

#include "platform/dos_test_support.h"
#include "platform/pc/dos_environment.h"

namespace talmor::testing {
namespace {

using namespace talmor::pc;

// Sets a host variable for one test and puts the old value back.
class ScopedHostVariable {
 public:
  ScopedHostVariable(const char* name, const std::string& value) : name_(name) {
    // The old value is copied before setenv, which may invalidate the pointer getenv gave. An
    // empty old value still counts as set and is restored as empty.
    if (const char* old = getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedHostVariable() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the guard; string literals do.
  const char* name_;
  std::optional<std::string> old_;
};

std::string Variable(const char* name) {
  ShortText value;
  if (!DosGetEnvironmentVariable(Dos(name), value)) return "<unset>";
  return value.ToUtf8();
}

TEST_F(DosTest, HostVariablesWithThePathInDosForm) {
  MakeDir("c/bin");
  MakeDir("c/Long Dir");
  MakeDir("d");
  MakeDir("outside");
  // Of these six entries three survive: c/bin, c/Long Dir (by its short alias) and d, which is the
  // root of D:. The directory on no drive, the empty entry and the missing directory are dropped.
  ScopedHostVariable path("PATH", Host("c/bin") + ":" + Host("outside") +
                                      "::/no/such/dir:" + Host("c/Long Dir") + ":" + Host("d"));
  ScopedHostVariable mixed("TalmorMixedCase", "été");
  BootDos([&](MachineConfig& config) {
    config.drives.push_back(DriveConfig{'D', Host("d"), true, ""});
    config.environment = {{"Extra", "1"}, {"TALMORMIXEDCASE", "override"}};
  });
  // The system drive's root comes last.
  EXPECT_EQ(Variable("PATH"), "C:\\BIN;C:\\LONGDI~1;D:\\;Z:\\");
  EXPECT_EQ(Variable("COMSPEC"), "Z:\\COMMAND.COM");
  EXPECT_EQ(Variable("EXTRA"), "1");
  EXPECT_EQ(Variable("TALMORMIXEDCASE"), "override");
  EXPECT_EQ(Variable("TalmorMixedCase"), "<unset>");  // names are upper case, compared exactly
  EXPECT_EQ(Variable("NOSUCHVARIABLE"), "<unset>");
}

TEST_F(DosTest, HostVariablesAreConvertedToCodePage437) {
  ScopedHostVariable accented("TALMOR_ACCENTED", "été ✓");
  BootDos();
  EXPECT_EQ(Variable("TALMOR_ACCENTED"), "été ?");
}

TEST_F(DosTest, WithoutInheritanceOnlyTheConfigurationCounts) {
  ScopedHostVariable stray("TALMOR_STRAY", "x");
  BootDos([](MachineConfig& config) {
    config.inherit_environment = false;
    config.environment = {{"PATH", "C:\\DOS;;D:\\BIN"}, {"systemroot", "C:\\WINDOWS"}};
    config.current_drive = 'C';
  });
  EXPECT_EQ(Variable("TALMOR_STRAY"), "<unset>");
  EXPECT_EQ(Variable("PATH"), "C:\\DOS;;D:\\BIN");  // the configuration's, whole
  EXPECT_EQ(Variable("SYSTEMROOT"), "C:\\WINDOWS");
  // COMSPEC is there although the configuration does not give it, which makes three with PATH and
  // SYSTEMROOT.
  ASSERT_EQ(DosEnvironment().size(), 3u);
  EXPECT_EQ(DosEnvironment()[0].first, "COMSPEC");
}

}  // namespace
}  // namespace talmor::testing
