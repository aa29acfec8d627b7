// The map program's plot frame, edge and corner labels and the contour map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "draw/zemos.h"
#include "main/zemoc2.h"
#include "platform/graphics.h"
#include "tests/draw/map_fixture.h"

namespace zemo {

// Found by the test's printer next to PlacedLabel itself.
void PrintTo(const PlacedLabel& l, std::ostream* os) {
  *os << "\"" << l.text << "\" at " << l.x << "," << l.y;
}

namespace {

using PlotFrameTest = MapTest;

// The X range of 100 and the Y range of 50 at scale 4.5 give 450 by 225 dots, centred on the 640
// by 400 screen: 320 - 225 = 95 for the left side.
TEST_F(PlotFrameTest, ScaleFourPointFiveCentresThePlot) {
  // SetGrid takes one row of values for each Y, with one value for each X, so four X points and
  // three Y points need three rows of four.
  SetGrid({0, 25, 50, 100}, {0, 20, 50}, {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}});
  conditionRecord.mapScale = 4.5f;
  // PlotFrame returns the area through these four references. They start at 0 so that the values
  // checked below can come only from the call.
  int x0 = 0, y0 = 0, w = 0, h = 0;
  PlotFrame(kColourMapFrame, x0, y0, w, h);
  EXPECT_EQ(w, 450);
  EXPECT_EQ(h, 225);
  EXPECT_EQ(x0, 95);
  EXPECT_EQ(y0, 88);  // 200 - 112.5 rounds to the even 88
  // CalcPlotArea has to agree with what PlotFrame drew, because the label and contour tests take
  // the plot's place from it instead of from the drawing call.
  EXPECT_EQ(CalcPlotArea(), (PlotArea{95, 88, 450, 225}));
  // The plot box in entry 15, the outer frame one dot out in entry 14.
  EXPECT_EQ(Count(95, 88, 545, 88, 15), 451);
  EXPECT_EQ(Count(95, 88, 95, 313, 15), 226);
  EXPECT_EQ(Count(545, 88, 545, 313, 15), 226);
  EXPECT_EQ(Count(95, 313, 545, 313, 15), 451);
  // One dot out on each side makes the frame run from 94 to 546, both ends included, which is 453
  // dots.
  EXPECT_EQ(Count(94, 87, 546, 87, 14), 453);
  EXPECT_EQ(Count(94, 314, 546, 314, 14), 453);
  // Ticks at the inner points: X 25 and 50 (112.5 rounds to 112, 225), Y 20 (90).
  for (int x : {95 + 112, 95 + 225}) {
    EXPECT_EQ(Count(x, 85, x, 86, 14), 2) << x;
    EXPECT_EQ(Count(x, 315, x, 316, 14), 2) << x;
  }
  EXPECT_EQ(Count(92, 88 + 90, 93, 88 + 90, 14), 2);
  EXPECT_EQ(Count(547, 88 + 90, 548, 88 + 90, 14), 2);
  // Frame, box and the eight ticks, nothing else.
  // Each tick's first dot lies on the outer frame.
  const int ticks = 6 * 2;
  // A closed rectangle w by h dots from corner to corner has 2 * (w + h) dots. Two inner X points
  // give four ticks and one inner Y point gives two, so the sum is 1350 + 1358 + 12 = 2720.
  EXPECT_EQ(Painted(0, 0, 639, 399), 2 * (450 + 225) + 2 * (452 + 227) + ticks);
}

// One frame mode with the palette entries expected for its two rectangles.
struct FrameCase {
  const char* name;
  int mode;
  int outer;  // -1: none
  int box;
};

// Joins the map fixture with a parameter, so each mode runs as a test of its own with its own
// SetUp.
class PlotFrameModes : public MapTest, public ::testing::WithParamInterface<FrameCase> {};

// Must stay in the namespace of FrameCase, where gtest finds it by argument-dependent lookup.
// Without it gtest would print the raw bytes of the struct, pointer included.
void PrintTo(const FrameCase& c, std::ostream* os) {
  *os << c.name;
}

// A 2 by 2 grid has no inner points and so no ticks.
TEST_P(PlotFrameModes, TwoByTwoGridHasFrameAndBoxOnly) {
  const FrameCase& c = GetParam();
  // 40 by 20 units at scale 5 are 200 by 100 dots, which puts the corner at 320 - 100 = 220 and
  // 200 - 50 = 150.
  SetGrid({0, 40}, {0, 20}, {{1, 2}, {3, 4}});
  conditionRecord.mapScale = 5;
  int x0 = 0, y0 = 0, w = 0, h = 0;
  PlotFrame(c.mode, x0, y0, w, h);
  EXPECT_EQ((PlotArea{x0, y0, w, h}), (PlotArea{220, 150, 200, 100}));
  EXPECT_EQ(Count(220, 150, 420, 150, c.box), 201);
  EXPECT_EQ(Count(220, 150, 220, 250, c.box), 101);
  const int box = 2 * (200 + 100);
  // The outer rectangle is one dot larger on each side, 202 by 102, and so has 608 dots against
  // the box's 600. A mode without it adds none.
  const int outer = c.outer < 0 ? 0 : 2 * (202 + 102);
  if (c.outer >= 0) {
    EXPECT_EQ(Count(219, 149, 421, 149, c.outer), 203);
  }
  // The total over the whole screen is what rules out ticks: the line counts above would still
  // pass if some were drawn.
  EXPECT_EQ(Painted(0, 0, 639, 399), box + outer);
}

// The lambda makes the case name the last part of the test name, so names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Modes, PlotFrameModes,
                         ::testing::Values(FrameCase{"StereogramBoxOnly", kPlotBoxOnly, -1, 15},
                                           FrameCase{"PlainContour", kPlainContourFrame, 14, 9},
                                           FrameCase{"ColourMap", kColourMapFrame, 14, 15}),
                         [](const auto& info) { return info.param.name; });

TEST_F(PlotFrameTest, ReliefBevelAroundATiledPlot) {
  // The flag is -1 for monochrome and 0 for colour, as the record holds it.
  for (int mono : {0, -1}) {
    SCOPED_TRACE(mono ? "monochrome" : "colour");
    // gtest calls SetUp once for a test, but both passes here draw on the same screen, so each
    // pass calls it by hand before it sets its own values.
    SetUp();
    // The uneven X points put the one inner point at 10 * 5 = 50 dots, so its ticks stand at x =
    // 270.
    SetGrid({0, 10, 40}, {0, 20}, {{1, 2, 3}, {3, 4, 5}});
    conditionRecord.mapScale = 5;
    conditionRecord.monochrome = static_cast<int16_t>(mono);
    int x0 = 0, y0 = 0, w = 0, h = 0;
    PlotFrame(kReliefFrame, x0, y0, w, h);
    ASSERT_EQ((PlotArea{x0, y0, w, h}), (PlotArea{220, 150, 200, 100}));
    // Entries 1 and 2 get the same colour in either mode, so the checkerboard tested below exists
    // in the entry numbers but looks plain on the screen.
    EXPECT_EQ(pc98::Palette(1), mono ? 0x0F0 : 0x727);
    EXPECT_EQ(pc98::Palette(2), mono ? 0x0F0 : 0x727);
    EXPECT_EQ(pc98::Palette(6), mono ? 0x00F : 0xA4A);
    EXPECT_EQ(pc98::Palette(15), mono ? 0xF0F : 0x303);
    // The interior is the checkerboard of entries 1 and 2.
    for (int y = 151; y < 250; ++y) {
      for (int x = 221; x < 420; ++x) {
        ASSERT_EQ(Dot(x, y), (x + y) % 2 == 0 ? 1 : 2) << x << "," << y;
      }
    }
    // Three dots of bevel: light on top and left, dark on bottom and right.
    for (int i = 0; i <= 2; ++i) {
      // The light top and left lines stop one dot short, since the top right and bottom left
      // corners belong to the dark sides. For i = 1 the top runs from 219 to 420, 202 dots, and
      // the dark right side takes 421.
      EXPECT_EQ(Count(220 - i, 150 - i, 420 + i - 1, 150 - i, 6), 201 + 2 * i - 1) << i;
      EXPECT_EQ(Count(220 - i, 150 - i, 220 - i, 250 + i - 1, 6), 101 + 2 * i - 1) << i;
      EXPECT_EQ(Count(220 - i, 250 + i, 420 + i, 250 + i, 15), 201 + 2 * i) << i;
      EXPECT_EQ(Count(420 + i, 150 - i, 420 + i, 250 + i, 15), 101 + 2 * i) << i;
    }
    // Only the outer dot of each tick shows past the bevel.
    EXPECT_EQ(Dot(270, 147), 14);
    EXPECT_EQ(Dot(270, 253), 14);
  }
}

// ---- Edge labels

struct EdgeCase {
  const char* name;
  std::vector<float> xs;
  std::vector<float> ys;
  // One row for each Y. The first row is the plot's top edge and the last its bottom edge; the
  // first and last columns are the left and right edges.
  std::vector<std::vector<float>> values;
  // Compared element by element, so the order counts: labels of the top edge come before those of
  // the bottom edge, and these before the right edge's.
  std::vector<PlacedLabel> labels;
};

void PrintTo(const EdgeCase& c, std::ostream* os) {
  *os << c.name;
}

class EdgeLabels : public MapTest, public ::testing::WithParamInterface<EdgeCase> {};

// Start 5, interval 10, scale 4.
TEST_P(EdgeLabels, PlacesLevelsWhereTheyCrossTheBorder) {
  const EdgeCase& c = GetParam();
  SetGrid(c.xs, c.ys, c.values);
  conditionRecord.mapScale = 4;
  conditionRecord.mapStartValue = 5;
  conditionRecord.mapInterval = 10;
  const PlotArea p = CalcPlotArea();
  // Placing is tested apart from drawing. In the crowded case level 5 crosses the top edge 5 dots
  // in, at x = 305; its 8-dot label is centred there and starts at 301, 12 lines above the plot.
  EXPECT_EQ(PlaceEdgeLabels(p.x0, p.y0, p.w, p.h), c.labels);

  // Drawing has to arrive at the same places from the same record and area, so the expected labels
  // are now read back from the screen.
  DrawEdgeLabels(p.x0, p.y0, p.w, p.h);
  for (const PlacedLabel& l : c.labels) {
    EXPECT_EQ(ReadGlyphs(l.x, l.y, static_cast<int>(l.text.size()), kGlyphSet8x8), l.text);
  }
  int glyphDots = 0;
  for (const PlacedLabel& l : c.labels) {
    // A label's cell is 8 dots wide for each character and 8 lines high. The end coordinates are
    // inclusive, hence the - 1 and the + 7.
    glyphDots += Count(l.x, l.y, l.x + 8 * static_cast<int>(l.text.size()) - 1, l.y + 7, 11);
  }
  // Equal counts mean that no label beyond the expected ones was drawn, such as a crossing that
  // should have been dropped for lack of room.
  EXPECT_EQ(Count(0, 0, 639, 399, 11), glyphDots) << "dots outside the labels";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EdgeLabels,
    ::testing::Values(
        // Plot (280, 180) 80 by 40; the equal left and right edges get nothing.
        EdgeCase{"AscendingTopAndBottom",
                 {0, 10, 20},
                 {0, 10},
                 {{0, 10, 20}, {0, 10, 20}},
                 {{"5", 295, 168}, {"15", 331, 168}, {"5", 295, 224}, {"15", 331, 224}}},
        EdgeCase{"DescendingRunsFromTheFirstPoint",
                 {0, 10, 20},
                 {0, 10},
                 {{20, 10, 0}, {20, 10, 0}},
                 {{"15", 293, 168}, {"5", 337, 168}, {"15", 293, 224}, {"5", 337, 224}}},
        // Plot (300, 180) 40 by 40: 15 falls within 5's label and 4 dots, 35 within 25's; on the
        // right edge 25 lies less than 12 dots below 35, and 5 below 15.
        EdgeCase{"CrowdedCrossingsKeepTheFirst",
                 {0, 10},
                 {0, 10},
                 {{0, 40}, {0, 0}},
                 {{"5", 301, 168}, {"25", 317, 168}, {"35", 344, 181}, {"15", 344, 201}}},
        EdgeCase{"LeftEdgeLabelsEndBesideThePlot",
                 {0, 10},
                 {0, 10, 20},
                 {{0, 0}, {40, 0}, {0, 0}},
                 {{"5", 288, 161}, {"25", 280, 181}, {"35", 280, 201}, {"15", 280, 221}}},
        // The top and left edges lie below the start entirely.
        EdgeCase{"EdgesBelowTheStartHaveNone",
                 {0, 10},
                 {0, 10},
                 {{1, 2}, {3, 30}},
                 {{"5", 299, 224},
                  {"25", 324, 224},
                  {"5", 344, 180},
                  {"15", 344, 194},
                  {"25", 344, 208}}}),
    [](const auto& info) { return info.param.name; });

// ---- Corner labels

struct CornerCase {
  const char* name;
  // Selects the distance from the plot. The contour map's labels stand 12 lines further out than
  // the colour map's, 56 against 68 at the top, which leaves room for the edge labels.
  int mode;
  std::vector<float> xs;
  std::vector<float> ys;
  float scale;
  // The label at the left side, above the plot when Y ascends and below it when Y descends.
  PlacedLabel first;
  PlacedLabel second;
};

void PrintTo(const CornerCase& c, std::ostream* os) {
  *os << c.name;
}

class CornerLabelsTest : public MapTest, public ::testing::WithParamInterface<CornerCase> {};

TEST_P(CornerLabelsTest, NameTheCornersTheyStandAt) {
  const CornerCase& c = GetParam();
  SetGrid(c.xs, c.ys, {{1, 2}, {3, 4}});
  conditionRecord.mapScale = c.scale;
  const PlotArea p = CalcPlotArea();
  // A label is centred on its corner as far as the screen allows: "(100,50)" is 64 dots wide, so
  // at the right side 545 it starts at 513. With a recentred legend it starts 24 dots further
  // left, at 489.
  const CornerLabels labels = PlaceCornerLabels(c.mode, p.x0, p.y0, p.w, p.h);
  EXPECT_EQ(labels.first, c.first);
  EXPECT_EQ(labels.second, c.second);

  DrawCornerLabels(c.mode, p.x0, p.y0, p.w, p.h);
  for (const PlacedLabel& l : {c.first, c.second}) {
    // Corner labels use the taller font, so reading them with the 8x8 set used for edge labels
    // would not match.
    EXPECT_EQ(ReadGlyphs(l.x, l.y, static_cast<int>(l.text.size()), kGlyphSet8x14), l.text);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CornerLabelsTest,
    ::testing::Values(
        // Plot (95, 88) 450 by 225.
        CornerCase{"ContourMapClearOfEdgeLabels",
                   kContourCorners,
                   {0, 100},
                   {0, 50},
                   4.5f,
                   {"(0,0)", 75, 56},
                   {"(100,50)", 513, 329}},
        CornerCase{"ColourMap",
                   kColourMapCorners,
                   {0, 100},
                   {0, 50},
                   4.5f,
                   {"(0,0)", 75, 68},
                   {"(100,50)", 513, 317}},
        // Descending Y: the first label holds X1 and Yn at the bottom left.
        CornerCase{"DescendingYBottomLeftAndTopRight",
                   kColourMapCorners,
                   {-5, 2.5f},
                   {30, 0},
                   10,
                   {"(-5,0)", 258, 354},
                   {"(2.5,30)", 325, 30}},
        // Plot (20, 150) 600 wide: the left label is raised to 9, the right one ends by 631.
        CornerCase{"ClampedToTheScreen",
                   kColourMapCorners,
                   {0, 100},
                   {0, 16.5f},
                   6,
                   {"(0,0)", 9, 130},
                   {"(100,16.5)", 551, 253}},
        CornerCase{"BesideARecentredLegend",
                   kRecentredLegendCorners,
                   {0, 100},
                   {0, 50},
                   4.5f,
                   {"(0,0)", 75, 68},
                   {"(100,50)", 489, 317}}),
    [](const auto& info) { return info.param.name; });

// ---- The contour map

struct ContourCase {
  const char* name;
  // "N" is the style without relief; the checks below treat other values as relief.
  const char* style;
  int mono;
};

void PrintTo(const ContourCase& c, std::ostream* os) {
  *os << c.name;
}

class ContourMap : public MapTest, public ::testing::WithParamInterface<ContourCase> {};

TEST_P(ContourMap, PaletteFrameAndPrintFrame) {
  const ContourCase& c = GetParam();
  SetGrid({0, 10, 20, 30, 40}, {0, 10, 20, 30},
          {{0, 10, 20, 10, 0}, {10, 30, 40, 30, 10}, {10, 30, 60, 30, 10}, {0, 10, 20, 10, 5}});
  ConditionRecord& r = conditionRecord;
  r.contourStyle = c.style;
  r.monochrome = static_cast<int16_t>(c.mono);
  // A marker colour in each entry beforehand shows afterwards which entries the drawing left
  // alone; the plain style is checked for this at entry 1.
  for (int e = 0; e < 16; ++e) pc98::SetPalette(e, 0x123);
  DrawContourMap();

  // First-use defaults: scale 454 / 40 = 11.35 or 292 / 30 = 9.73, two digits.
  EXPECT_FLOAT_EQ(r.mapScale, 9.7f);
  EXPECT_FLOAT_EQ(r.mapInterval, 5);
  EXPECT_FLOAT_EQ(r.mapStartValue, 0);
  EXPECT_EQ(r.mapDivisionCount, 17);
  const PlotArea p = CalcPlotArea();
  // 40 * 9.7 = 388 and 30 * 9.7 = 291; the left side is 320 - 194 = 126.
  EXPECT_EQ(p, (PlotArea{126, 54, 388, 291}));  // 54.5 rounds to 54
  // The print frame leaves 85 dots free at the left and right of the plot and 32 above and below,
  // which makes room for the labels.
  EXPECT_FLOAT_EQ(r.printFrameX, 126 - 85);
  EXPECT_FLOAT_EQ(r.printFrameY, 54 - 32);
  EXPECT_FLOAT_EQ(r.printFrameWidth, 388 + 170);
  EXPECT_FLOAT_EQ(r.printFrameHeight, 291 + 64);

  EXPECT_EQ(pc98::Palette(9), 0xFFF);
  EXPECT_EQ(pc98::Palette(10), 0xF0F);
  EXPECT_EQ(pc98::Palette(11), 0xF00);
  EXPECT_EQ(pc98::Palette(14), 0xFFF);
  // The style is a const char*, so it is made a std::string first; comparing the pointers would
  // not compare the text.
  const bool relief = std::string(c.style) != "N";
  if (relief) {
    const bool mono = c.mono != 0;
    // Entries 4 and 8 are the two shades of the relief, and monochrome swaps which of them is
    // white and which is black.
    EXPECT_EQ(pc98::Palette(4), mono ? 0x000 : 0xFFF);
    EXPECT_EQ(pc98::Palette(8), mono ? 0xFFF : 0x000);
    EXPECT_EQ(pc98::Palette(1), mono ? 0x0F0 : 0x727);
    EXPECT_EQ(pc98::Palette(6), mono ? 0x00F : 0xA4A);
    EXPECT_EQ(pc98::Palette(15), mono ? 0xF0F : 0x303);
    EXPECT_GT(Count(p.x0 + 1, p.y0 + 1, p.x0 + p.w - 1, p.y0 + p.h - 1, 4), 0);
    EXPECT_GT(Count(p.x0 + 1, p.y0 + 1, p.x0 + p.w - 1, p.y0 + p.h - 1, 8), 0);
  } else {
    EXPECT_EQ(pc98::Palette(1), 0x123);
    // The plain style draws the plot box in entry 9, and the contour lines within it are looked
    // for in the same entry.
    EXPECT_EQ(Count(p.x0, p.y0, p.x0 + p.w, p.y0, 9), p.w + 1);
    EXPECT_GT(Count(p.x0 + 1, p.y0 + 1, p.x0 + p.w - 1, p.y0 + p.h - 1, 9), 0);
  }

  // Nothing outside printFrame.
  const int fx1 = static_cast<int>(r.printFrameX);
  const int fy1 = static_cast<int>(r.printFrameY);
  const int fx2 = fx1 + static_cast<int>(r.printFrameWidth);
  const int fy2 = fy1 + static_cast<int>(r.printFrameHeight);
  // Both counts are equal only if no dot lies outside the frame, however many the contours need.
  EXPECT_EQ(Painted(0, 0, 639, 399), Painted(fx1, fy1, fx2, fy2));
  // The corner labels in the 8x14 font.
  EXPECT_EQ(ReadGlyphs(126 - 20, 54 - 32, 5, kGlyphSet8x14), "(0,0)");
  EXPECT_EQ(ReadGlyphs(126 + 388 - 28, 54 + 291 + 16, 7, kGlyphSet8x14), "(40,30)");
}

INSTANTIATE_TEST_SUITE_P(Styles, ContourMap,
                         ::testing::Values(ContourCase{"Normal", "N", 0},
                                           ContourCase{"ReliefThin", "D", 0},
                                           ContourCase{"ReliefThick", "F", 0},
                                           ContourCase{"ReliefThinMonochrome", "D", -1}),
                         [](const auto& info) { return info.param.name; });

}  // namespace

}  // namespace zemo
