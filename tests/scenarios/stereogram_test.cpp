// The stereogram from the real programs: the map program alone stopped by ESC in its dot loop,
// and a stereogram of a 10 by 10 hill asked for from the main menu.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/gen_zemo_record.h"
#include "tests/scenarios/main_scenario.h"
#include "tests/scenarios/map_scenario.h"

namespace zemo {

namespace {

using main_scenario::kScriptEnded;
using main_scenario::Utf8;
using map_scenario::Exchange;
using map_scenario::MapRun;

float HillValue(int i, int j) {
  const float dx = static_cast<float>(i) - 5.5f;
  const float dy = static_cast<float>(j) - 5.5f;
  return std::round(100.0f - 4.0f * (dx * dx + dy * dy));
}

// A 10 by 10 hill at X and Y 0, 10, ... 90. Its first-use scale is 3.2 (292 / 90): the plot is
// 288 by 288 at (176, 56); the stereogram repeats 4 times at a period of 72, shifted 36 dots
// left: its frame runs from (139, 56) to (504, 347).
Exchange Hill() {
  std::vector<float> steps;
  for (int k = 0; k < 10; ++k) steps.push_back(10.0f * k);
  return map_scenario::NewData(steps, steps, HillValue);
}

int PastedDots(const MapRun& m) {
  return m.Painted(140, 57, 503, 346);
}

// Two checks pass the dot loop a key it ignores; the third hands it ESC before dot 3.
TEST(StereogramRun, EscInTheDotLoopStopsItAndTheConditionsGoBack) {
  MapRun m;
  Exchange e = Hill();
  e.record.requestCode = 18;
  e.record.rdsDotCount = 500;
  e.record.mapDivisionCount = 9;
  e.record.mapInterval = 7.5f;
  e.record.mapStartValue = 2.5f;
  map_scenario::WriteExchange(m.run, e);
  ASSERT_EQ(m.run.Start("zemos", "{CHECK a}{CHECK x}{CHECK ESC}", {"B:\\"}), 0);

  EXPECT_EQ(m.TextRow(25).substr(48, 4), " 498") << "the dots still to come after dot 2";
  EXPECT_NE(m.TextRow(1).find("ＲＤＳ(^_^)"), std::string::npos) << m.TextRow(1);
  const int stopped = PastedDots(m);
  EXPECT_GT(stopped, 0);

  const Exchange back = map_scenario::ReadExchange(m.run);
  const ConditionRecord& r = back.record;
  EXPECT_EQ(r.mapDivisionCount, 9);
  EXPECT_FLOAT_EQ(r.mapInterval, 7.5f);
  EXPECT_FLOAT_EQ(r.mapStartValue, 2.5f);
  EXPECT_FLOAT_EQ(r.mapScale, 3.2f);
  EXPECT_FLOAT_EQ(r.printFrameX, 137);
  EXPECT_FLOAT_EQ(r.printFrameY, 36);
  EXPECT_FLOAT_EQ(r.printFrameWidth, 370);
  EXPECT_FLOAT_EQ(r.printFrameHeight, 328);
  EXPECT_EQ(r.rdsDotCount, 500);

  // Without the ESC all 500 dots come.
  MapRun full;
  map_scenario::WriteExchange(full.run, e);
  ASSERT_EQ(full.run.Start("zemos", "{CHECK a}", {"B:\\"}), 0);
  EXPECT_EQ(full.TextRow(25).substr(48, 4), "   0");
  EXPECT_GT(PastedDots(full), 20 * stopped);
}

// Title screen: new data, 10 X points and 10 Y points at 0, 10, 20, ...; the hill typed row by
// row; Shift+f.4 draws a colour map, whose main menu then asks for the stereogram.
std::string NewTenByTenHill() {
  std::string keys = "{RET}10{RET}{RET}{RET}{F1}10{F1}";
  for (int j = 1; j <= 10; ++j) {
    for (int i = 1; i <= 10; ++i) {
      keys += std::to_string(static_cast<int>(HillValue(i, j))) + "{RET}";
    }
  }
  return keys + "{S-F4}";
}

TEST(StereogramFromTheMainMenu, HillUnderTheMainMenu) {
  harness::Run run;
  run.SetEnv("PC98_CLOCK", "2026-12-26T10:00:00");
  run.KeepMachine();
  ASSERT_EQ(run.Start("zemo2", NewTenByTenHill() + "{SNAP map}{S-F8}{SNAP rds}", {"-"}),
            kScriptEnded);

  EXPECT_EQ(run.SnapRow("rds", 1).find(Utf8(u8"  ぜもらくⅡ＿ＲＤＳ(^_^)")), 0u)
      << run.SnapRow("rds", 1);
  EXPECT_NE(run.SnapRow("rds", 25).find(Utf8(u8"N:新規")), std::string::npos)
      << "the main menu over the picture";

  const main_scenario::State state = main_scenario::ReadState(run);
  EXPECT_EQ(state.record.requestCode, 18);
  EXPECT_FLOAT_EQ(state.record.printFrameX, 137);
  EXPECT_FLOAT_EQ(state.record.printFrameWidth, 370);
  EXPECT_EQ(state.record.mapDivisionCount, 9) << "the colour map's divisions, given back";

  const harness::Picture pic = run.SnapGraphics("rds");
  ASSERT_EQ(pic.width, 640);
  // Frame and guide dots in entry 14, the parallel-viewing bars below.
  for (int x : {139, 504}) EXPECT_EQ(pic.At(x, 200), 14u) << x;
  for (int y : {56, 347}) EXPECT_EQ(pic.At(320, y), 14u) << y;
  EXPECT_EQ(pic.At(284, 50), 14u);
  EXPECT_EQ(pic.At(356, 50), 14u);
  EXPECT_EQ(pic.At(316, 355), 14u);
  EXPECT_EQ(pic.At(320, 355), 0u);
  EXPECT_EQ(pic.At(320, 361), 14u) << "the base line";
  int dots = 0;
  for (int y = 57; y <= 346; ++y) {
    for (int x = 140; x <= 503; ++x) {
      const uint32_t p = pic.At(x, y);
      EXPECT_TRUE(p == 0 || p == 10 || p == 12 || p == 13 || p == 14) << x << "," << y;
      dots += p != 0;
    }
  }
  EXPECT_GT(dots, 5000) << "1000 dots of up to 9 dots, repeated";
  // The picture palette: the fixed entries only, as the main program sets them for it.
  EXPECT_EQ(pic.palette[12], 0xFF00FFu);  // 0FFh: red and blue
  EXPECT_EQ(pic.palette[14], 0xFFFFFFu);

  // Page 1 keeps the depth map: the hill's top in the highest band, its corners in the lowest.
  const harness::Picture depth = run.MachineGraphics(1);
  EXPECT_EQ(depth.At(177, 57), 1u);
  EXPECT_GE(depth.At(320, 200), 14u);
  EXPECT_EQ(depth.At(176, 200), 15u) << "the plot box";
}

}  // namespace

}  // namespace zemo
