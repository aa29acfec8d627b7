// The map program run alone, headless, on exchange files the test writes: what it draws, the
// palette it leaves, and what it hands back through the state and values files.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "common/gen_zemo_record.h"
#include "tests/scenarios/map_scenario.h"

namespace zemo {

namespace {

using map_scenario::Exchange;
using map_scenario::MapRun;
using map_scenario::NewData;

// A hill on a 5 by 4 grid, X 0 to 40, Y 0 to 30: values 40 to 90. First use gives scale 9.7
// (292 / 30 = 9.73 is the smaller fit), interval 5, start 40 and 17 divisions; the plot is 388
// by 291 at (126, 54).
Exchange Hill() {
  return NewData({0, 10, 20, 30, 40}, {0, 10, 20, 30}, [](int i, int j) {
    return 100.0f - 15.0f * std::abs(i - 3.0f) - 20.0f * std::abs(j - 2.5f);
  });
}

constexpr int kX0 = 126;
constexpr int kY0 = 54;
constexpr int kW = 388;
constexpr int kH = 291;

// The record the map program hands back after a first-use drawing of the hill.
ConditionRecord WithFirstUseDefaults(ConditionRecord r) {
  r.mapScale = 9.7f;
  r.mapInterval = 5;
  r.mapStartValue = 40;
  r.mapDivisionCount = 17;
  return r;
}

// What the run must not touch: a dot outside every picture, a text row, the function-key line.
void MarkTheScreen(MapRun& m) {
  m.run.machine()->pages[0][399][0] = 7;
  m.run.machine()->text[9][0].byte = 'Q';
  m.run.machine()->functionKeyLine = 0;
}

void ExpectMarksKept(const MapRun& m) {
  EXPECT_EQ(m.Dot(0, 399), 7) << "the picture the program started on";
  EXPECT_EQ(m.TextRow(10)[0], 'Q') << "the text screen";
  EXPECT_EQ(m.run.machine()->functionKeyLine, 0) << "the function-key line";
}

struct StyleCase {
  const char* name;
  const char* style;
  int monochrome;
};

void PrintTo(const StyleCase& c, std::ostream* os) {
  *os << c.name;
}

class ContourMapRun : public ::testing::TestWithParam<StyleCase> {};

TEST_P(ContourMapRun, DrawsInTheFrameAndHandsBackTheFrameAndDefaults) {
  const StyleCase& c = GetParam();
  MapRun m;
  Exchange e = Hill();
  e.record.requestCode = 13;
  e.record.contourStyle = c.style;
  e.record.monochrome = static_cast<int16_t>(c.monochrome);
  MarkTheScreen(m);
  uint16_t before[16];
  for (int i = 0; i < 16; ++i) before[i] = m.run.machine()->palette[i];

  ASSERT_EQ(m.Draw(e), 0);

  const Exchange back = map_scenario::ReadExchange(m.run);
  ConditionRecord expected = WithFirstUseDefaults(e.record);
  expected.printFrameX = kX0 - 85;
  expected.printFrameY = kY0 - 32;
  expected.printFrameWidth = kW + 170;
  expected.printFrameHeight = kH + 64;
  EXPECT_EQ(back.record, expected);
  EXPECT_EQ(back.colours, e.colours);
  EXPECT_EQ(back.grid, e.grid) << "no conversion was due";

  // The palette entries the contour map sets, and no others.
  const bool relief = std::string(c.style) != "N";
  const bool mono = c.monochrome != 0;
  std::vector<std::pair<int, int>> set = {{9, 0xFFF}, {10, 0xF0F}, {11, 0xF00}, {14, 0xFFF}};
  if (relief) {
    set.insert(set.end(), {{1, mono ? 0x0F0 : 0x727},
                           {2, mono ? 0x0F0 : 0x727},
                           {4, mono ? 0x000 : 0xFFF},
                           {6, mono ? 0x00F : 0xA4A},
                           {8, mono ? 0xFFF : 0x000},
                           {15, mono ? 0xF0F : 0x303}});
  }
  for (int entry = 0; entry < 16; ++entry) {
    int value = before[entry];
    for (auto [n, v] : set) value = n == entry ? v : value;
    EXPECT_EQ(m.Palette(entry), value) << "entry " << entry;
  }

  // Lines inside the plot; nothing outside printFrame but the mark.
  EXPECT_GT(m.Count(kX0 + 1, kY0 + 1, kX0 + kW - 1, kY0 + kH - 1, relief ? 4 : 9), 0);
  const int fx = kX0 - 85;
  const int fy = kY0 - 32;
  EXPECT_EQ(m.Painted(0, 0, 639, 399), m.Painted(fx, fy, fx + kW + 170, fy + kH + 64) + 1);
  ExpectMarksKept(m);
  EXPECT_EQ(m.TextRow(1).substr(0, 20), "  ぜもらくⅡ＿等値線");
}

INSTANTIATE_TEST_SUITE_P(Styles, ContourMapRun,
                         ::testing::Values(StyleCase{"Normal", "N", 0},
                                           StyleCase{"ReliefThin", "D", 0},
                                           StyleCase{"ReliefThick", "F", 0},
                                           StyleCase{"ReliefThickMonochrome", "F", -1}),
                         [](const auto& info) { return info.param.name; });

TEST(ColourMapRun, FillsEveryRegionAndHandsBackTheFrameAndDefaults) {
  MapRun m;
  Exchange e = Hill();
  e.record.requestCode = 14;
  MarkTheScreen(m);
  ASSERT_EQ(m.Draw(e), 0);

  const Exchange back = map_scenario::ReadExchange(m.run);
  ConditionRecord expected = WithFirstUseDefaults(e.record);
  expected.printFrameX = kX0 - 85;
  expected.printFrameY = kY0 - 20;
  expected.printFrameWidth = kW + 170;
  expected.printFrameHeight = kH + 40;
  EXPECT_EQ(back.record, expected);

  // Division colours 1, 2, 6, 4, 5 in entries 1 to 5; the boundary colour 0 in entry 15.
  const int divisionColours[] = {0x00F, 0xF00, 0xFF0, 0x0F0, 0x0FF};
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(m.Palette(k), divisionColours[k - 1]) << k;
  EXPECT_EQ(m.Palette(10), 0xF0F);
  EXPECT_EQ(m.Palette(11), 0xF00);
  EXPECT_EQ(m.Palette(14), 0xFFF);
  EXPECT_EQ(m.Palette(15), 0x000);

  // The displayed page: every region of the plot filled.
  const harness::Picture shown = m.run.MachineGraphics();
  int unfilled = 0;
  for (int y = kY0; y <= kY0 + kH; ++y) {
    for (int x = kX0; x <= kX0 + kW; ++x) unfilled += shown.At(x, y) == 0;
  }
  EXPECT_EQ(unfilled, 0);
  EXPECT_EQ(shown.palette[1], 0x0000FFu);
  // The legend column beside the plot: 17 boxes of 16 dots.
  EXPECT_EQ(m.Count(kX0 + kW + 16, kY0, kX0 + kW + 16, kY0 + 17 * 16, 15), 17 * 16 + 1);
  ExpectMarksKept(m);
  EXPECT_EQ(m.TextRow(1).substr(0, 20), "  ぜもらくⅡ＿色分図");
}

TEST(ColourMapRun, CountNotAllowedForTheColoursIsReplaced) {
  MapRun m;
  Exchange e = Hill();
  e.record.requestCode = 14;
  e.record.mapScale = 8;  // not first use: the stored count stands
  e.record.mapInterval = 5;
  e.record.mapStartValue = 40;
  e.record.mapDivisionCount = 33;
  e.record.mapColours = "123    ";
  ASSERT_EQ(m.Draw(e), 0);
  const Exchange back = map_scenario::ReadExchange(m.run);
  EXPECT_EQ(back.record.mapDivisionCount, 9);
  EXPECT_FLOAT_EQ(back.record.mapScale, 8);
  // Plot 320 by 240 at (160, 80); nine boxes of 16 dots beside it.
  EXPECT_EQ(m.Count(160, 80, 480, 320, 0), 0);
  EXPECT_EQ(m.Count(496, 80, 496, 80 + 144, 15), 145);
  EXPECT_EQ(m.Count(496, 80 + 145, 496, 399, 15), 0);
}

TEST(ColourMapRun, AppliesAPendingConversionAndRewritesTheValues) {
  MapRun m;
  Exchange e = Hill();
  e.record.requestCode = 14;
  e.record.valueConversion = 1;  // the difference from 50
  e.record.referenceValue = 50;
  ASSERT_EQ(m.Draw(e), 0);
  const Exchange back = map_scenario::ReadExchange(m.run);
  EXPECT_EQ(back.record.appliedValueConversion, 1);
  EXPECT_FLOAT_EQ(back.record.appliedReferenceValue, 50);
  EXPECT_FLOAT_EQ(back.record.gridMax, 40);
  EXPECT_FLOAT_EQ(back.record.gridMin, -10);
  for (int i = 1; i <= 5; ++i) {
    for (int j = 1; j <= 4; ++j) EXPECT_FLOAT_EQ(back.grid(i, j), e.grid(i, j) - 50);
  }
  // First use on the converted range: interval 5, start -10.
  EXPECT_FLOAT_EQ(back.record.mapStartValue, -10);
  EXPECT_EQ(m.Count(kX0, kY0, kX0 + kW, kY0 + kH, 0), 0);
}

// Any other request draws nothing and writes the state file back as it was.
TEST(MapRunOtherRequests, WritesTheStateBackUnchanged) {
  for (int code : {0, 2, 4, 15, 24}) {
    SCOPED_TRACE("request " + std::to_string(code));
    MapRun m;
    Exchange e = Hill();
    e.record.requestCode = static_cast<int16_t>(code);
    MarkTheScreen(m);
    map_scenario::WriteExchange(m.run, e);
    const std::string state = m.run.Read(map_scenario::kStateFile);
    const std::string values = m.run.Read(map_scenario::kValuesFile);
    m.run.Write(map_scenario::kStateFile, state + "left from a larger grid");
    uint16_t before[16];
    for (int i = 0; i < 16; ++i) before[i] = m.run.machine()->palette[i];

    ASSERT_EQ(m.run.Start("zemos", "", {"B:\\"}), 0);
    EXPECT_EQ(m.run.Read(map_scenario::kStateFile).substr(0, state.size()), state);
    EXPECT_EQ(m.run.Read(map_scenario::kValuesFile), values);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m.Palette(i), before[i]) << "entry " << i;
    EXPECT_EQ(m.Painted(0, 0, 639, 399), 1);
    ExpectMarksKept(m);
  }
}

// The main menu reached with no data hands over point counts 0: no request draws anything, and
// the state file goes back as it came.
TEST(MapRunWithoutData, DrawsNothingAndWritesTheStateBack) {
  for (int code : {13, 14, 18}) {
    SCOPED_TRACE("request " + std::to_string(code));
    MapRun m;
    Exchange e = NewData({}, {}, [](int, int) { return 0.0f; });
    e.record.gridMax = 0;
    e.record.gridMin = 0;
    e.record.requestCode = static_cast<int16_t>(code);
    MarkTheScreen(m);
    map_scenario::WriteExchange(m.run, e);
    const std::string state = m.run.Read(map_scenario::kStateFile);
    const std::string values = m.run.Read(map_scenario::kValuesFile);
    uint16_t before[16];
    for (int i = 0; i < 16; ++i) before[i] = m.run.machine()->palette[i];

    ASSERT_EQ(m.run.Start("zemos", "", {"B:\\"}), 0);
    EXPECT_EQ(m.run.Read(map_scenario::kStateFile), state);
    EXPECT_EQ(m.run.Read(map_scenario::kValuesFile), values);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m.Palette(i), before[i]) << "entry " << i;
    EXPECT_EQ(m.Painted(0, 0, 639, 399), 1);
    ExpectMarksKept(m);
  }
}

// Without its values file the program cannot draw: it says which file it misses on row 25, ends
// with status 1 and leaves the state file as it was.
TEST(MapRunExchangeFiles, MissingValuesFileEndsWithAMessage) {
  MapRun m;
  Exchange e = Hill();
  e.record.requestCode = 14;
  map_scenario::WriteExchange(m.run, e);
  const std::string state = m.run.Read(map_scenario::kStateFile);
  std::filesystem::remove(m.run.root() + "/" + map_scenario::kValuesFile);
  EXPECT_EQ(m.run.Start("zemos", "", {"B:\\"}), 1);
  EXPECT_EQ(m.run.Read(map_scenario::kStateFile), state);
  EXPECT_NE(m.TextRow(25).find("~zemo_v.$$$"), std::string::npos) << m.TextRow(25);
  EXPECT_EQ(m.Painted(0, 0, 639, 399), 0);
}

}  // namespace

}  // namespace zemo
