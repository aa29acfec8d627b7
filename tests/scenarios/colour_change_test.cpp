// The colour change from the main menu: over a colour map that the real map program drew, over a
// banded surface that a stand-in solid program hands back, and over one the real solid program
// drew. The panel, the palette while the user types, what is stored, and a picture whose conditions
// a dialog changed since.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/scenarios/main_scenario.h"

namespace zemo {

namespace {

using harness::Rgb;
using main_scenario::kScriptEnded;
using main_scenario::Utf8;

// Scale 9.7 for the five by four data: the plot is 388 by 291 at (126, 54).
constexpr int kX0 = 126;
constexpr int kY0 = 54;
constexpr int kW = 388;
constexpr int kH = 291;

// The dots strictly inside the plot that hold the index.
int InsidePlot(const harness::Picture& pic, uint32_t index) {
  int n = 0;
  for (int y = kY0 + 1; y < kY0 + kH; ++y) {
    for (int x = kX0 + 1; x < kX0 + kW; ++x) n += pic.At(x, y) == index;
  }
  return n;
}

std::string Horizontals(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += Utf8(u8"━");
  return s;
}

// The panel's rows 13 to 19 as the snapshot shows them, from column 10.
std::vector<std::string> Panel(const harness::Run& run, const std::string& snap) {
  std::vector<std::string> rows;
  for (int row = 13; row <= 19; ++row) {
    const std::string text = run.SnapRow(snap, row);
    rows.push_back(text.size() > 9 ? text.substr(9) : text);
  }
  return rows;
}

std::vector<std::string> ExpectedPanel(std::u8string_view colours, std::u8string_view boundaryRow) {
  return {
      Utf8(u8"┏") + Horizontals(6) + Utf8(u8" 色彩の変更 ") + Horizontals(8) + Utf8(u8"┓"),
      Utf8(u8"┃ 分割面色=[") + Utf8(colours) + Utf8(u8"](低→高順に 5 色)    ┃"),
      Utf8(boundaryRow),
      Utf8(u8"┃  <色ｺｰﾄﾞ>  0黒 1青 2緑 3水 4赤 5紫 6黄 ┃"),
      Utf8(u8"┃            7白 8暗灰 9暗青 A暗緑 B暗水 ┃"),
      Utf8(u8"┃            C暗赤 D暗紫 E暗黄 F明灰     ┃"),
      Utf8(u8"┗") + Horizontals(4) + Utf8(u8" [f･1]実行 [ESC]ｷｬﾝｾﾙ ") + Horizontals(5) +
          Utf8(u8"┛"),
  };
}

// A colour map from the editor; in its main menu the colour change: a new list previewed on
// RETURN, the boundary colour 4 previewed, then "-" and f･1 take the boundary lines away; the
// colour change opened again shows what was stored.
TEST(ColourChangeOfAColourMap, PreviewThenBoundaryLinesTakenAway) {
  harness::Run run;
  const std::string script = main_scenario::NewFiveByFour() + "{S-F4}{SNAP map}{S-F4}{SNAP panel}" +
                             "64521{RET}{SNAP preview}4{SNAP four}-{SNAP dash}{F1}{SNAP after}" +
                             "{S-F4}{SNAP again}{ESC}{SNAP cancelled}";
  ASSERT_EQ(run.Start("zemo2", script, {"-"}), kScriptEnded);

  EXPECT_EQ(Panel(run, "panel"),
            ExpectedPanel(u8"12645  ", u8"┃ 境界線色=[0]      ([-]は境界線無し)    ┃"));
  EXPECT_EQ(run.SnapRow("panel", 25), "") << "row 25 cleared";

  const harness::Picture map = run.SnapGraphics("map");
  const int boundaryDots = InsidePlot(map, 15);
  EXPECT_GT(boundaryDots, 500) << "the boundary lines in entry 15";

  const uint32_t list[] = {Rgb(0x00F), Rgb(0xF00), Rgb(0xFF0), Rgb(0x0F0), Rgb(0x0FF)};
  const uint32_t edited[] = {Rgb(0xFF0), Rgb(0x0F0), Rgb(0x0FF), Rgb(0xF00), Rgb(0x00F)};
  const harness::Picture panel = run.SnapGraphics("panel");
  const harness::Picture preview = run.SnapGraphics("preview");
  for (int k = 1; k <= 5; ++k) {
    EXPECT_EQ(panel.palette[k], list[k - 1]) << "entry " << k;
    EXPECT_EQ(preview.palette[k], edited[k - 1]) << "RETURN shows the list at once, entry " << k;
  }
  EXPECT_EQ(run.SnapGraphics("four").palette[15], Rgb(0x0F0)) << "boundary 4 previewed";
  EXPECT_EQ(run.SnapGraphics("dash").palette[15], Rgb(0x0F0)) << "entry 15 kept until the end";

  const harness::Picture after = run.SnapGraphics("after");
  EXPECT_EQ(after.palette[15], Rgb(0x000));
  EXPECT_EQ(InsidePlot(after, 15), 0) << "the boundaries redrawn in the band colours";
  EXPECT_EQ(InsidePlot(after, 0), 0) << "nothing left unpainted";
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(after.palette[k], edited[k - 1]) << "entry " << k;
  EXPECT_NE(run.SnapRow("after", 25).find(Utf8(u8"N:新規")), std::string::npos)
      << "the main menu over the picture";

  EXPECT_EQ(Panel(run, "again"),
            ExpectedPanel(u8"64521  ", u8"┃ 境界線色=[-]      ([-]は境界線無し)    ┃"));
  EXPECT_EQ(run.SnapGraphics("cancelled").palette[15], Rgb(0x000));
  for (int k = 1; k <= 5; ++k) {
    EXPECT_EQ(run.SnapGraphics("cancelled").palette[k], edited[k - 1]) << "entry " << k;
  }
}

// The colour-map dialog stores other colours (f･5) over the map: the print run's palette is
// undone with the colours the map was drawn in, and Shift+f･4 then draws the map anew in the
// stored colours instead of offering to change them.
TEST(ColourChangeOfAColourMap, ConditionsStoredSinceTheDrawingDrawItAnew) {
  harness::Run run;
  const std::string script = main_scenario::NewFiveByFour() +
                             "{S-F4}h{DOWN}{DOWN}{DOWN}{DOWN}64521{F5}{SNAP stored}p{F1}" +
                             "{SNAP printed}{S-F4}{SNAP anew}";
  ASSERT_EQ(run.Start("zemo2", script, {"-"}), kScriptEnded);

  const uint32_t drawn[] = {Rgb(0x00F), Rgb(0xF00), Rgb(0xFF0), Rgb(0x0F0), Rgb(0x0FF)};
  const uint32_t stored[] = {Rgb(0xFF0), Rgb(0x0F0), Rgb(0x0FF), Rgb(0xF00), Rgb(0x00F)};
  const harness::Picture printed = run.SnapGraphics("printed");
  const harness::Picture anew = run.SnapGraphics("anew");
  for (int k = 1; k <= 5; ++k) {
    EXPECT_EQ(printed.palette[k], drawn[k - 1]) << "after the print run, entry " << k;
    EXPECT_EQ(anew.palette[k], stored[k - 1]) << "drawn anew, entry " << k;
  }
  EXPECT_EQ(run.SnapRow("anew", 13), "") << "no colour-change panel";
  EXPECT_EQ(run.SnapRow("anew", 1).find(Utf8(u8"  ぜもらくⅡ＿色分図")), 0u);
  EXPECT_NE(run.SnapRow("anew", 25).find(Utf8(u8"N:新規")), std::string::npos);
}

// Over a banded surface the boundary field stands only while the surface has boundary lines.
struct SurfaceCase {
  const char* name;
  const char* settings;
  std::u8string_view boundaryRow;
};

void PrintTo(const SurfaceCase& c, std::ostream* os) {
  *os << c.name;
}

class ColourChangeOfASurface : public ::testing::TestWithParam<SurfaceCase> {};

TEST_P(ColourChangeOfASurface, PanelShowsTheBoundaryFieldOnlyWithBoundaryLines) {
  const SurfaceCase& c = GetParam();
  main_scenario::LoopRun loop;
  loop.AddChild("zemof", std::string("rc=7,xc=3,yc=2,sc=5,ss=S,sl=12645") + c.settings);
  loop.AddChild("zemod");
  ASSERT_EQ(loop.Start("{RIGHT}{RET}{S-F5}{SNAP panel}{ESC}{SNAP menu}"), kScriptEnded);
  EXPECT_EQ(Panel(loop.run, "panel"), ExpectedPanel(u8"12645  ", c.boundaryRow));
  EXPECT_NE(loop.run.SnapRow("menu", 25).find(Utf8(u8"N:新規")), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ColourChangeOfASurface,
    ::testing::Values(SurfaceCase{"WithBoundaryLines", ",sb=0",
                                  u8"┃ 境界線色=[0]                           ┃"},
                      SurfaceCase{"WithoutBoundaryLines", ",sb=-",
                                  u8"┃                                        ┃"}),
    [](const auto& info) { return std::string(info.param.name); });

// A banded surface that the real solid program drew from the five by four data: the solid-view
// dialog from the main menu, its style set to the surface, then Shift+f･5 in the main menu.
const std::string kSurfaceFromTheDialog =
    main_scenario::NewFiveByFour() + "{S-F5}d{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}S{F1}";

// The 12-bit value of each colour code, as the palette takes it.
int CodeValue(char code) {
  static const int values[] = {0x000, 0x00F, 0xF00, 0xF0F, 0x0F0, 0x0FF, 0xFF0, 0xFFF,
                               0x777, 0x00A, 0xA00, 0xA0A, 0x0A0, 0x0AA, 0xAA0, 0xAAA};
  const int digit = code <= '9' ? code - '0' : code - 'A' + 10;
  return values[digit];
}

struct SurfaceChangeCase {
  const char* name;
  const char* keys;         // in the panel
  const char* previewList;  // the palette of entries 1 to 5 just before the panel ends
  char previewBoundary;     // entry 15 then
  const char* storedList;   // solidColours afterwards, blank-padded
  const char* storedBoundary;
  bool executed;  // f･1 ends the panel, else ESC
};

void PrintTo(const SurfaceChangeCase& c, std::ostream* os) {
  *os << c.name;
}

class ColourChangeOfARealSurface : public ::testing::TestWithParam<SurfaceChangeCase> {};

// The surface's dots never change: the colour change of a surface works through the palette
// alone, and the main menu comes back over the same picture.
TEST_P(ColourChangeOfARealSurface, PaletteFollowsTheKeysAndThePictureStays) {
  const SurfaceChangeCase& c = GetParam();
  harness::Run run;
  run.SetEnv("PC98_CLOCK", "2027-01-02T10:00:00");
  const std::string script = kSurfaceFromTheDialog + "{SNAP surface}{S-F5}{SNAP panel}" + c.keys +
                             "{SNAP preview}" + (c.executed ? "{F1}" : "{ESC}") +
                             "{SNAP after}p{F1}{SNAP printed}{S-F5}{SNAP again}{ESC}";
  ASSERT_EQ(run.Start("zemo2", script, {"-"}), kScriptEnded);

  const harness::Picture surface = run.SnapGraphics("surface");
  ASSERT_EQ(surface.width, 640);
  EXPECT_EQ(Panel(run, "panel"),
            ExpectedPanel(u8"12645  ", u8"┃ 境界線色=[0]                           ┃"));
  for (int k = 1; k <= 5; ++k) {
    EXPECT_EQ(surface.palette[k], Rgb(CodeValue("12645"[k - 1]))) << "drawn, entry " << k;
    EXPECT_EQ(run.SnapGraphics("preview").palette[k], Rgb(CodeValue(c.previewList[k - 1])))
        << "preview, entry " << k;
  }
  EXPECT_EQ(run.SnapGraphics("preview").palette[15], Rgb(CodeValue(c.previewBoundary)));

  const main_scenario::State state = main_scenario::ReadState(run);
  EXPECT_EQ(std::string(state.record.solidColours), c.storedList);
  EXPECT_EQ(std::string(state.record.solidBoundaryColour), c.storedBoundary);
  EXPECT_EQ(state.record.screenContent, 5);

  // After the panel, after the print run and in the panel opened again: the stored colours; out
  // of the panel, dot for dot the picture the solid program drew.
  for (const char* snap : {"after", "printed", "again"}) {
    const harness::Picture pic = run.SnapGraphics(snap);
    if (std::string(snap) != "again") {
      EXPECT_TRUE(pic.dots == surface.dots) << snap << ": the picture is unchanged";
    }
    for (int k = 1; k <= 5; ++k) {
      EXPECT_EQ(pic.palette[k], Rgb(CodeValue(c.storedList[k - 1]))) << snap << ", entry " << k;
    }
    EXPECT_EQ(pic.palette[15], Rgb(CodeValue(c.storedBoundary[0]))) << snap << ", entry 15";
    for (int k : {9, 10, 11}) {
      EXPECT_EQ(pic.palette[k], surface.palette[k]) << snap << ", entry " << k;
    }
  }
  EXPECT_NE(run.SnapRow("after", 25).find(Utf8(u8"N:新規")), std::string::npos)
      << "the main menu over the picture";
  EXPECT_EQ(run.SnapRow("after", 14), "") << "the panel is gone";
  const std::string boundaryRow =
      Utf8(u8"┃ 境界線色=[") + c.storedBoundary + Utf8(u8"]                           ┃");
  EXPECT_EQ(Panel(run, "again")[2], boundaryRow);
  EXPECT_EQ(Panel(run, "again")[1],
            Utf8(u8"┃ 分割面色=[") + c.storedList + Utf8(u8"](低→高順に 5 色)    ┃"));
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ColourChangeOfARealSurface,
    ::testing::Values(
        // RETURN applies the list; the boundary field takes 3, refuses "-" (a surface's boundary
        // lines cannot be taken away here) and f･1 stores both.
        SurfaceChangeCase{"NewListAndBoundaryExecuted", "64521{RET}3-", "64521", '3', "64521  ",
                          "3", true},
        // A list of four is refused and edited again from its start; then one of five passes.
        SurfaceChangeCase{"ShortListRefusedThenExecuted", "6452{DEL}{RET}A9876{RET}", "A9876", '0',
                          "A9876  ", "0", true},
        // ESC after a preview of both: the stored colours come back, nothing is stored.
        SurfaceChangeCase{"PreviewCancelled", "64521{RET}5", "64521", '5', "12645  ", "0", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace zemo
