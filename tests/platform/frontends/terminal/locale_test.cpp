// Whether the terminal is written in UTF-8, decided from the locale's name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/frontends/terminal/terminal_session.h"

namespace talmor::terminal {
namespace {

struct LocaleCase {
  const char* lc_all;  // nullptr: not set
  const char* lc_ctype;
  const char* lang;
  bool utf8;
};

// Sets or unsets one variable for the length of a test, and puts back what was there.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedVariable() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(LocaleIsUtf8, FollowsTheNameOfTheLocaleThatApplies) {
  const LocaleCase cases[] = {
      {nullptr, nullptr, nullptr, false},
      {nullptr, nullptr, "C", false},
      {nullptr, nullptr, "POSIX", false},
      {nullptr, nullptr, "C.UTF-8", true},
      {nullptr, nullptr, "fr_FR.utf8", true},
      {nullptr, nullptr, "de_DE.UTF-8@euro", true},
      {nullptr, nullptr, "fr_FR.ISO-8859-1", false},
      {nullptr, nullptr, "fr_FR@euro", false},
      {nullptr, nullptr, "en_US", false},
      {nullptr, "C.UTF-8", "C", true},     // LC_CTYPE before LANG
      {"C", "C.UTF-8", "C.UTF-8", false},  // LC_ALL before both
      {"", "C.UTF-8", "C", true},          // an empty variable counts as not set
      {"", "", "C.UTF-8", true},
      {"C.UTF-8", nullptr, "C", true},
  };
  for (const LocaleCase& c : cases) {
    const ScopedVariable all("LC_ALL", c.lc_all), ctype("LC_CTYPE", c.lc_ctype),
        lang("LANG", c.lang);
    EXPECT_EQ(LocaleIsUtf8(), c.utf8) << "LC_ALL=" << (c.lc_all ? c.lc_all : "(unset)")
                                      << " LC_CTYPE=" << (c.lc_ctype ? c.lc_ctype : "(unset)")
                                      << " LANG=" << (c.lang ? c.lang : "(unset)");
  }
}

}  // namespace
}  // namespace talmor::terminal
