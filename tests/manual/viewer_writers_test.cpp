// The viewer's writers: highlight forms with their colours, and the title line.
#include "manual/viewer_writers.h"

#include <gtest/gtest.h>

#include <string>

#include "manual/manual_fixture.h"
#include "platform/pc/console.h"

namespace talmor {
namespace {

using testing::Line80;
using testing::RowText;

class ViewerWritersTest : public testing::ManualTest {
 protected:
  // 'h' for the highlight (normal colours), '.' for the text (dialog colours).
  std::string Attributes(int line, int columns) {
    std::string map;
    for (int c = 1; c <= columns; ++c) {
      const std::uint8_t a = testing::CellAttribute(c, line);
      // Any other attribute gives '?', so a wrong colour shows up at its column when the maps are
      // compared.
      map += a == 0x0F ? 'h' : a == 0x70 ? '.' : '?';
    }
    return map;
  }
};

TEST_F(ViewerWritersTest, HighlightForms) {
  struct Case {
    std::string line, shown, colours;
  };
  // A brace without its partner still counts: a lone closing one highlights from the start of the
  // line, a lone opening one up to its end. A tab becomes six spaces whatever its column: "plain",
  // six blanks and "end" make 14 cells.
  const Case cases[] = {
      {"{Note}: see below", "Note: see below", "hhhh..........."},
      {"abc}def", "abcdef", "hhh..."},
      {"a{bc", "abc", ".hh"},
      {"x{y}z{w}v", "xyzwv", ".h.h."},
      {"plain\tend", "plain      end", ".............."},
      {"\t{t}", "      t", "......h"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Set before the clearing, so that the blank cells have the dialog colours too.
    SetColours(ColourScheme.DialogFg, ColourScheme.DialogBg);
    pc::ClearWindow();
    WriteMarkedLine(ShortText::FromBytes(c.line));
    EXPECT_EQ(RowText(1), Line80(c.shown));
    EXPECT_EQ(Attributes(1, static_cast<int>(c.colours.size())), c.colours);
    // The width counts the cells shown: none for a brace, six for a tab.
    EXPECT_EQ(MarkedLineWidth(ShortText::FromBytes(c.line)), static_cast<int>(c.colours.size()));
  }
}

// A line of 255 characters highlighted from its start keeps its last character.
TEST_F(ViewerWritersTest, LongLineHighlightedFromItsStartKeepsItsLastCharacter) {
  SetColours(ColourScheme.DialogFg, ColourScheme.DialogBg);
  pc::ClearWindow();
  const std::string line = "x}" + std::string(252, 'y') + "z";
  WriteMarkedLine(ShortText::FromBytes(line));
  EXPECT_EQ(RowText(4), Line80(std::string(13, 'y') + "z"));
}

TEST_F(ViewerWritersTest, TitleIsCutSoThatItsPageNumberStaysOnLineOne) {
  DrawViewerTitle(ShortText::FromBytes(std::string(80, 'T')), 12);
  EXPECT_EQ(RowText(1), Line80(std::string(74, 'T') + " (12)"));
  EXPECT_EQ(RowText(2), Line80(""));
  EXPECT_EQ(pc::WhereX(), 1);
  EXPECT_EQ(pc::WhereY(), 3);
  DrawViewerTitle("Setup"_t, 0);
  EXPECT_EQ(RowText(1), Line80(std::string(37, ' ') + "Setup"));
}

TEST_F(ViewerWritersTest, PleaseWait) {
  ShowPleaseWait();
  EXPECT_EQ(RowText(1), Line80(" Patientez s.v.p ..."));
}

}  // namespace
}  // namespace talmor
