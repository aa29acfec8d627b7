// The coordinate dialogs run in-process with queued keys: the four fields of each form with their
// checks, constant and free coordinates on both axes, and what a cancel leaves.
#include "common/gen2_number.h"
#include "common/gen_zemo_array.h"
#include "common/gen_zemo_state.h"
#include "platform/beep.h"
#include "platform/graphics.h"
#include "tests/main/zemoi_fixture.h"

namespace zemo {

namespace zemoi_test {
namespace {

// Each test queues all its keys first and then calls DefineGridCoordinates once, which reads them
// through the X form and then the Y form. The key queue is flushed only in GridTest::SetUp, so
// inside a loop of cases each case has to use up its own keys; a spare one would be read by the
// next case.
class Coordinates : public GridTest {
 protected:
  // The base SetUp comes first because it resets the state that MakeGrid then fills. The counts 4
  // and 3 and the values differ from the forms' defaults of 2 points at 0 and 10, so coordinates
  // left alone cannot be mistaken for defaults stored.
  void SetUp() override {
    GridTest::SetUp();
    // The coordinates in force before the dialogs: 4 by 3 points.
    MakeGrid({{"1", "2", "3", "4"}, {"1", "2", "3", "4"}, {"1", "2", "3", "4"}}, {5, 6, 7, 8},
             {1, 2, 3});
  }
  static void Run(std::initializer_list<std::string> keys) {
    Keys(keys);
    DefineGridCoordinates();
  }
  // Row 0 of a coordinate array holds the coordinates themselves, counted from 1; element 0 is not
  // part of them and is skipped here.
  static std::vector<float> Row0(const RealArray& coords, int count) {
    std::vector<float> out;
    for (int k = 1; k <= count; ++k) out.push_back(coords(0, k));
    return out;
  }
  // Row 1 holds the distance of each coordinate from the first, without sign: the falling Y values
  // 5, 3, 1, 0 give 0, 2, 4, 5.
  static std::vector<float> Row1(const RealArray& coords, int count) {
    std::vector<float> out;
    for (int k = 1; k <= count; ++k) out.push_back(coords(1, k));
    return out;
  }
  // The count is read from the record at the time of the call, so a wrong count shows up as a
  // vector of the wrong length.
  static std::vector<float> Xs() { return Row0(xCoord, conditionRecord.xPointCount); }
  static std::vector<float> Ys() { return Row0(yCoord, conditionRecord.yPointCount); }
  static void ExpectPreviousCoordinates() {
    EXPECT_EQ(conditionRecord.xPointCount, 4);
    EXPECT_EQ(conditionRecord.yPointCount, 3);
    EXPECT_EQ(Xs(), (std::vector<float>{5, 6, 7, 8}));
    EXPECT_EQ(Ys(), (std::vector<float>{1, 2, 3}));
  }
};

// Each value is start + k * step, not a running sum, so no rounding builds up: Steps(0, 10, 50)
// ends at exactly 490.
std::vector<float> Steps(float start, float step, int count) {
  std::vector<float> out;
  for (int k = 0; k < count; ++k) out.push_back(start + k * step);
  return out;
}

TEST_F(Coordinates, DefaultsGiveTwoPointsTenApart) {
  // One f.1 executes the X form from its count field, the second the Y form.
  Run({F(1), F(1)});
  EXPECT_EQ(dialogCancelled, 0);
  EXPECT_EQ(Xs(), (std::vector<float>{0, 10}));
  EXPECT_EQ(Ys(), (std::vector<float>{0, 10}));
  EXPECT_EQ(Row1(xCoord, 2), (std::vector<float>{0, 10}));
  // The array had four columns from SetUp, so an upper bound of 2 shows that it was resized to the
  // new count.
  EXPECT_EQ(xCoord.Upper2(), 2);
  EXPECT_EQ(yCoord(0, 0), 0);
}

TEST_F(Coordinates, CountFieldTakesTwoToFifty) {
  struct Case {
    const char* typed;
    int count;  // 2 (the default) stays after a refused text
    bool beep;
  } cases[] = {{"1", 2, true},   {"51", 2, true},   {"0", 2, true},    {"abc", 2, true},
               {"999", 2, true}, {"2.5", 2, false}, {"3.5", 4, false}, {"50", 50, false},
               {"-3", 2, true},  {" 7", 7, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // The beep counter keeps running across cases, so only the difference from this reading
    // counts.
    const uint32_t beeps = pc98::BeepCount();
    // A refused count ignores RETURN; f.1 then executes from the count field in either case.
    Run({c.typed, kRet, F(1), F(1)});
    EXPECT_EQ(conditionRecord.xPointCount, c.count);
    EXPECT_EQ(pc98::BeepCount() - beeps, c.beep ? 1u : 0u);
  }
}

// The X form's result must not be stored before the Y form is finished as well. The last two cases
// complete X, one with constant and one with free coordinates, and still expect the old X values
// after ESC in the Y form.
TEST_F(Coordinates, CancelLeavesThePreviousCoordinates) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    uint32_t beeps;
  } cases[] = {
      {"ESC in the count field", {kEsc}, 0},
      {"ESC with a refused count beeps first", {"1", kEsc, kEsc}, 1},
      {"ESC in the start field", {"5", kRet, "3", kEsc}, 0},
      {"ESC in the type field", {kRet, kRet, kEsc}, 0},
      {"ESC in the interval field", {kRet, kRet, kRet, kEsc}, 0},
      {"ESC in the Y form after the X form", {"3", F(1), kEsc}, 0},
      {"ESC in the Y form after free X coordinates",
       {"3", kRet, kRet, "F", F(1), "40", kRet, "50", kRet, kEsc},
       0},
  };
  // The 4 by 3 grid is made once, in SetUp, so every case also relies on the cancels before it
  // having left the grid alone.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const uint32_t beeps = pc98::BeepCount();
    // Keys takes an initializer list, which a vector cannot be passed as, so the keys are queued
    // one call at a time in their order.
    for (const std::string& key : c.keys) Keys({key});
    DefineGridCoordinates();
    EXPECT_EQ(dialogCancelled, -1);
    EXPECT_EQ(pc98::BeepCount() - beeps, c.beeps);
    ExpectPreviousCoordinates();
  }
}

// The fields follow each other as count, start, type, interval, so two RETURNs after the start
// text pass the type field with its constant setting. An X interval must be positive, while a Y
// interval may be negative. In the last case -3E38, 0 and 3E38 are all valid reals, but the third
// lies 6E38 from the first, beyond the 4-byte range; an interval of 1E38 gives distances up to
// 2E38 and is taken. Five Dels clear a refused five-character text before the next one is typed.
TEST_F(Coordinates, ConstantIntervals) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    std::vector<float> xs;
    std::vector<float> ys;
    std::vector<float> yDistances;
    uint32_t beeps;
  } cases[] = {
      {"start and interval of both axes",
       {"4", kRet, "-20", kRet, kRet, "2.5", F(1), "3", kRet, "100", kRet, kRet, "50", F(1)},
       {-20, -17.5, -15, -12.5},
       {100, 150, 200},
       {0, 50, 100},
       0},
      // The start lands in the last row and the values grow towards row 1.
      {"a negative Y interval",
       {F(1), "3", kRet, kRet, kRet, "-5", F(1)},
       {0, 10},
       {10, 5, 0},
       {0, 5, 10},
       0},
      {"X intervals of 0 and -5 beep",
       {kRet, kRet, kRet, "0", kRet, "-5", kRet, "20", F(1), F(1)},
       {0, 20},
       {0, 10},
       {0, 10},
       2},
      {"a Y interval of 0 beeps",
       {F(1), kRet, kRet, kRet, "0", F(1), "7", F(1)},
       {0, 10},
       {0, 7},
       {0, 7},
       1},
      // 100000000 + 1 is 100000000 as a 4-byte real.
      {"an interval whose coordinates come out equal beeps",
       {"3", kRet, "1E+08", kRet, kRet, "1", kDel, kRet, "16", F(1), F(1)},
       {1e8f, 1e8f + 16, 1e8f + 32},
       {0, 10},
       {0, 10},
       1},
      {"a start that makes the interval collide is refused on f.1",
       {kRet, "1E+09", F(1), "100", F(1), F(1)},
       {1e9f, 1e9f + 100},
       {0, 10},
       {0, 10},
       1},
      {"50 points", {"50", F(1), F(1)}, Steps(0, 10, 50), {0, 10}, {0, 10}, 0},
      // 1E-45 is a 4-byte real only as a subnormal: its reciprocal overflows.
      {"an X interval of 1E-45 vanishes and beeps",
       {kRet, kRet, kRet, "1E-45", kRet, kDel, kDel, kDel, kDel, kDel, "20", F(1), F(1)},
       {0, 20},
       {0, 10},
       {0, 10},
       1},
      {"a Y interval of 1E-45 vanishes and beeps",
       {F(1), kRet, kRet, kRet, "1E-45", F(1), kDel, kDel, kDel, kDel, kDel, "7", F(1)},
       {0, 10},
       {0, 7},
       {0, 7},
       1},
      {"an X interval of 1E-38 is below the normal reals and beeps",
       {kRet, kRet, kRet, "1E-38", F(1), kDel, kDel, kDel, kDel, kDel, "2", F(1), F(1)},
       {0, 2},
       {0, 10},
       {0, 10},
       1},
      {"an X interval of 1E-37 is taken",
       {kRet, kRet, kRet, "1E-37", F(1), F(1)},
       {0, 1e-37f},
       {0, 10},
       {0, 10},
       0},
      {"coordinates whose distance from the first overflows beep",
       {"3", kRet, "-3E38", kRet, kRet, "3E38", F(1), kDel, kDel, kDel, kDel, kDel, "1E38", F(1),
        F(1)},
       {-3e38f, -3e38f + 1e38f, -3e38f + 2 * 1e38f},
       {0, 10},
       {0, 10},
       1},
  };
  // Every dialog starts from its defaults and not from the coordinates in force: the case after
  // the one with 50 points leaves the count untouched and gets 2 points.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const uint32_t beeps = pc98::BeepCount();
    for (const std::string& key : c.keys) Keys({key});
    DefineGridCoordinates();
    EXPECT_EQ(dialogCancelled, 0);
    // The comparison is exact, so the expected values are written with the same 4-byte arithmetic.
    // Near 1E+09 such reals are 64 apart: the default interval 10 vanishes there, while 1e9f + 100
    // becomes 1000000128 on both sides.
    EXPECT_EQ(Xs(), c.xs);
    EXPECT_EQ(Ys(), c.ys);
    EXPECT_EQ(Row1(yCoord, conditionRecord.yPointCount), c.yDistances);
    EXPECT_EQ(pc98::BeepCount() - beeps, c.beeps);
  }
}

// Going up from the type field allows a new start to be typed and executed at once: 7 with the
// default interval 10 gives 7 and 17.
TEST_F(Coordinates, TypeField) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    std::vector<float> xs;
    uint32_t beeps;
  } cases[] = {
      // RETURN stays in the type field with F; C again brings the interval back, kept.
      {"RETURN with F stays, C restores the interval",
       {"3", kRet, kRet, "f", kRet, "c", kRet, "5", kDel, F(1), F(1)},
       {0, 5, 10},
       0},
      {"up goes back to the start field", {kRet, kRet, kUp, "7", F(1), F(1)}, {7, 17}, 0},
      {"other keys beep, kana too", {kRet, kRet, "x", "ｺ", F(1), F(1)}, {0, 10}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const uint32_t beeps = pc98::BeepCount();
    // Keys queues plain text byte by byte; the two beeps expected in the last case are one for x
    // and one for the kana.
    for (const std::string& key : c.keys) Keys({key});
    DefineGridCoordinates();
    EXPECT_EQ(Xs(), c.xs);
    EXPECT_EQ(pc98::BeepCount() - beeps, c.beeps);
  }
}

// Coordinate 1 is the start value -1, so entry begins with coordinate 2, and each value must be
// greater than the one before. Taking the last coordinate leads straight to the Y form, which the
// final f.1 executes.
TEST_F(Coordinates, FreeX) {
  const uint32_t beeps = pc98::BeepCount();
  // Coordinate 2: 10 taken; coordinate 3: 10 again beeps, 5 beeps, 20 with TAB is taken; then
  // 30 typed with up beeps and RETURN takes it.
  Run({"4",  kRet, "-1", kRet, "F",  F(1), "10", kRet, "10", kRet,
       kDel, kDel, "5",  kRet, "20", kTab, "30", kUp,  kRet, F(1)});
  EXPECT_EQ(Xs(), (std::vector<float>{-1, 10, 20, 30}));
  EXPECT_EQ(Row1(xCoord, 4), (std::vector<float>{0, 11, 21, 31}));
  EXPECT_EQ(pc98::BeepCount() - beeps, 3u);
  // The header gives each coordinate five columns from column 8 on, so four of them fill 20.
  EXPECT_EQ(ScreenText(3, 8, 20), "-1   10   20   30   ");
}

TEST_F(Coordinates, FreeCoordinatesThatVanishAreRefused) {
  const std::string clear5[] = {kDel, kDel, kDel, kDel, kDel};
  // Puts the five Dels that erase the text 1E-45 between the keys up to its refusal and the keys
  // that replace it.
  auto keys = [&](std::vector<std::string> before, std::vector<std::string> after) {
    before.insert(before.end(), std::begin(clear5), std::end(clear5));
    before.insert(before.end(), after.begin(), after.end());
    return before;
  };
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    std::vector<float> xs;
    std::vector<float> ys;
    uint32_t beeps;
  } cases[] = {
      // After 0, a step of 1E-45 beeps and is edited again.
      {"an X step of 1E-45",
       keys({"3", kRet, kRet, "F", F(1), "1E-45", kRet}, {"5", kRet, "6", kRet, F(1)}),
       {0, 5, 6},
       {0, 10},
       1},
      // A second Y value that does not move from the first is edited again in silence.
      {"a second Y value 1E-45 from the first",
       keys({F(1), "3", kRet, kRet, "F", F(1), kRet, "1E-45", kRet}, {"2", kRet, "3", kRet}),
       {0, 10},
       {0, 2, 3},
       0},
      {"a later Y value 1E-45 from the one before",
       keys({F(1), "3", kRet, "-1", kRet, "F", F(1), kRet, "0", kRet, "1E-45", kRet}, {"1", kRet}),
       {0, 10},
       {-1, 0, 1},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const uint32_t beeps = pc98::BeepCount();
    for (const std::string& key : c.keys) Keys({key});
    DefineGridCoordinates();
    EXPECT_EQ(dialogCancelled, 0);
    EXPECT_EQ(Xs(), c.xs);
    EXPECT_EQ(Ys(), c.ys);
    EXPECT_EQ(pc98::BeepCount() - beeps, c.beeps);
  }
}

// Coordinate 1 is the start 0 and the loop types 1 to 49 for the others. The header has room for
// 14 coordinates of five columns, so entering the 50th has to scroll it.
TEST_F(Coordinates, FiftyFreeXPointsScrollTheHeader) {
  Keys({"50", kRet, kRet, "F", F(1)});
  for (int i = 2; i <= 50; ++i) Keys({std::to_string(i - 1), kRet});
  Keys({F(1)});
  DefineGridCoordinates();
  EXPECT_EQ(Xs(), Steps(0, 1, 50));
  // Afterwards the header shows coordinates 1 to 14 again.
  std::string header;
  for (int i = 0; i < 14; ++i) header += FormatReal(static_cast<float>(i), 5);
  EXPECT_EQ(ScreenText(3, 8, 70), header);
}

// Unlike free X, entry begins with coordinate 1, and the dialog ends with the last value without a
// further f.1. The second value, 3, sets the falling direction and is taken with TAB; the two
// beeps come from 4, which rises, and from TAB on the third value.
TEST_F(Coordinates, FreeY) {
  const uint32_t beeps = pc98::BeepCount();
  // The first field offers the start 5; a second value equal to it is refused silently; a rising
  // third after a falling second beeps; TAB does not take the third; down does.
  Run({F(1), "4", kRet, "5", kRet, "F", F(1), kRet, "5", kRet, "3", kTab, "4", kRet, "1", kTab,
       kDown, "0", kRet});
  EXPECT_EQ(Ys(), (std::vector<float>{5, 3, 1, 0}));
  EXPECT_EQ(Row1(yCoord, 4), (std::vector<float>{0, 2, 4, 5}));
  EXPECT_EQ(pc98::BeepCount() - beeps, 2u);
  // Coordinate j has its label on screen row j + 3, six columns wide from column 2, so rows 4 and
  // 7 show the first and the fourth.
  EXPECT_EQ(ScreenText(4, 2, 6), " 5    ");
  EXPECT_EQ(ScreenText(7, 2, 6), " 0    ");
}

// The labels have 19 rows, so the twentieth value forces a scroll that must be undone at the end.
TEST_F(Coordinates, TwentyFreeYPointsScrollTheLabels) {
  Keys({F(1), "20", kRet, kRet, "F", F(1), kRet});
  for (int j = 2; j <= 20; ++j) Keys({std::to_string(j - 1), kRet});
  DefineGridCoordinates();
  EXPECT_EQ(Ys(), Steps(0, 1, 20));
  // Afterwards rows 4 to 22 show coordinates 1 to 19.
  for (int j = 1; j <= 19; ++j) {
    SCOPED_TRACE(j);
    EXPECT_EQ(ScreenText(j + 3, 2, 6), FormatReal(static_cast<float>(j - 1), 6));
  }
}

TEST_F(Coordinates, PanelsAreDrawnAndRemoved) {
  pc98::SetActivePage(0);
  pc98::ClearGraphics();
  // The point is set before the dialog runs; finding its colour again afterwards shows that the
  // graphics under the panel came back.
  pc98::PSet(330, 220, 5);  // under the X panel
  Keys({F(1), F(1)});
  DefineGridCoordinates();
  EXPECT_EQ(pc98::Point(330, 220), 5);
  for (int row = 10; row <= 22; ++row) EXPECT_EQ(ScreenText(row, 35, 36), std::string(36, ' '));
}

}  // namespace
}  // namespace zemoi_test

}  // namespace zemo
