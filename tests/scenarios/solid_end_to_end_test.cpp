// A new user's first solid views: brand-new data on a 10 by 10 grid from the title screen, a hill
// typed into the grid editor, Shift+f.5 for the wire frame of the new data's conditions, then the
// solid-view dialog from the main menu switched to the surface. The real zemo2 runs the real zemod,
// and each picture stays under the main menu.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/gen_zemo_record.h"
#include "tests/scenarios/main_scenario.h"

namespace zemo {
namespace {

using main_scenario::kScriptEnded;
using main_scenario::ReadState;
using main_scenario::Utf8;

// The hill's value at X point i and Y point j (1 to 10): 10 at the rim, 70 at the top.
int Hill(int i, int j) {
  const double dx = (i - 5.5) / 4.5;
  const double dy = (j - 5.5) / 4.5;
  return static_cast<int>(std::lround(10 + 60 * std::exp(-2.5 * (dx * dx + dy * dy))));
}

// Title screen: new data; X and Y 10 points at 0, 10, 20, ...; the cells row by row.
std::string NewHill() {
  std::string keys = "{RET}10{RET}{RET}{RET}{F1}10{F1}";
  for (int j = 1; j <= 10; ++j) {
    for (int i = 1; i <= 10; ++i) keys += std::to_string(Hill(i, j)) + "{RET}";
  }
  return keys;
}

int CountIndex(const harness::Picture& pic, uint32_t index) {
  int n = 0;
  for (uint32_t d : pic.dots) n += d == index;
  return n;
}

TEST(SolidEndToEnd, WireFrameThenSurfaceOfAHill) {
  harness::Run run;
  const std::string script = NewHill() + "{S-F5}{SNAP wire}" +
                             "d{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}S{F1}{SNAP surface}";
  ASSERT_EQ(run.Start("zemo2", script, {"-"}), kScriptEnded);
  if (const char* dir = std::getenv("SOLID_SNAPSHOTS")) {
    for (const char* name :
         {"wire-graphics.png", "surface-graphics.png", "wire.png", "surface.png"}) {
      std::filesystem::copy_file(run.Snapshots() + "/" + name, std::string(dir) + "/" + name,
                                 std::filesystem::copy_options::overwrite_existing);
    }
  }

  for (const char* snap : {"wire", "surface"}) {
    EXPECT_EQ(run.SnapRow(snap, 1).find(Utf8(u8"  ぜもらくⅡ＿立体図")), 0u) << snap;
    EXPECT_NE(run.SnapRow(snap, 25).find(Utf8(u8"N:新規")), std::string::npos)
        << snap << ": the main menu over the picture";
  }
  const ConditionRecord r = ReadState(run).record;
  EXPECT_EQ(r.solidStyle, "S");
  EXPECT_EQ(r.screenContent, 5);
  EXPECT_GT(r.solidScale, 0);
  EXPECT_FLOAT_EQ(r.printFrameX + r.printFrameWidth / 2, 320);

  // The wire frame: the mesh in entry 9, frame and walls in entry 10, the height scale's numbers
  // in entry 11; nothing of the division colours.
  const harness::Picture wire = run.SnapGraphics("wire");
  ASSERT_EQ(wire.width, 640);
  EXPECT_GT(CountIndex(wire, 9), 1000);
  EXPECT_GT(CountIndex(wire, 10), 300);
  EXPECT_GT(CountIndex(wire, 11), 10);
  for (uint32_t entry = 1; entry <= 5; ++entry) EXPECT_EQ(CountIndex(wire, entry), 0) << entry;

  // The surface: every division colour, no fill border left, the legend's frame in entry 14.
  const harness::Picture surface = run.SnapGraphics("surface");
  EXPECT_EQ(CountIndex(surface, 9), 0);
  for (uint32_t entry = 1; entry <= 5; ++entry) {
    EXPECT_GT(CountIndex(surface, entry), 100) << entry;
  }
  EXPECT_GT(CountIndex(surface, 14), 50);
  EXPECT_GT(CountIndex(surface, 15), 100) << "level lines and legend boxes in the boundary colour";
}

// The same hill's solid view asked for in every way: Shift+f.5 from the grid editor, Shift+f.5
// from the main menu over another picture, the dialog's f.1 in either style. The wire frame is
// the same picture by every road, and the styles take turns through the dialog.
TEST(SolidEndToEnd, FromTheEditorTheMainMenuAndTheDialog) {
  harness::Run run;
  const std::string style = "d{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}";
  const std::string script = NewHill() + "{S-F5}{SNAP editor}" + "{S-F3}{S-F5}{SNAP menu}" + style +
                             "S{F1}{SNAP surface}" + style + "W{F1}{SNAP dialog}";
  ASSERT_EQ(run.Start("zemo2", script, {"-"}), kScriptEnded);
  const harness::Picture editor = run.SnapGraphics("editor");
  EXPECT_GT(CountIndex(editor, 9), 1000);
  for (const char* snap : {"menu", "dialog"}) {
    const harness::Picture pic = run.SnapGraphics(snap);
    EXPECT_TRUE(pic.dots == editor.dots) << snap << ": the wire frame of the editor's request";
    EXPECT_NE(run.SnapRow(snap, 25).find(Utf8(u8"N:新規")), std::string::npos) << snap;
  }
  const harness::Picture surface = run.SnapGraphics("surface");
  EXPECT_EQ(CountIndex(surface, 9), 0);
  for (uint32_t entry = 1; entry <= 5; ++entry) EXPECT_GT(CountIndex(surface, entry), 100);
  EXPECT_EQ(ReadState(run).record.solidStyle, "W");
}

}  // namespace
}  // namespace zemo
