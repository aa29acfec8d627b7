// The colour change over a colour map drawn by the map program's own routines, and over a banded
// solid surface: the panel, the palette after each way through it, what is stored, and the
// boundary lines redrawn where the map program draws them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "draw/zemos.h"
#include "main/zemoc.h"
#include "main/zemoc2_palette.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "tests/harness/harness.h"
#include "tests/main/zemoc_fixture.h"

namespace zemo {
namespace zemoi_test {
namespace {

std::vector<uint8_t> Page0() {
  return harness::PageDots(pc98::machine());
}

class ColourChangeTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // The coordinates' offsets from the first point, as the coordinate dialogs leave them.
    for (int i = 1; i <= conditionRecord.xPointCount; ++i) xCoord(1, i) = xCoord(0, i);
    for (int j = 1; j <= conditionRecord.yPointCount; ++j) yCoord(1, j) = yCoord(0, j);
    drawnConditions.reset();
    pc98::SelectGraphicsMode();
    for (int page : {1, 0}) {
      pc98::SetActivePage(page);
      pc98::ClearGraphics();
    }
  }
  void TearDown() override { drawnConditions.reset(); }

  // The colour map of the 5 by 4 grid as the map program draws it, on a cleared screen, and the
  // record as the main program holds it afterwards.
  static void DrawMap(const char* colours, const char* boundary) {
    ConditionRecord& r = conditionRecord;
    r.mapColours = colours;
    r.mapBoundaryColour = boundary;
    r.requestCode = 14;
    pc98::SetActivePage(0);
    pc98::ClearGraphics();
    DrawColourMap();
    r.screenContent = 4;
    r.requestCode = 24;
    r.unsavedChanges = 0;
    drawnConditions = r;
    ApplyScreenPalette();
  }

  static void Surface(const char* colours, const char* boundary) {
    ConditionRecord& r = conditionRecord;
    r.solidColours = colours;
    r.solidBoundaryColour = boundary;
    r.solidStyle = "S";
    r.screenContent = 5;
    r.requestCode = 25;
    r.unsavedChanges = 0;
    drawnConditions = r;
    ApplyScreenPalette();
  }
};

struct PathCase {
  const char* name;
  bool surface;
  const char* colours;
  const char* boundary;
  std::vector<std::string> keys;
  const char* storedColours;
  const char* storedBoundary;
  int unsaved;
  int cancelled;
  int beeps;
  std::vector<int> palette;  // entries 1 to n, then 15
};

void PrintTo(const PathCase& c, std::ostream* os) {
  *os << c.name;
}

class ColourChangePaths : public ColourChangeTest,
                          public ::testing::WithParamInterface<PathCase> {};

TEST_P(ColourChangePaths, PaletteAndRecordAfterwards) {
  const PathCase& c = GetParam();
  if (c.surface) {
    Surface(c.colours, c.boundary);
  } else {
    DrawMap(c.colours, c.boundary);
  }
  for (const std::string& key : c.keys) Keys({key});
  const uint32_t before = pc98::BeepCount();
  EditDrawingColours();
  EXPECT_EQ(pc98::BeepCount() - before, static_cast<uint32_t>(c.beeps));
  EXPECT_EQ(pc98::CheckKey(), "") << "every key was taken";

  const ConditionRecord& r = conditionRecord;
  EXPECT_EQ((c.surface ? r.solidColours : r.mapColours).Text(), c.storedColours);
  EXPECT_EQ((c.surface ? r.solidBoundaryColour : r.mapBoundaryColour).Text(), c.storedBoundary);
  EXPECT_EQ(r.unsavedChanges, c.unsaved);
  EXPECT_EQ(dialogCancelled, c.cancelled);
  EXPECT_EQ(r.requestCode, c.surface ? 25 : 24);
  const int n = static_cast<int>(c.palette.size()) - 1;
  for (int k = 1; k <= n; ++k) EXPECT_EQ(pc98::Palette(k), c.palette[k - 1]) << "entry " << k;
  EXPECT_EQ(pc98::Palette(15), c.palette[n]) << "entry 15";
}

// Palette values: 0 000h, 1 00Fh, 2 F00h, 3 F0Fh, 4 0F0h, 5 0FFh, 6 FF0h, 7 FFFh, E AA0h, F AAAh.
const PathCase kPaths[] = {
    {"NewListRecoloursAndIsStored",
     false,
     "12645  ",
     "0",
     {"64521", F(1)},
     "64521  ",
     "0",
     -1,
     0,
     0,
     {0xFF0, 0x0F0, 0x0FF, 0xF00, 0x00F, 0x000}},
    {"NewListThenReturnAndEscPutsTheStoredBack",
     false,
     "12645  ",
     "0",
     {"64521", kRet, kEsc},
     "12645  ",
     "0",
     0,
     -1,
     0,
     {0x00F, 0xF00, 0xFF0, 0x0F0, 0x0FF, 0x000}},
    // Four colours beep and the field is edited again, still four long until a fifth comes.
    {"ListOfFourBeepsUntilItHasFive",
     false,
     "12645  ",
     "0",
     {"6452", kDel, kRet, kEsc, "6452", kDel, "7", F(1)},
     "64527  ",
     "0",
     -1,
     0,
     2,
     {0xFF0, 0x0F0, 0x0FF, 0xF00, 0xFFF, 0x000}},
    {"ExecutedUnchangedKeepsUnsaved",
     false,
     "12645  ",
     "0",
     {F(1)},
     "12645  ",
     "0",
     0,
     0,
     0,
     {0x00F, 0xF00, 0xFF0, 0x0F0, 0x0FF, 0x000}},
    {"BoundaryFourToTwoAndEscGoesBackToFour",
     false,
     "12645  ",
     "4",
     {kRet, "2", kEsc},
     "12645  ",
     "4",
     0,
     -1,
     0,
     {0x00F, 0xF00, 0xFF0, 0x0F0, 0x0FF, 0x0F0}},
    {"BoundaryZeroToFourExecuted",
     false,
     "12645  ",
     "0",
     {kDown, "4", F(1)},
     "12645  ",
     "4",
     -1,
     0,
     0,
     {0x00F, 0xF00, 0xFF0, 0x0F0, 0x0FF, 0x0F0}},
    // The lower case letter is taken upper-cased; a key that is no code beeps; up goes back.
    {"BoundaryLowerCaseUpBackToTheList",
     false,
     "12645  ",
     "0",
     {kRet, "e", "x", kUp, "7", F(1)},
     "72645  ",
     "E",
     -1,
     0,
     1,
     {0xFFF, 0xF00, 0xFF0, 0x0F0, 0x0FF, 0xAA0}},
    {"BoundaryToNoneExecutedIsBlack",
     false,
     "12645  ",
     "4",
     {kRet, "-", F(1)},
     "12645  ",
     "-",
     -1,
     0,
     0,
     {0x00F, 0xF00, 0xFF0, 0x0F0, 0x0FF, 0x000}},
    {"BoundaryFromNoneToFourExecuted",
     false,
     "12645  ",
     "-",
     {kRet, "4", F(1)},
     "12645  ",
     "4",
     -1,
     0,
     0,
     {0x00F, 0xF00, 0xFF0, 0x0F0, 0x0FF, 0x0F0}},
    // Cancelled after choosing "-": the boundary colour the picture was drawn in.
    {"BoundaryToNoneCancelled",
     false,
     "12645  ",
     "4",
     {kRet, "-", kEsc},
     "12645  ",
     "4",
     0,
     -1,
     0,
     {0x00F, 0xF00, 0xFF0, 0x0F0, 0x0FF, 0x0F0}},
    {"SurfaceBoundaryRefusesNoneTakesFive",
     true,
     "7FE    ",
     "3",
     {kRet, "-", "5", F(1)},
     "7FE    ",
     "5",
     -1,
     0,
     1,
     {0xFFF, 0xAAA, 0xAA0, 0x0FF}},
    {"SurfaceBoundaryCancelled",
     true,
     "7FE    ",
     "3",
     {"E", kRet, "0", kEsc},
     "7FE    ",
     "3",
     0,
     -1,
     0,
     {0xFFF, 0xAAA, 0xAA0, 0xF0F}},
    // Without boundary lines there is no boundary field: RETURN stays on the list.
    {"SurfaceWithoutBoundaryField",
     true,
     "7FE    ",
     "-",
     {"E", kRet, kRet, "0", F(1)},
     "0FE    ",
     "-",
     -1,
     0,
     0,
     {0x000, 0xAAA, 0xAA0, 0x000}},
};

INSTANTIATE_TEST_SUITE_P(Table, ColourChangePaths, ::testing::ValuesIn(kPaths),
                         [](const auto& info) { return std::string(info.param.name); });

struct RedrawCase {
  const char* name;
  const char* from;
  const char* to;
};

class BoundaryRedraw : public ColourChangeTest, public ::testing::WithParamInterface<RedrawCase> {};

void PrintTo(const RedrawCase& c, std::ostream* os) {
  *os << c.name;
}

// Switching the boundary lines off redraws them in the band colours, on again in entry 15, at the
// plot area found from printFrame; with the legend's dividers the map is then dot for dot the one
// the map program draws in the new boundary colour.
TEST_P(BoundaryRedraw, MapIsTheMapProgramsOwnInTheNewColour) {
  const RedrawCase& c = GetParam();
  DrawMap("12645  ", c.to);
  const std::vector<uint8_t> expected = Page0();
  DrawMap("12645  ", c.from);
  const std::vector<uint8_t> before = Page0();
  ASSERT_EQ(std::string(c.from) == "-" || std::string(c.to) == "-", before != expected);

  Keys({kRet, c.to, F(1)});
  EditDrawingColours();
  EXPECT_EQ(conditionRecord.mapBoundaryColour.Text(), c.to);
  const std::vector<uint8_t> after = Page0();
  EXPECT_TRUE(after == expected) << harness::DotDifferences(after, expected);
}

INSTANTIATE_TEST_SUITE_P(Table, BoundaryRedraw,
                         ::testing::Values(RedrawCase{"ZeroToNone", "0", "-"},
                                           RedrawCase{"NoneToFour", "-", "4"},
                                           RedrawCase{"FourToTwoDrawsNothing", "4", "2"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The plot area is found from printFrame alone: a map drawn elsewhere on the screen gets its
// lines where its frame says.
TEST_F(ColourChangeTest, PlotAreaComesFromPrintFrame) {
  conditionRecord.mapScale = 6;  // plot 240 by 180 at (200, 110)
  DrawMap("12645  ", "-");
  const std::vector<uint8_t> without = Page0();
  EXPECT_FLOAT_EQ(conditionRecord.printFrameX, 115);
  EXPECT_FLOAT_EQ(conditionRecord.printFrameY, 90);
  Keys({kRet, "0", F(1)});
  EditDrawingColours();
  const std::vector<uint8_t> with = Page0();
  int changed = 0;
  for (size_t i = 0; i < with.size(); ++i) {
    if (with[i] == without[i]) continue;
    ++changed;
    const int x = static_cast<int>(i % 640);
    const int y = static_cast<int>(i / 640);
    EXPECT_EQ(with[i], 15) << x << "," << y;
    const bool inPlot = x >= 200 && x <= 440 && y >= 110 && y <= 290;
    const bool inLegend = x > 456 && x < 481 && y >= 110 && y <= 290;
    EXPECT_TRUE(inPlot || inLegend) << x << "," << y;
  }
  EXPECT_GT(changed, 200);
}

struct MatchCase {
  const char* name;
  int screenContent;
  void (*change)(ConditionRecord&);
  bool matches;
};

// A picture keeps matching while only what it does not show changes.
TEST(PictureMatchesConditions, OnlyThePicturesOwnConditionsCount) {
  const MatchCase cases[] = {
      {"nothing changed", 4, [](ConditionRecord&) {}, true},
      {"colour map, colours stored", 4, [](ConditionRecord& r) { r.mapColours = "64521  "; },
       false},
      {"colour map, interval stored", 4, [](ConditionRecord& r) { r.mapInterval = 7; }, false},
      {"colour map, conversion stored", 4, [](ConditionRecord& r) { r.valueConversion = 1; },
       false},
      {"colour map, stereogram levels", 4, [](ConditionRecord& r) { r.rdsLevels = 4; }, true},
      {"colour map, solid colours", 4, [](ConditionRecord& r) { r.solidColours = "7FE    "; },
       true},
      {"colour map, comment line", 4, [](ConditionRecord& r) { r.commentLine1 = "x"; }, true},
      {"surface, angle stored", 5, [](ConditionRecord& r) { r.solidElevationAngle = 20; }, false},
      {"surface, boundary stored", 5, [](ConditionRecord& r) { r.solidBoundaryColour = "-"; },
       false},
      {"surface, map colours", 5, [](ConditionRecord& r) { r.mapColours = "64521  "; }, true},
  };
  for (const MatchCase& c : cases) {
    ConditionRecord r{};
    r.screenContent = static_cast<int16_t>(c.screenContent);
    r.mapColours = "12645  ";
    r.solidColours = "12645  ";
    drawnConditions = r;
    c.change(r);
    conditionRecord = r;
    EXPECT_EQ(PictureMatchesConditions(), c.matches) << c.name;
  }
  drawnConditions.reset();
  EXPECT_TRUE(PictureMatchesConditions()) << "nothing drawn: nothing to compare";
}

// After a dialog stored other colours without drawing, the palette keeps those of the picture.
TEST(ApplyScreenPalette, KeepsTheColoursThePictureWasDrawnIn) {
  ConditionRecord r{};
  r.screenContent = 4;
  r.mapColours = "12645  ";
  r.mapBoundaryColour = "4";
  drawnConditions = r;
  r.mapColours = "77777  ";
  r.mapBoundaryColour = "-";
  conditionRecord = r;
  ApplyScreenPalette();
  EXPECT_EQ(pc98::Palette(1), 0x00F);
  EXPECT_EQ(pc98::Palette(15), 0x0F0);
  drawnConditions.reset();
  ApplyScreenPalette();
  EXPECT_EQ(pc98::Palette(1), 0xFFF);
  EXPECT_EQ(pc98::Palette(15), 0x000);
}

}  // namespace
}  // namespace zemoi_test
}  // namespace zemo
