// A new user's first maps: brand-new data from the title screen on a 5 by 4 grid, the values
// typed into the grid editor, then Shift+f.4 (colour map) or Shift+f.3 (contour map) straight
// from the editor. The real zemo2 runs the real zemos, and the picture stays under the main menu.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/scenarios/main_scenario.h"

namespace zemo {

namespace {

using harness::Rgb;
using main_scenario::kScriptEnded;
using main_scenario::NewFiveByFour;
using main_scenario::ReadState;
using main_scenario::Utf8;

struct Plot {
  int x0;
  int y0;
  int w;
  int h;
};

int CountIn(const harness::Picture& pic, const Plot& p, uint32_t index) {
  int n = 0;
  for (int y = p.y0; y <= p.y0 + p.h; ++y) {
    for (int x = p.x0; x <= p.x0 + p.w; ++x) n += pic.At(x, y) == index;
  }
  return n;
}

struct EndToEndCase {
  const char* name;
  const char* key;
  std::u8string_view title;
  int screenContent;
  int marginY;                               // of printFrame above and below the plot
  std::vector<std::pair<int, int>> palette;  // entries ApplyScreenPalette sets
};

void PrintTo(const EndToEndCase& c, std::ostream* os) {
  *os << c.name;
}

class FirstMap : public ::testing::TestWithParam<EndToEndCase> {};

TEST_P(FirstMap, AppearsUnderTheMainMenuWithThePicturePalette) {
  const EndToEndCase& c = GetParam();
  harness::Run run;
  const std::string script = NewFiveByFour() + c.key + "{SNAP map}";
  ASSERT_EQ(run.Start("zemo2", script, {"-"}), kScriptEnded);

  const std::string title = run.SnapRow("map", 1);
  EXPECT_EQ(title.find(Utf8(c.title)), 0u) << title;
  EXPECT_NE(run.SnapRow("map", 25).find(Utf8(u8"N:新規")), std::string::npos)
      << "the main menu over the picture";

  // The state file the map program handed back; the main program keeps it in memory since.
  const main_scenario::State state = ReadState(run);
  // Scale 9.7 (292 / 30 fits less than 454 / 40): the plot is 388 by 291 at (126, 54).
  const Plot plot{126, 54, 388, 291};
  EXPECT_FLOAT_EQ(state.record.printFrameX, plot.x0 - 85);
  EXPECT_FLOAT_EQ(state.record.printFrameY, plot.y0 - c.marginY);
  EXPECT_FLOAT_EQ(state.record.printFrameWidth, plot.w + 170);
  EXPECT_FLOAT_EQ(state.record.printFrameHeight, plot.h + 2 * c.marginY);

  const harness::Picture pic = run.SnapGraphics("map");
  ASSERT_EQ(pic.width, 640);
  ASSERT_EQ(pic.palette.size(), 16u);
  for (auto [entry, grb] : c.palette) {
    EXPECT_EQ(pic.palette[entry], Rgb(grb)) << "entry " << entry;
  }
  if (c.screenContent == 4) {
    EXPECT_EQ(CountIn(pic, plot, 0), 0) << "every region filled";
  } else {
    EXPECT_GT(CountIn(pic, {plot.x0 + 1, plot.y0 + 1, plot.w - 2, plot.h - 2}, 9), 0);
    EXPECT_EQ(pic.At(plot.x0, plot.y0), 9u) << "the plot box";
  }
}

// The fixed entries of every picture and those of each picture.
const std::vector<std::pair<int, int>> kFixed = {{0, 0x000},  {9, 0xFFF},  {10, 0xF0F}, {11, 0xF00},
                                                 {12, 0x0FF}, {13, 0xFF0}, {14, 0xFFF}};

std::vector<std::pair<int, int>> With(std::vector<std::pair<int, int>> entries) {
  entries.insert(entries.end(), kFixed.begin(), kFixed.end());
  return entries;
}

INSTANTIATE_TEST_SUITE_P(
    Requests, FirstMap,
    ::testing::Values(
        // Division colours 1 2 6 4 5 of the new data, boundary colour 0 in entry 15.
        EndToEndCase{
            "ColourMap", "{S-F4}", u8"  ぜもらくⅡ＿色分図", 4, 20,
            With({{1, 0x00F}, {2, 0xF00}, {3, 0xFF0}, {4, 0x0F0}, {5, 0x0FF}, {15, 0x000}})},
        EndToEndCase{
            "ContourMap", "{S-F3}", u8"  ぜもらくⅡ＿等値線", 3, 32,
            With({{1, 0x727}, {2, 0x727}, {4, 0xFFF}, {6, 0xA4A}, {8, 0x000}, {15, 0x303}})}),
    [](const auto& info) { return info.param.name; });

}  // namespace

}  // namespace zemo
