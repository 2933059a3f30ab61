// The field box's layout and the cursor's moves, as data.
#include "fields/field_geometry.h"

#include <gtest/gtest.h>

#include <array>

namespace talmor {
namespace {

FieldRequest Box(int left, int top, int right, int lines, const char* label = "") {
  FieldRequest r;
  r.left = left;
  r.top = top;
  r.right = right;
  r.lines = lines;
  r.label = ShortText::FromBytes(label);
  return r;
}

FieldGeometry Screen(const FieldRequest& r) {
  return ComputeFieldGeometry(r, 80, 25);
}

// ReadNumberField's box at column 10 for width 5: right = 10 + 1 + 5 + the label's length.
TEST(FieldGeometryTest, NumberFieldWithFiveAndSixCharacterLabels) {
  const struct {
    const char* label;
    int asked_right;
    const char* shown_label;
  } cases[] = {{"Valeur", 22, "Valeur"}, {"Haut:", 21, "Haut: "}};
  for (const auto& c : cases) {
    const FieldGeometry g = Screen(Box(10, 9, c.asked_right, 1, c.label));
    ASSERT_TRUE(g.ok) << c.label;
    EXPECT_EQ(g.left, 10);
    EXPECT_EQ(g.right, 22) << c.label;
    EXPECT_EQ(g.bottom, 11);
    EXPECT_EQ(g.label, ShortText::FromBytes(c.shown_label));
    EXPECT_EQ(g.line_width, 11);
    EXPECT_EQ(g.line_end[0], 5);
    EXPECT_EQ(g.max_length, 5);
    // r = max(22, 25), c = 17: "Valider" on 10..16, "Annuler" on 18..24 of line 12.
    EXPECT_EQ(g.button_column, 17);
    EXPECT_EQ(g.valider.column, 10);
    EXPECT_EQ(g.annuler.column, 18);
    EXPECT_EQ(g.annuler.visible, 7);
    EXPECT_EQ(g.valider.area, (PixelArea{72, 88, 128, 96}));
    EXPECT_EQ(g.annuler.area, (PixelArea{136, 88, 192, 96}));
    EXPECT_EQ(g.limit_x1, 72);
    EXPECT_EQ(g.limit_x2, 168);
    EXPECT_EQ(g.limit_y1, 64);
    EXPECT_EQ(g.limit_y2, 88);
    EXPECT_EQ(g.inside_y2, 80);
  }
}

TEST(FieldGeometryTest, CentringInsideTheDialogAndItsClamps) {
  const struct {
    int centring;
    int left, top, right, bottom;
  } cases[] = {{0, 3, 2, 15, 4}, {1, 14, 6, 26, 8}, {2, 14, 2, 26, 4}, {3, 3, 6, 15, 8}};
  for (const auto& c : cases) {
    FieldRequest r = Box(3, 2, 15, 1);
    r.area = true;
    r.margin = 1;
    r.centring = c.centring;
    r.dialog = {20, 5, 60, 20};
    const FieldGeometry g = ComputeFieldGeometry(r, 39, 14);
    ASSERT_TRUE(g.ok) << c.centring;
    EXPECT_EQ(g.left, c.left) << c.centring;
    EXPECT_EQ(g.top, c.top) << c.centring;
    EXPECT_EQ(g.right, c.right) << c.centring;
    EXPECT_EQ(g.bottom, c.bottom) << c.centring;
    EXPECT_EQ(g.column_offset, 20);
    EXPECT_EQ(g.line_offset, 5);
  }
  // With a field area the right border stops at DR - DL - 2m, the bottom at DB - DT - 2m.
  FieldRequest wide = Box(2, 8, 60, 4);
  wide.area = true;
  wide.margin = 1;
  wide.dialog = {20, 5, 60, 20};
  const FieldGeometry g = ComputeFieldGeometry(wide, 39, 14);
  ASSERT_TRUE(g.ok);
  EXPECT_EQ(g.right, 38);
  EXPECT_EQ(g.bottom, 13);
  EXPECT_EQ(g.lines, 4);
}

TEST(FieldGeometryTest, RequestsThatCannotBeShownAreRefused) {
  const FieldRequest cases[] = {Box(1, 5, 80, 0), Box(1, 5, 80, 5), Box(10, 5, 10, 1),
                                Box(79, 5, 90, 1), Box(1, 23, 80, 4)};
  for (const auto& r : cases) EXPECT_FALSE(Screen(r).ok) << r.left << " " << r.lines;
}

TEST(FieldGeometryTest, ButtonsNearTheRightEdgeAreCutThereNotWrapped) {
  const FieldGeometry g = Screen(Box(70, 5, 80, 1));
  ASSERT_TRUE(g.ok);
  EXPECT_EQ(g.button_column, 77);
  EXPECT_EQ(g.valider.visible, 7);
  EXPECT_EQ(g.annuler.column, 78);
  EXPECT_EQ(g.annuler.visible, 3);
  EXPECT_EQ(g.annuler.area, (PixelArea{616, 56, 640, 64}));
}

TEST(FieldGeometryTest, LineEndsOfAFullWidthFieldOfOneToFourLines) {
  const std::array<int, 4> ends = {78, 156, 234, 255};
  for (int lines = 1; lines <= 4; ++lines) {
    const FieldGeometry g = Screen(Box(1, 5, 80, lines));
    ASSERT_TRUE(g.ok);
    EXPECT_EQ(g.line_width, 78);
    EXPECT_EQ(g.line_end, ends);
    EXPECT_EQ(g.max_length, ends[static_cast<std::size_t>(lines - 1)]);
  }
}

TEST(FieldGeometryTest, PositionsOfCellsAndOfThePointer) {
  const FieldGeometry g = Screen(Box(1, 5, 80, 4));
  EXPECT_EQ(PositionCell(g, 1).column, 2);
  EXPECT_EQ(PositionCell(g, 79).line, 7);
  EXPECT_EQ(PositionCell(g, 255).column, 22);
  EXPECT_EQ(PositionCell(g, 255).line, 9);
  // Line 4 of a full text: the cell under 255, and the one after it, which holds no position.
  EXPECT_EQ(PointerPosition(g, 22, 9, 255), 255);
  EXPECT_EQ(PointerPosition(g, 23, 9, 255), 1);
  EXPECT_EQ(PointerPosition(g, 30, 9, 255), 1);
  // Past the end of a short text, and on the label.
  EXPECT_EQ(PointerPosition(g, 10, 6, 3), 1);
  EXPECT_EQ(PointerPosition(g, 5, 6, 3), 4);
  const FieldGeometry labelled = Screen(Box(10, 9, 22, 1, "Valeur"));
  EXPECT_EQ(PointerPosition(labelled, 13, 10, 5), 1);
  EXPECT_EQ(PointerPosition(labelled, 18, 10, 5), 2);
  EXPECT_EQ(PointerPosition(labelled, 19, 10, 5), 3);
}

TEST(FieldGeometryTest, CursorMovesWrap) {
  const FieldGeometry full = Screen(Box(1, 5, 80, 4));
  EXPECT_EQ(MoveRight(full, 255, 255, 1), 1);
  EXPECT_EQ(MoveRight(full, 250, 255, 8), 1);
  EXPECT_EQ(MoveRight(full, 4, 3, 1), 1);
  EXPECT_EQ(MoveRight(full, 3, 3, 1), 4);
  EXPECT_EQ(MoveLeft(1, 3, 1), 3);
  EXPECT_EQ(MoveLeft(1, 0, 1), 1);
  EXPECT_EQ(MoveLeft(5, 30, 8), 30);
  EXPECT_EQ(MoveLeft(9, 30, 8), 1);
}

// Three lines of nine cells; the text ends on line 2 (14 characters) unless a case says.
TEST(FieldGeometryTest, LineMovesInAThreeLineField) {
  const FieldGeometry g = Screen(Box(1, 5, 11, 3));
  ASSERT_EQ(g.line_width, 9);
  const struct {
    bool down;
    int cursor, length, expected;
  } cases[] = {
      {true, 12, 14, 3},   // line 2 down: back to line 1, same column
      {true, 3, 14, 12},   // line 1 down
      {true, 8, 14, 14},   // line 1 down past the end: the last character
      {false, 3, 14, 12},  // line 1 up: the last line with text
      {false, 8, 14, 14},  // ... at the text's end when the column lies beyond it
      {false, 12, 14, 3},  // line 2 up
      {true, 21, 25, 3},   // line 3 down past the end: line 1, same column
      {true, 12, 20, 20},  // line 2 down past the end of a text on line 3
  };
  for (const auto& c : cases) {
    const int got = c.down ? MoveDown(g, c.cursor, c.length) : MoveUp(g, c.cursor, c.length);
    EXPECT_EQ(got, c.expected) << (c.down ? "Down " : "Up ") << c.cursor << " of " << c.length;
  }
}

// Four lines of nine cells after a label of 3 on line 1 (6 cells there): lines end at 6, 15, 24
// and 33; the text has 30 characters, so it ends on line 4.
TEST(FieldGeometryTest, LineMovesInAFourLineFieldWithALabel) {
  const FieldGeometry g = Screen(Box(1, 5, 11, 4, "Nom"));
  ASSERT_EQ(g.line_width, 9);
  ASSERT_EQ(g.line_end, (std::array<int, 4>{6, 15, 24, 33}));
  const struct {
    bool down;
    int cursor, expected;
  } cases[] = {
      {true, 28, 1},    // line 4 down: line 1, same column (28 - 27), raised to 1
      {true, 30, 3},    // ... 30 - 27
      {true, 20, 29},   // line 3 down: onto line 4
      {true, 23, 30},   // ... past the end: the last character
      {false, 3, 30},   // line 1 up: line 4, lowered to the text's end
      {false, 2, 29},   // ... 2 + 27
      {false, 29, 20},  // line 4 up: line 3
  };
  for (const auto& c : cases) {
    const int got = c.down ? MoveDown(g, c.cursor, 30) : MoveUp(g, c.cursor, 30);
    EXPECT_EQ(got, c.expected) << (c.down ? "Down " : "Up ") << c.cursor;
  }
  // The pointer on lines 2 and 4 of the same box: no label there.
  EXPECT_EQ(PointerPosition(g, 2, 7, 30), 7);
  EXPECT_EQ(PointerPosition(g, 7, 9, 30), 30);
  EXPECT_EQ(PointerPosition(g, 8, 9, 30), 31);  // the cell after the end
  EXPECT_EQ(PointerPosition(g, 9, 9, 30), 1);   // past it
  EXPECT_EQ(PositionCell(g, 7).column, 2);
  EXPECT_EQ(PositionCell(g, 6).column, 10);
}

}  // namespace
}  // namespace talmor
