// The keys of the viewer and of the topic list turned into their command letters: letters in
// either case, the named keys, and the keys that do nothing.
#include "manual/viewer_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "manual/manual_fixture.h"
#include "manual/topic_list.h"

namespace talmor {
namespace {

struct KeyCase {
  std::vector<std::string> keys;  // pressed in turn; the last one gives the command
  char command;
};

class ViewerCommandsTest : public testing::ManualTest {
 protected:
  char CommandOf(const KeyCase& c, const std::function<std::uint8_t()>& read) {
    Script(c.keys);
    std::uint8_t command = 0;
    EXPECT_TRUE(Returns([&] { command = read(); }));
    return static_cast<char>(command);
  }
};

TEST_F(ViewerCommandsTest, ViewerKeys) {
  const std::vector<KeyCase> cases = {
      {{"Esc"}, 'Q'}, {{"q"}, 'Q'},    {{"Q"}, 'Q'},     {{"PgUp"}, 'P'},
      {{"p"}, 'P'},   {{"PgDn"}, 'S'}, {{"Enter"}, 'S'}, {{"s"}, 'S'},
      {{"F2"}, 'E'},  {{"e"}, 'E'},    {{"F4"}, 'F'},    {{"End"}, 'F'},
      {{"f"}, 'F'},   {{"C-L"}, 'N'},  {{"n"}, 'N'},     {{"Home", "x", "d", "Up", "F3", "q"}, 'Q'},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.keys.front());
    TearDown();
    SetUp();
    EXPECT_EQ(CommandOf(c, [] { return ReadViewerCommand(0); }), c.command);
  }
}

TEST_F(ViewerCommandsTest, TopicListKeys) {
  const std::vector<KeyCase> cases = {
      {{"Esc"}, 'Q'},  {{"q"}, 'Q'},
      {{"Home"}, 'D'}, {{"d"}, 'D'},
      {{"PgUp"}, 'P'}, {{"p"}, 'P'},
      {{"PgDn"}, 'S'}, {{"Enter"}, 'S'},
      {{"s"}, 'S'},    {{"End"}, 'F'},
      {{"f"}, 'F'},    {{"c"}, 'C'},
      {{"C"}, 'C'},    {{"x", "e", "n", "F2", "C-L", "Q"}, 'Q'},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.keys.front());
    TearDown();
    SetUp();
    EXPECT_EQ(CommandOf(c, [] { return ReadTopicCommand(); }), c.command);
  }
}

}  // namespace
}  // namespace talmor
