// Preparation and geometry of boxes, on block images written as an application writes Menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/box_geometry.h"
#include "menus/box_preparation.h"

namespace talmor {
namespace {

// Writes an entry as the application does: the length byte and the characters; the bytes after
// the length keep what they held.
void SetEntry(MenuBlockImage& block, int entry, const std::string& bytes) {
  const auto at = static_cast<std::size_t>(entry) * kBoxEntryBytes;
  block[at] = static_cast<std::uint8_t>(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i)
    block[at + 1 + i] = static_cast<std::uint8_t>(bytes[i]);
}

MenuBlockImage Block(const std::string& title, const std::vector<std::string>& lines) {
  MenuBlockImage block{};
  SetEntry(block, 0, title);
  for (std::size_t k = 0; k < lines.size(); ++k) SetEntry(block, static_cast<int>(k) + 1, lines[k]);
  return block;
}

const std::string kHide = "\xFF";
const std::string kSpacer = "\xFF\xFF";

// The menu of three lines of 10, 20 and 15 characters under a title of 8.
MenuBlockImage ThreeLineMenu() {
  return Block("Fichiers", {"Ouvrir    ", "Enregistrer sous ...", "Quitter le prog"});
}

// One box: what it is given (the settings a case leaves out are those of a plain menu) and where
// its frame, lines and buttons land.
struct GeometryCase {
  const char* name;
  MenuBlockImage block;
  int style = 0;
  int align = 0;
  int left = 0;  // 0: centred
  int top = 0;
  int h_margin = 1;
  int v_margin = 0;
  int initial = 1;
  BoxRect frame{};
  std::vector<int> rows{};     // of lines 1..N
  std::vector<int> columns{};  // of lines 1..N
  int button_row = 0;
  std::vector<int> button_columns{};
};

TEST(BoxGeometryTest, FramesLinesAndButtons) {
  const std::string long_line(76, 'x');
  std::vector<std::string> eighteen(18, "Ligne");
  const GeometryCase cases[] = {
      {.name = "style 0 menu",
       .block = ThreeLineMenu(),
       .align = 2,
       .frame = {28, 10, 52, 16},
       .rows = {12, 13, 14},
       .columns = {30, 30, 30},
       .button_row = 16},
      {.name = "style 1 menu",
       .block = ThreeLineMenu(),
       .style = 1,
       .align = 2,
       .frame = {28, 10, 52, 18},
       .rows = {12, 13, 14},
       .columns = {30, 30, 30},
       .button_row = 16,
       .button_columns = {31, 43}},
      {.name = "centred lines",
       .block = ThreeLineMenu(),
       .frame = {28, 10, 52, 16},
       .rows = {12, 13, 14},
       .columns = {35, 30, 32},
       .button_row = 16},
      {.name = "lines at the left",
       .block = ThreeLineMenu(),
       .align = 1,
       .frame = {28, 10, 52, 16},
       .rows = {12, 13, 14},
       .columns = {30, 30, 30},
       .button_row = 16},
      // 79 - 18 - 2 = 59: 29.5 goes to 30.
      {.name = "round up to even",
       .block = Block("T", {std::string(18, 'a')}),
       .frame = {30, 10, 52, 14},
       .rows = {12},
       .columns = {32},
       .button_row = 14},
      // Width 25 + 2 + 2 is odd: one more column for a box with buttons.
      {.name = "odd width widened",
       .block = Block("T", {std::string(25, 'a')}),
       .style = 3,
       .frame = {26, 10, 56, 16},
       .rows = {12},
       .columns = {28},
       .button_row = 14,
       .button_columns = {38}},
      {.name = "placed",
       .block = Block("T", {"abc"}),
       .left = 5,
       .top = 3,
       .frame = {5, 3, 12, 7},
       .rows = {5},
       .columns = {7},
       .button_row = 7},
      // A full-length line passes column 80: the box is pulled back.
      {.name = "pulled back at column 80",
       .block = Block("T", {long_line}),
       .align = 2,
       .frame = {1, 10, 80, 14},
       .rows = {12},
       .columns = {3},
       .button_row = 14},
      // 18 lines with buttons end below line 24: pulled back to it.
      {.name = "pulled back at line 24",
       .block = Block("T", eighteen),
       .style = 1,
       .frame = {30, 1, 52, 24},
       .rows = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20},
       .columns = {38, 38, 38, 38, 38, 38, 38, 38, 38, 38, 38, 38, 38, 38, 38, 38, 38, 38},
       .button_row = 22,
       .button_columns = {32, 43}},
      {.name = "three buttons",
       .block = Block("T", {"Enregistrer les modifications ?"}),
       .style = 5,
       .frame = {23, 10, 59, 16},
       .rows = {12},
       .columns = {25},
       .button_row = 14,
       .button_columns = {29, 37, 45}},
      {.name = "yes and no",
       .block = Block("T", {"Continuer ?"}),
       .style = 2,
       .frame = {33, 10, 49, 16},
       .rows = {12},
       .columns = {35},
       .button_row = 14,
       .button_columns = {36, 44}},
      {.name = "cancel alone",
       .block = Block("T", {}),
       .style = 4,
       .frame = {34, 11, 48, 15},
       .button_row = 13,
       .button_columns = {38}},
  };
  for (const GeometryCase& c : cases) {
    SCOPED_TRACE(c.name);
    BoxRect dialog{};
    const PreparedBox box = PrepareBox(c.block, c.style, c.h_margin, c.v_margin, true, c.initial);
    const BoxLayout layout = ComputeBoxLayout(box, c.align, c.left, c.top, dialog);
    EXPECT_EQ(layout.frame, c.frame);
    ASSERT_EQ(static_cast<std::size_t>(box.line_count), c.rows.size());
    for (int k = 1; k <= box.line_count; ++k) {
      EXPECT_EQ(layout.row[k], c.rows[static_cast<std::size_t>(k - 1)]) << "row of line " << k;
      EXPECT_EQ(layout.column[k], c.columns[static_cast<std::size_t>(k - 1)]) << "line " << k;
    }
    EXPECT_EQ(layout.button_row, c.button_row);
    ASSERT_EQ(static_cast<std::size_t>(layout.button_count), c.button_columns.size());
    for (int i = 0; i < layout.button_count; ++i) {
      EXPECT_EQ(layout.buttons[static_cast<std::size_t>(i)].column,
                c.button_columns[static_cast<std::size_t>(i)])
          << "button " << i + 1;
    }
    EXPECT_EQ(dialog, BoxRect{}) << "only a remembered box sets the rectangle";
  }
}

TEST(BoxGeometryTest, MouseAreasCoverTheLinesAndButtons) {
  BoxRect dialog{};
  const BoxLayout layout =
      ComputeBoxLayout(PrepareBox(ThreeLineMenu(), 1, 1, 0, true, 1), 2, 0, 0, dialog);
  // Line 2 (20 characters) at column 30 of row 13; "Annuler" at column 43 of row 16.
  EXPECT_EQ(layout.line_area[2], (MouseArea{29 * 8, 12 * 8, 49 * 8, 13 * 8}));
  EXPECT_EQ(layout.line_area[3], (MouseArea{29 * 8, 13 * 8, 44 * 8, 14 * 8}));
  EXPECT_EQ(layout.buttons[1].area, (MouseArea{42 * 8, 15 * 8, 49 * 8, 16 * 8}));
  // "Oui" and "Non" are three columns wide, "Annuler" seven, in the three-button box.
  const BoxLayout three = ComputeBoxLayout(
      PrepareBox(Block("T", {"Enregistrer les modifications ?"}), 5, 1, 0, true, 1), 0, 0, 0,
      dialog);
  EXPECT_EQ(three.buttons[0].area, (MouseArea{28 * 8, 13 * 8, 31 * 8, 14 * 8}));
  EXPECT_EQ(three.buttons[1].area, (MouseArea{36 * 8, 13 * 8, 39 * 8, 14 * 8}));
  EXPECT_EQ(three.buttons[2].area, (MouseArea{44 * 8, 13 * 8, 51 * 8, 14 * 8}));
}

TEST(BoxGeometryTest, MarginMarksOfTheTitleInBothOrders) {
  // Tildes then at signs: two more columns on each side and two more lines above and below.
  const PreparedBox both = PrepareBox(Block("Fichiers~~@@", {}), 0, 1, 0, true, 1);
  EXPECT_EQ(both.title, "Fichiers"_t);
  EXPECT_EQ(both.h_margin, 3);
  EXPECT_EQ(both.v_margin, 2);
  EXPECT_EQ(both.width, 10);  // the tildes count in the width, the at signs do not

  // At signs then tildes: only the tildes are marks; the at signs stay in the title.
  const PreparedBox tildes = PrepareBox(Block("Fichiers@@~~", {}), 0, 1, 0, true, 1);
  EXPECT_EQ(tildes.title, "Fichiers@@"_t);
  EXPECT_EQ(tildes.h_margin, 1);
  EXPECT_EQ(tildes.v_margin, 2);
  EXPECT_EQ(tildes.width, 12);

  BoxRect dialog{};
  const MenuBlockImage plain = ThreeLineMenu();
  MenuBlockImage marked = plain;
  SetEntry(marked, 0, "Fichiers~~@@");
  const BoxLayout a = ComputeBoxLayout(PrepareBox(plain, 0, 1, 0, true, 1), 2, 0, 0, dialog);
  const BoxLayout b = ComputeBoxLayout(PrepareBox(marked, 0, 1, 0, true, 1), 2, 0, 0, dialog);
  EXPECT_EQ(b.frame.right - b.frame.left, a.frame.right - a.frame.left + 4);
  EXPECT_EQ(b.frame.bottom - b.frame.top, a.frame.bottom - a.frame.top + 4);
}

TEST(BoxGeometryTest, DisplayOnlyTitledFrameIsRemembered) {
  const PreparedBox box = PrepareBox(Block("Saisie des quantites~~@@", {}), 10, 1, 0, true, -1);
  EXPECT_EQ(box.style, 0);
  EXPECT_TRUE(box.remember);
  EXPECT_TRUE(box.keep);
  EXPECT_EQ(box.h_margin, 3);
  EXPECT_EQ(box.v_margin, 2);
  EXPECT_EQ(box.width, 22);
  BoxRect dialog{1, 2, 3, 4};
  const BoxLayout layout = ComputeBoxLayout(box, 2, 0, 0, dialog);
  EXPECT_EQ(layout.frame, (BoxRect{26, 9, 56, 16}));
  EXPECT_EQ(dialog, (BoxRect{26, 9, 56, 16}));
}

TEST(BoxGeometryTest, DisplayOnlyBoxKeepsTheScreenOnlyWithoutButtons) {
  EXPECT_TRUE(PrepareBox(Block("T", {"a"}), 0, 1, 0, false, -1).keep);
  EXPECT_FALSE(PrepareBox(Block("T", {"a"}), 0, 1, 0, false, 1).keep);
  EXPECT_FALSE(PrepareBox(Block("T", {"a"}), 1, 1, 0, false, -1).keep);
}

TEST(BoxGeometryTest, PlacedInsideTheRememberedRectangle) {
  BoxRect dialog{10, 5, 70, 20};
  const MenuBlockImage block = Block("T", {"abc"});
  // 202 and 198 both mean two cells inside; 201 one line inside.
  for (int left : {202, 198}) {
    const BoxLayout layout =
        ComputeBoxLayout(PrepareBox(block, 0, 1, 0, true, 1), 0, left, 201, dialog);
    EXPECT_EQ(layout.frame, (BoxRect{12, 6, 68, 19})) << left;
  }
  // A hidden line raises the top inset by one.
  const MenuBlockImage hidden = Block("T", {"abc", "d" + kHide});
  const BoxLayout layout =
      ComputeBoxLayout(PrepareBox(hidden, 0, 1, 0, true, 1), 0, 202, 201, dialog);
  EXPECT_EQ(layout.frame, (BoxRect{12, 7, 68, 18}));
  EXPECT_EQ(dialog, (BoxRect{10, 5, 70, 20}));
}

TEST(BoxPreparationTest, HiddenAndSpacerLines) {
  const MenuBlockImage block = Block("T", {"Ouvrir", "x" + kHide + "cache", kSpacer, "Quitter"});
  const PreparedBox box = PrepareBox(block, 0, 1, 0, true, 1);
  EXPECT_EQ(box.line_count, 4);
  EXPECT_EQ(box.hidden_count, 2);
  EXPECT_EQ((std::vector<bool>{box.hidden[1], box.hidden[2], box.hidden[3], box.hidden[4]}),
            (std::vector<bool>{false, true, true, false}));
  EXPECT_EQ((std::vector<bool>{box.spacer[1], box.spacer[2], box.spacer[3], box.spacer[4]}),
            (std::vector<bool>{false, false, true, false}));
  EXPECT_EQ(box.width, 7);  // hidden lines still count in the width

  // Each hidden line makes the box one line shorter: as high as the box of the two shown lines.
  BoxRect dialog{};
  const BoxLayout with = ComputeBoxLayout(box, 0, 0, 0, dialog);
  const BoxLayout without = ComputeBoxLayout(
      PrepareBox(Block("T", {"Ouvrir", "Quitter"}), 0, 1, 0, true, 1), 0, 0, 0, dialog);
  EXPECT_EQ(with.frame, (BoxRect{35, 11, 46, 16}));
  EXPECT_EQ(without.frame, (BoxRect{35, 10, 46, 15}));
  EXPECT_EQ(with.line_area[2], MouseArea{});
  EXPECT_EQ(with.line_area[3], MouseArea{});
  EXPECT_EQ(with.line_area[1], (MouseArea{36 * 8, 12 * 8, 42 * 8, 13 * 8}));

  // Two characters 255 that do not make the whole line hide it without being a spacer.
  const PreparedBox longer = PrepareBox(Block("T", {kSpacer + "x"}), 0, 1, 0, true, 1);
  EXPECT_TRUE(longer.hidden[1]);
  EXPECT_FALSE(longer.spacer[1]);
}

TEST(BoxPreparationTest, LinesCountToTheLastNonEmptyEntryAndLoseTheirTildes) {
  MenuBlockImage block = Block("T", {"ouvrir~~~", "", "quitter"});
  block[2 * kBoxEntryBytes + 1] = 'z';  // a stale letter in the empty line 2
  const PreparedBox box = PrepareBox(block, 1, 1, 0, true, 1);
  EXPECT_EQ(box.line_count, 3);
  EXPECT_EQ(box.lines[1].Text(), "ouvrir"_t);
  EXPECT_EQ(box.width, 17);              // the style's minimum
  EXPECT_EQ(box.longest_line, 7);        // measured after the tildes went
  EXPECT_EQ(box.line_letters, "OZQ"_t);  // the empty line's byte is still its letter
  EXPECT_EQ(box.button_letters, "VA"_t);

  const PreparedBox wide = PrepareBox(Block("T", {"ab~~~~~~~~~~~~~~~~~~"}), 0, 1, 0, true, 1);
  EXPECT_EQ(wide.width, 20);  // the tildes widen the box
}

TEST(BoxPreparationTest, InitialSelectionIsBoundedByTheStyle) {
  const MenuBlockImage block = Block("T", {"a", "b"});
  const struct {
    int style;
    int initial;
    int bounded;
    const char* button_letters;
  } cases[] = {{0, 9, 2, ""},   {3, 9, 3, "V"},   {4, 9, 3, "A"},    {1, 9, 4, "VA"},
               {2, 9, 4, "ON"}, {5, 9, 5, "ONA"}, {15, 9, 5, "ONA"}, {1, -1, -1, "VA"}};
  for (const auto& c : cases) {
    const PreparedBox box = PrepareBox(block, c.style, 1, 0, true, c.initial);
    EXPECT_EQ(box.initial, c.bounded) << c.style;
    EXPECT_EQ(box.button_letters, ShortText::FromBytes(c.button_letters)) << c.style;
  }
  EXPECT_TRUE(PrepareBox(block, 1, 1, 0, true, -1).line_letters.Empty());
}

TEST(BoxPreparationTest, LengthBytePastTheEntryIsCutToItsOwnCharacters) {
  MenuBlockImage block = Block("T", {"a"});
  block[1 * kBoxEntryBytes] = 200;
  const PreparedBox box = PrepareBox(block, 0, 1, 0, true, 1);
  EXPECT_EQ(box.lines[1].Text().Length(), 76);
}

}  // namespace
}  // namespace talmor
