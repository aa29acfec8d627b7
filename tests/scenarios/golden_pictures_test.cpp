// Whole pictures of the real programs against golden ones, dot for dot and palette entry for
// palette entry: the title screen, the contour map in each style, the colour map, the solid view
// as wire frame and as banded surface, and the stereogram with its depth map. A mismatch leaves
// the picture drawn as tests/golden/NAME-ACTUAL.png beside NAME.png; ZEMO_UPDATE_GOLDEN=1 writes
// NAME.png from the picture drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "common/gen_zemo_codes.h"
#include "tests/harness/exchange.h"
#include "tests/harness/golden.h"
#include "tests/harness/harness.h"
#include "tests/scenarios/main_scenario.h"
#include "tests/scenarios/map_scenario.h"

namespace zemo {

namespace {

namespace fs = std::filesystem;

// The assertion itself, on a folder of its own: it must find a single changed dot or palette
// entry, say where, and leave the picture drawn beside the golden one.
class GoldenAssertion : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = (fs::temp_directory_path() / ("zemo-golden-" + std::to_string(::getpid()))).string();
    fs::create_directories(dir_);
    if (const char* update = std::getenv("ZEMO_UPDATE_GOLDEN")) saved_ = update;
    unsetenv("ZEMO_UPDATE_GOLDEN");
  }
  void TearDown() override {
    if (!saved_.empty()) setenv("ZEMO_UPDATE_GOLDEN", saved_.c_str(), 1);
    fs::remove_all(dir_);
  }

  // A 640 by 400 picture of stripes over all 16 entries of a palette.
  static harness::Picture Stripes() {
    harness::Picture p;
    p.width = 640;
    p.height = 400;
    for (int y = 0; y < p.height; ++y) {
      for (int x = 0; x < p.width; ++x) p.dots.push_back(static_cast<uint32_t>((x / 7 + y) % 16));
    }
    for (int e = 0; e < 16; ++e) p.palette.push_back(harness::Rgb(e * 0x111));
    return p;
  }

  bool Exists(const std::string& file) const { return fs::exists(dir_ + "/" + file); }

  std::string dir_;
  std::string saved_;
};

TEST_F(GoldenAssertion, UpdateWritesTheGoldenThatThenMatchesAndReadsBackTheSame) {
  const harness::Picture p = Stripes();
  EXPECT_FALSE(harness::MatchesGolden(p, "stripes", dir_)) << "no golden yet";
  EXPECT_TRUE(Exists("stripes-ACTUAL.png"));
  setenv("ZEMO_UPDATE_GOLDEN", "1", 1);
  EXPECT_TRUE(harness::MatchesGolden(p, "stripes", dir_));
  unsetenv("ZEMO_UPDATE_GOLDEN");
  EXPECT_FALSE(Exists("stripes-ACTUAL.png")) << "an update takes the old difference away";
  const harness::Picture back = harness::ReadPng(dir_ + "/stripes.png");
  EXPECT_EQ(back.dots, p.dots);
  EXPECT_EQ(back.palette, p.palette);
  EXPECT_TRUE(harness::MatchesGolden(p, "stripes", dir_));
  EXPECT_LT(fs::file_size(dir_ + "/stripes.png"), 40000u) << "4 bits a dot, compressed";
}

TEST_F(GoldenAssertion, MismatchNamesTheCountTheFirstDotAndThePaletteEntry) {
  const harness::Picture p = Stripes();
  ASSERT_TRUE(harness::WriteIndexedPng(p, dir_ + "/stripes.png"));
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> dots;  // (x, y) set to index 15 ^ its own
    int entry;                              // palette entry changed, -1 none
    const char* message;
  };
  const Case cases[] = {
      {"one dot", {{639, 399}}, -1, "1 dots differ, the first at (639, 399)"},
      {"two dots, first in reading order",
       {{5, 300}, {600, 2}},
       -1,
       "2 dots differ, the first at (600, 2)"},
      {"palette only", {}, 9, "entry 9 is 000000, golden 999999"},
  };
  for (const Case& c : cases) {
    harness::Picture changed = p;
    for (auto [x, y] : c.dots) changed.dots[y * 640 + x] ^= 15;
    if (c.entry >= 0) changed.palette[c.entry] = 0;
    const ::testing::AssertionResult result = harness::MatchesGolden(changed, "stripes", dir_);
    EXPECT_FALSE(result) << c.name;
    EXPECT_NE(std::string(result.message()).find(c.message), std::string::npos)
        << c.name << ": " << result.message();
    const harness::Picture actual = harness::ReadPng(dir_ + "/stripes-ACTUAL.png");
    EXPECT_EQ(actual.dots, changed.dots) << c.name;
    EXPECT_EQ(actual.palette, changed.palette) << c.name;
  }
  EXPECT_TRUE(harness::MatchesGolden(p, "stripes", dir_));
  EXPECT_FALSE(Exists("stripes-ACTUAL.png")) << "a match takes the old difference away";
}

// The title screen, in colour and with option B, whose screen has no bevelled frames.
struct TitleCase {
  const char* name;
  const char* options;
};

void PrintTo(const TitleCase& c, std::ostream* os) {
  *os << c.name;
}

class GoldenTitle : public ::testing::TestWithParam<TitleCase> {};

TEST_P(GoldenTitle, MatchesItsGoldenPicture) {
  harness::Run run;
  ASSERT_EQ(run.Start("zemo2", "{SNAP title}", {GetParam().options}), main_scenario::kScriptEnded);
  EXPECT_TRUE(harness::MatchesGolden(run.SnapGraphics("title"), GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(Pictures, GoldenTitle,
                         ::testing::Values(TitleCase{"title", "-"},
                                           TitleCase{"title_monochrome", "-B"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A hill with a pit beside its top on an uneven 6 by 5 grid: closed lines, open lines, labels
// on every edge and every band.
harness::Exchange MapHill() {
  return harness::NewData({0, 10, 25, 35, 50, 60}, {0, 15, 20, 35, 45}, [](int i, int j) {
    const float hill = static_cast<float>(9 * (i - 1) * (6 - i) + 5 * (j - 1) * (5 - j));
    return hill + (i == 3 && j == 3 ? -18.0f : 0.0f) + 3.0f * static_cast<float>(j % 2);
  });
}

// A ridge and a valley across an 8 by 7 grid seen from the front left: the ridge hides part of
// the valley behind it.
harness::Exchange SolidRidge() {
  harness::Exchange e =
      harness::NewData(harness::Steps(8, 10), harness::Steps(7, 10), [](int i, int j) {
        const float ridge = 60.0f * std::exp(-static_cast<float>((j - 5) * (j - 5)));
        return 20.0f + ridge + 2.0f * static_cast<float>(i) - (i == 3 && j == 2 ? 15.0f : 0.0f);
      });
  ConditionRecord& r = e.record;
  r.requestCode = kSolidViewRequest;
  r.solidHiddenLine = "Y";
  r.solidDensity = "M";
  r.solidDimensionConversion = "Y";
  r.solidHorizontalAngle = 30;
  r.solidElevationAngle = 60;
  r.solidDivisionCount = 0;
  return e;
}

// The 10 by 10 round hill of the stereogram at X and Y 0, 10, ... 90.
harness::Exchange RoundHill() {
  harness::Exchange e =
      harness::NewData(harness::Steps(10, 10), harness::Steps(10, 10), [](int i, int j) {
        const float dx = static_cast<float>(i) - 5.5f;
        const float dy = static_cast<float>(j) - 5.5f;
        return std::round(100.0f - 4.0f * (dx * dx + dy * dy));
      });
  e.record.requestCode = kStereogramRequest;
  return e;
}

// One picture a drawing program leaves on the kept machine: the grid and its conditions, the
// program, and the graphics page to compare.
struct PictureCase {
  const char* name;
  harness::Exchange (*grid)();
  void (*conditions)(ConditionRecord&);
  const char* program;
  int page;
};

void PrintTo(const PictureCase& c, std::ostream* os) {
  *os << c.name;
}

class GoldenPicture : public ::testing::TestWithParam<PictureCase> {};

TEST_P(GoldenPicture, MatchesItsGoldenPicture) {
  const PictureCase& c = GetParam();
  map_scenario::MapRun map;
  harness::Exchange e = c.grid();
  c.conditions(e.record);
  ASSERT_EQ(map.Draw(e, c.program), 0);
  EXPECT_TRUE(harness::MatchesGolden(map.run.MachineGraphics(c.page), c.name));
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, GoldenPicture,
    ::testing::Values(
        PictureCase{"contour_map", MapHill,
                    [](ConditionRecord& r) { r.requestCode = kContourMapRequest; }, "zemos", 0},
        PictureCase{"contour_map_relief_thin", MapHill,
                    [](ConditionRecord& r) {
                      r.requestCode = kContourMapRequest;
                      r.contourStyle = "D";
                    },
                    "zemos", 0},
        PictureCase{"contour_map_relief_thick", MapHill,
                    [](ConditionRecord& r) {
                      r.requestCode = kContourMapRequest;
                      r.contourStyle = "F";
                    },
                    "zemos", 0},
        PictureCase{"contour_map_relief_monochrome", MapHill,
                    [](ConditionRecord& r) {
                      r.requestCode = kContourMapRequest;
                      r.contourStyle = "F";
                      r.monochrome = -1;
                    },
                    "zemos", 0},
        PictureCase{"colour_map", MapHill,
                    [](ConditionRecord& r) { r.requestCode = kColourMapRequest; }, "zemos", 0},
        PictureCase{"colour_map_without_boundaries", MapHill,
                    [](ConditionRecord& r) {
                      r.requestCode = kColourMapRequest;
                      r.mapBoundaryColour = "-";
                    },
                    "zemos", 0},
        PictureCase{"solid_wire_frame_hidden", SolidRidge, [](ConditionRecord&) {}, "zemod", 0},
        PictureCase{"solid_wire_frame_back_walls", SolidRidge,
                    [](ConditionRecord& r) {
                      r.solidHiddenLine = "M";
                      r.solidDensity = "H";
                    },
                    "zemod", 0},
        PictureCase{"solid_surface", SolidRidge, [](ConditionRecord& r) { r.solidStyle = "S"; },
                    "zemod", 0},
        PictureCase{"stereogram", RoundHill, [](ConditionRecord&) {}, "zemos", 0},
        PictureCase{"stereogram_depth_map", RoundHill, [](ConditionRecord&) {}, "zemos", 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace zemo
