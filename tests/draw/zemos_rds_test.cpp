// The random-dot stereogram: its geometry, the depth map on page 1, the dots walked along their
// rows by the depth under them, the keys, the counter and the conditions it hands back.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "draw/zemos.h"
#include "main/zemoc2.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/host/headless.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/random.h"
#include "platform/text.h"
#include "tests/draw/map_fixture.h"

namespace zemo {

void PrintTo(const StereogramGeometry& g, std::ostream* os) {
  *os << "rep " << g.rep << " period " << g.period << " total " << g.total << " shift " << g.shift
      << " left " << g.left << " right " << g.right << " dir " << g.dir << " gain " << g.gain
      << " mid " << g.mid;
}

namespace {

struct GeometryCase {
  const char* name;
  int x0;
  int w;
  int levels;
  int method;
  StereogramGeometry expected;
};

TEST(StereogramGeometry, RepeatsPeriodAndDepthSteps) {
  const GeometryCase cases[] = {
      // The picture starts 39 dots left of the plot.
      {"plot 454 wide, 15 levels, parallel", 93, 454, 15, 0, {6, 76, 532, 39, 54, 623, -1, 1, 8}},
      // 40 / 80 rounds to 0: one repeat; 15 / 2 = 7.5 rounds to 8, 2 / 2 to 1.
      {"plot 40 wide, 2 levels, cross", 300, 40, 2, 1, {1, 40, 80, 20, 280, 380, 1, 8, 1}},
      // 1.5 repeats round up to 2; 15 / 4 = 3.75 gives 4.
      {"plot 120 wide, 4 levels", 260, 120, 4, 0, {2, 60, 180, 30, 230, 440, -1, 4, 2}},
      // 2.5 repeats round to the even 2; 15 / 6 = 2.5 to 2; 6 / 2 = 3.
      {"plot 200 wide, 6 levels", 220, 200, 6, 1, {2, 100, 300, 50, 170, 520, 1, 2, 3}},
      // An odd width: a shift of 38.5 rounds to the even 38, 227.5 + 320 + 76 to the even 624.
      {"plot 455 wide", 92, 455, 15, 0, {6, 76, 532, 38, 54, 624, -1, 1, 8}},
  };
  for (const GeometryCase& c : cases) {
    EXPECT_EQ(CalcStereogramGeometry(c.x0, c.w, c.levels, c.method), c.expected) << c.name;
  }
}

TEST(StereogramGeometry, LevelsOutsideTheDialogsRangeAreHeldToIt) {
  EXPECT_EQ(DepthLevelCount(0), 2);
  EXPECT_EQ(DepthLevelCount(-3), 2);
  EXPECT_EQ(DepthLevelCount(2), 2);
  EXPECT_EQ(DepthLevelCount(15), 15);
  EXPECT_EQ(DepthLevelCount(16), 15);
}

// The four dot shapes as the screen shows them, rows joined by "/".
const std::set<std::string> kDotShapes = {"EEE/EEE/EEE", "AAA/AA./.AA", "D.D/DDD/.D.",
                                          "CCC/CC./C.."};

// The dot shapes pasted along one row of the picture: the row of their top dots and the left
// columns of the pastes.
struct PastedRow {
  int y = -1;
  std::vector<int> xs;
  std::vector<std::string> shapes;
};

class StereogramTest : public MapTest {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    colourTable = harness::kNormalColours;
    pc98::ClearScreen();
    pc98::FlushKeys();
    ConditionRecord& r = conditionRecord;
    r.dataName = "HILL    .ZE2";
    r.rdsMethod = 0;
    r.rdsLevels = 15;
    r.rdsDotCount = 1;
  }

  // A plot 454 by 292 at (93, 54): a 2 by 2 grid at one dot per unit.
  static void WorkedExamplePlot() {
    SetGrid({0, 454}, {0, 292}, {{1, 2}, {3, 4}});
    conditionRecord.mapScale = 1;
  }

  // A hill of nx by ny points at 10 units a step, highest in the middle.
  static void Hill(int nx, int ny) {
    harness::SetProgramGrid(Steps(nx, 10), Steps(ny, 10), [nx, ny](int i, int j) {
      const float dx = static_cast<float>(i) - (nx + 1) / 2.0f;
      const float dy = static_cast<float>(j) - (ny + 1) / 2.0f;
      return 100.0f - 4.0f * (dx * dx + dy * dy);
    });
  }

  static std::string Shape(int x, int y) {
    const std::vector<std::string> rows = Picture(x, y, 3, 3);
    return rows[0] + "/" + rows[1] + "/" + rows[2];
  }

  // The pastes of a single dot inside the frame columns x1..x2, rows y1..y2: the top row that
  // holds any dot, and the starts of the runs on the row below it (every shape's middle row
  // starts at its left column).
  static PastedRow FindPastes(int x1, int x2, int y1, int y2) {
    PastedRow row;
    for (int y = y1; y <= y2 && row.y < 0; ++y) {
      if (Painted(x1, y, x2, y) > 0) row.y = y;
    }
    if (row.y < 0) return row;
    for (int x = x1; x <= x2; ++x) {
      if (Dot(x, row.y + 1) != 0 && (x == x1 || Dot(x - 1, row.y + 1) == 0)) {
        row.xs.push_back(x);
        row.shapes.push_back(Shape(x, row.y));
      }
    }
    return row;
  }

  // The bytes of text row 25 from column 49, four columns: the counter.
  static std::string Counter() { return harness::TextRow(pc98::machine(), 25).substr(48, 4); }

  static std::vector<uint8_t> Page(int page) { return harness::PageDots(pc98::machine(), page); }
};

// The region inside the frame of the worked example's picture (left 54, total 532).
constexpr int kInsideLeft = 54;
constexpr int kInsideRight = 589;
constexpr int kInsideTop = 55;
constexpr int kInsideBottom = 348;

struct DepthCase {
  const char* name;
  int method;
  int depthLeft;   // depth index left of column 350
  int depthRight;  // depth index from column 350 on
};

class StereogramDepth : public StereogramTest, public ::testing::WithParamInterface<DepthCase> {};

void PrintTo(const DepthCase& c, std::ostream* os) {
  *os << c.name;
}

// Each repeat moves by period + dir * (p - mid) * gain, p the depth that page 1 holds under the
// place the walk stands on, which lies shift dots right of the shape it pastes there.
TEST_P(StereogramDepth, EachRepeatStepsByTheDepthUnderIt) {
  const DepthCase& c = GetParam();
  WorkedExamplePlot();
  conditionRecord.rdsMethod = static_cast<int16_t>(c.method);
  const StereogramGeometry g = CalcStereogramGeometry(93, 454, 15, c.method);
  std::set<std::string> shapesSeen;
  bool sawStepFromTheRightPart = false;
  for (int seed = 1; seed <= 24; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    pc98::SetActivePage(0);
    pc98::BoxFill(0, 0, 349, 399, c.depthLeft);
    pc98::BoxFill(350, 0, 639, 399, c.depthRight);
    pc98::Randomize(seed);
    DrawStereogramDots(93, 54, 454, 292);

    const PastedRow row = FindPastes(kInsideLeft, kInsideRight, kInsideTop, kInsideBottom);
    ASSERT_GE(row.y, 55);
    ASSERT_LE(row.y, 345);
    ASSERT_FALSE(row.xs.empty());
    const int first = row.xs.front() + g.shift;
    EXPECT_GE(first, 93) << "the first place lies within a period and 15 dots of the plot's edge";
    EXPECT_LT(first, 93 + g.period + 15);
    for (size_t i = 0; i < row.xs.size(); ++i) {
      EXPECT_EQ(row.shapes[i], row.shapes[0]) << "one shape along the row";
      const int at = row.xs[i] + g.shift;
      const int depth = at < 350 ? c.depthLeft : c.depthRight;
      const int step = g.period + g.dir * (depth - g.mid) * g.gain;
      if (i + 1 < row.xs.size()) {
        EXPECT_EQ(row.xs[i + 1] - row.xs[i], step) << "repeat " << i << " at " << at;
        sawStepFromTheRightPart |= at >= 350 && row.xs[i] < 350;
      } else {
        EXPECT_LE(at, g.right) << "the last repeat";
        EXPECT_GT(at + step, g.right) << "the row goes on while it has room";
      }
    }
    EXPECT_TRUE(kDotShapes.count(row.shapes[0])) << row.shapes[0];
    shapesSeen.insert(row.shapes[0]);
    EXPECT_EQ(Page(1)[200 * 640 + 200], c.depthLeft) << "page 1 keeps the depth map";
  }
  EXPECT_EQ(shapesSeen, kDotShapes) << "all four shapes drawn over the seeds";
  EXPECT_TRUE(sawStepFromTheRightPart) << "the depth is read where the walk stands, not where it "
                                          "pastes";
}

INSTANTIATE_TEST_SUITE_P(Depths, StereogramDepth,
                         ::testing::Values(DepthCase{"parallel, high left, low right", 0, 15, 1},
                                           DepthCase{"parallel, low left, high right", 0, 1, 15},
                                           DepthCase{"cross, high left, low right", 1, 15, 1},
                                           DepthCase{"cross, middle left, outside right", 1, 8, 0}),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           for (char& ch : name) {
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return name;
                         });

// The generator seeded from the time of day gives the hue first, then per dot the shape, x
// and y.
TEST_F(StereogramTest, RandomValuesComeInTheirOrder) {
  WorkedExamplePlot();
  conditionRecord.rdsLevels = 8;
  DrawRds();

  pc98::Randomize(pc98::SecondsSinceMidnight());
  const int r = static_cast<int>(std::floor(pc98::Rnd() * 7 + 1));
  const int hue = (r & 4) * 64 + (r & 2) * 8 + (r & 1);
  const int m = static_cast<int>(std::floor(pc98::Rnd() * 4));
  const int x = static_cast<int>(std::floor(93.0f + 91.0f * pc98::Rnd()));
  const int y = static_cast<int>(std::floor(55.0f + 291.0f * pc98::Rnd()));

  // The ramp reaches full brightness at entry 8 and stays there (entries 10 and 12 to 14 belong
  // to the dots since).
  for (int i : {1, 2, 7, 8, 9, 11, 15}) {
    EXPECT_EQ(pc98::Palette(i), std::min(i + 7, 15) * hue) << "entry " << i;
  }
  const char* shapes[] = {"EEE/EEE/EEE", "AAA/AA./.AA", "D.D/DDD/.D.", "CCC/CC./C.."};
  EXPECT_EQ(Shape(x - 39, y), shapes[m]) << "the first paste";
  const PastedRow row = FindPastes(kInsideLeft, kInsideRight, kInsideTop, kInsideBottom);
  EXPECT_EQ(row.y, y);
  ASSERT_FALSE(row.xs.empty());
  EXPECT_EQ(row.xs.front(), x - 39);
}

TEST_F(StereogramTest, MonochromeDepthPaletteAndThePicturesEntries) {
  WorkedExamplePlot();
  conditionRecord.monochrome = -1;
  DrawRds();
  const int expected[16] = {-1,    0xFFF, 0x7D0, 0xFFF, 0x7D0, 0xFFF, 0x7D0, 0xFFF,
                            0x7D0, 0xFFF, 0xF00, 0xFFF, 0x0FF, 0xFF0, 0xFFF, 0xFFF};
  for (int i = 1; i < 16; ++i) EXPECT_EQ(pc98::Palette(i), expected[i]) << "entry " << i;
}

TEST_F(StereogramTest, SamePictureUnderTheSameClockAnotherAfterASecond) {
  Hill(10, 10);
  conditionRecord.rdsDotCount = 300;
  const ConditionRecord start = conditionRecord;
  DrawRds();
  const std::vector<uint8_t> first = Page(0);
  const int firstHue = pc98::Palette(1);

  // The main program hands the map program a cleared screen.
  conditionRecord = start;
  pc98::ClearGraphics();
  DrawRds();
  EXPECT_TRUE(Page(0) == first) << "the same clock, the same dots";
  EXPECT_EQ(pc98::Palette(1), firstHue);

  conditionRecord = start;
  pc98::ClearGraphics();
  pc98::PassMs(1000);
  DrawRds();
  EXPECT_FALSE(Page(0) == first) << "another second, other dots";
}

// The depth map of a hill in 8 levels: bands 1 (lowest) to 8 (the top), no boundary lines left
// in entry 15 inside the plot, nothing unpainted.
TEST_F(StereogramTest, DepthMapOfAHillIsOnPageOne) {
  Hill(10, 10);
  conditionRecord.mapScale = 3;  // plot 270 by 270 at (185, 65)
  conditionRecord.rdsLevels = 8;
  DrawRds();
  int counts[16] = {};
  for (int y = 66; y < 335; ++y) {
    for (int x = 186; x < 455; ++x) ++counts[Dot(x, y, 1)];
  }
  EXPECT_EQ(counts[0], 0) << "every dot of the plot filled";
  for (int i = 9; i < 16; ++i) EXPECT_EQ(counts[i], 0) << "entry " << i;
  for (int i = 1; i <= 8; ++i) EXPECT_GT(counts[i], 0) << "band " << i;
  EXPECT_EQ(Dot(186, 66, 1), 1) << "a low corner";
  EXPECT_GE(Dot(320, 200, 1), 7) << "the top";
  EXPECT_EQ(Dot(185, 200, 1), 15) << "the plot box";
  EXPECT_EQ(Dot(100, 200, 1), 0) << "outside the plot";
}

// A flat grid has no interval: the depth map is one band, and the dots a plain random field.
TEST_F(StereogramTest, FlatGridDrawsAPlainField) {
  SetGrid(Steps(5, 10), Steps(5, 10), std::vector<std::vector<float>>(5, std::vector<float>(5, 7)));
  conditionRecord.mapScale = 6;  // plot 240 by 240 at (200, 80)
  conditionRecord.rdsDotCount = 1;
  conditionRecord.mapDivisionCount = 5;
  conditionRecord.mapInterval = 2;
  conditionRecord.mapStartValue = 3;
  DrawRds();
  int band = 0;
  for (int y = 81; y < 320; ++y) {
    for (int x = 201; x < 440; ++x) band += Dot(x, y, 1) == 1;
  }
  EXPECT_EQ(band, 239 * 239) << "one band, in entry 1";
  EXPECT_EQ(Counter(), "   0");
  EXPECT_EQ(conditionRecord.mapDivisionCount, 5);
  EXPECT_FLOAT_EQ(conditionRecord.mapInterval, 2);
  EXPECT_FLOAT_EQ(conditionRecord.mapStartValue, 3);

  // Inside the plot every repeat is a period and 7 dots on: one depth everywhere.
  const StereogramGeometry g = CalcStereogramGeometry(200, 240, 15, 0);
  ASSERT_EQ(g.period, 80);
  const PastedRow row = FindPastes(g.left, g.left + g.total + 3, 81, 322);
  ASSERT_GE(row.xs.size(), 2u);
  for (size_t i = 0; i + 1 < row.xs.size(); ++i) {
    if (row.xs[i] + g.shift > 200 && row.xs[i] + g.shift < 440) {
      EXPECT_EQ(row.xs[i + 1] - row.xs[i], 87) << i;
    }
  }
}

// With 2 levels and parallel viewing a step over the plot box is 40 - 14 * 8: the walk would
// turn back. A step that does not move right ends the row.
TEST_F(StereogramTest, RowsEndOnANarrowPlotWithTwoLevels) {
  SetGrid({0, 40}, {0, 40}, {{1, 5}, {3, 9}});
  conditionRecord.mapScale = 1;  // plot 40 by 40 at (300, 180)
  conditionRecord.rdsLevels = 2;
  conditionRecord.rdsDotCount = 500;
  DrawRds();
  EXPECT_EQ(Counter(), "   0") << "every dot drawn";

  // Over a depth of 15 everywhere each dot is pasted once.
  conditionRecord.rdsDotCount = 1;
  pc98::SetActivePage(0);
  pc98::BoxFill(0, 0, 639, 399, 15);
  pc98::Randomize(5);
  DrawStereogramDots(300, 180, 40, 40);
  const PastedRow row = FindPastes(280, 363, 181, 222);
  EXPECT_EQ(row.xs.size(), 1u);
}

// An ESC typed while the depth map was drawn is dropped with the other waiting keys.
TEST_F(StereogramTest, KeysWaitingBeforeTheDotsAreDropped) {
  Hill(10, 10);
  conditionRecord.rdsDotCount = 40;
  pc98::QueueKey(std::string(1, pc98::kEsc));
  pc98::QueueKey("a");
  DrawRds();
  EXPECT_EQ(Counter(), "   0") << "the dots ran to the last";
  EXPECT_EQ(pc98::CheckKey(), "");
}

TEST_F(StereogramTest, StatusCounterFrameGuidesAndSymbol) {
  WorkedExamplePlot();
  conditionRecord.rdsDotCount = 1;
  DrawRds();
  const std::string row25 = harness::TextRow(pc98::machine(), 25);
  // The status centred from column 24; the counter stands over its trailing blanks.
  EXPECT_EQ(row25.substr(23, 24), "---  描画中([ESC]で中止)") << row25;
  EXPECT_EQ(Counter(), "   0") << "the dots still to come after the first of one";
  EXPECT_EQ(row25.substr(52, 4), " ---");
  EXPECT_EQ(pc98::machine().text[24][48].attr, colourTable[3]);
  EXPECT_EQ(pc98::machine().text[24][23].attr, colourTable[3] + pc98::kBlink);

  // Frame (53, 54) to (590, 349) in entry 14.
  EXPECT_EQ(Count(53, 54, 590, 54, 14), 538);
  EXPECT_EQ(Count(53, 349, 590, 349, 14), 538);
  EXPECT_EQ(Count(53, 54, 53, 349, 14), 296);
  EXPECT_EQ(Count(590, 54, 590, 349, 14), 296);
  // The guide discs one period apart, radius 2 (21 dots each).
  EXPECT_EQ(Count(280, 46, 284, 50, 14), 21);
  EXPECT_EQ(Count(356, 46, 360, 50, 14), 21);
  EXPECT_EQ(Dot(282, 48), 14);
  EXPECT_EQ(Dot(358, 48), 14);
  // Two bars for parallel viewing, from b + 7 (b = 346) down, and the base line.
  const std::vector<std::string> bars = {".E.....E.", "EE.....EE", "EE.....EE", "EE.....EE",
                                         "EE.....EE", "EE.....EE", "EE.....EE", "EE.....EE",
                                         "EE.....EE", ".........", "EEEEEEEEE"};
  EXPECT_EQ(Picture(316, 353, 9, 11), bars);

  SetUp();
  WorkedExamplePlot();
  conditionRecord.rdsMethod = 1;
  DrawRds();
  const std::vector<std::string> cross = {"E.......E", "EE.....EE", ".EE...EE.", "..EE.EE..",
                                          "...EEE...", "...EEE...", "..EE.EE..", ".EE...EE.",
                                          "EE.....EE", ".........", "EEEEEEEEE"};
  EXPECT_EQ(Picture(316, 353, 9, 11), cross);
}

struct ConditionsCase {
  const char* name;
  bool flat;
  int dotCount;  // 0: first use
};

class StereogramConditions : public StereogramTest,
                             public ::testing::WithParamInterface<ConditionsCase> {};

void PrintTo(const ConditionsCase& c, std::ostream* os) {
  *os << c.name;
}

// The map conditions are borrowed for the depth map and given back; mapScale keeps the first-use
// scale; printFrame covers the picture.
TEST_P(StereogramConditions, MapConditionsBackAndPrintFrameSet) {
  const ConditionsCase& c = GetParam();
  if (c.flat) {
    SetGrid(Steps(10, 10), Steps(10, 10),
            std::vector<std::vector<float>>(10, std::vector<float>(10, 4)));
  } else {
    Hill(10, 10);
  }
  ConditionRecord& r = conditionRecord;
  r.mapScale = 0;
  r.mapDivisionCount = 7;
  r.mapInterval = 3.5f;
  r.mapStartValue = 12.25f;
  r.rdsDotCount = static_cast<int16_t>(c.dotCount);
  r.rdsLevels = c.dotCount == 0 ? 4 : 6;
  r.rdsMethod = c.dotCount == 0 ? 1 : 0;

  ConditionRecord firstUse = r;
  conditionRecord = firstUse;
  float maxScale = 0;
  CalcMapMaxScale(maxScale);
  const float scale = conditionRecord.mapScale;
  conditionRecord = firstUse;

  DrawRds();
  EXPECT_EQ(r.mapDivisionCount, 7);
  EXPECT_FLOAT_EQ(r.mapInterval, 3.5f);
  EXPECT_FLOAT_EQ(r.mapStartValue, 12.25f);
  EXPECT_FLOAT_EQ(r.mapScale, scale);
  if (c.dotCount == 0) {
    EXPECT_EQ(r.rdsDotCount, 1000);
    EXPECT_EQ(r.rdsLevels, 15);
    EXPECT_EQ(r.rdsMethod, 0);
  } else {
    EXPECT_EQ(r.rdsDotCount, c.dotCount);
    EXPECT_EQ(r.rdsLevels, 6);
  }
  const PlotArea p = CalcPlotArea();
  const StereogramGeometry g = CalcStereogramGeometry(p.x0, p.w, r.rdsLevels, r.rdsMethod);
  EXPECT_FLOAT_EQ(r.printFrameX, static_cast<float>(g.left - 3));
  EXPECT_FLOAT_EQ(r.printFrameY, static_cast<float>(p.y0 - 20));
  EXPECT_FLOAT_EQ(r.printFrameWidth, static_cast<float>(g.total + 10));
  EXPECT_FLOAT_EQ(r.printFrameHeight, static_cast<float>(p.h + 40));
  EXPECT_EQ(Counter(), "   0");
}

INSTANTIATE_TEST_SUITE_P(Paths, StereogramConditions,
                         ::testing::Values(ConditionsCase{"hill", false, 200},
                                           ConditionsCase{"first use", false, 0},
                                           ConditionsCase{"flat grid", true, 200}),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           for (char& ch : name) {
                             if (ch == ' ') ch = '_';
                           }
                           return name;
                         });

}  // namespace

}  // namespace zemo
