// Cells typed into the real zemo2's grid editor: the stored texts on the screen and in the rows
// file, the key guide and the clock on row 25, the window over a 50 by 50 grid and the corner
// message.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/scenarios/editor_scenario.h"

namespace zemo {

namespace {

using editor_scenario::kCorners;
using editor_scenario::kScriptEnded;
using editor_scenario::kThreeByThree;
using editor_scenario::LoopRun;
using editor_scenario::Padded;
using editor_scenario::Utf8;

TEST(EditorCells, TypedTextsAreStoredInTheEditorsForm) {
  LoopRun loop;
  loop.AddChild("zemof");
  // (1,1) 0.50, (2,1) abc, (3,1) 1E+10 refused (stays empty), (1,2) 1e3, (2,2) 5E-05.
  const std::string script =
      std::string(kThreeByThree) + "0.50{RET}abc{RET}1E+10{RET}1e3{RET}5E-05{RET}{SNAP ed}{F6}";
  EXPECT_EQ(loop.Start(script, {"-X"}), kScriptEnded);
  const auto& run = loop.run;
  EXPECT_EQ(run.SnapRow("ed", 4), "  0    .5   0");
  EXPECT_EQ(run.SnapRow("ed", 5), "  10   1000 0");
  const auto rows = editor_scenario::RowsFile(run);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], "\"0    10   20   \"");
  EXPECT_EQ(rows[1], "\".5   0         \"");
  EXPECT_EQ(rows[2], "\"1000 0         \"");
  EXPECT_EQ(rows[3], "\"               \"");
}

// CTRL with a letter types its control code, as on the machine's keyboard: in a cell those
// without a meaning of their own are ignored, CTRL+H rubs out as BS does and CTRL+M ends the cell
// as RETURN does.
TEST(EditorCells, ControlCodesTypeNothingButTheKeysTheyAre) {
  LoopRun loop;
  loop.AddChild("zemof");
  std::string ignored;
  for (int code = 0x01; code <= 0x1E; ++code) {
    if (code == 0x08 || code == 0x09 || code == 0x0D || code == 0x1B) continue;
    char hex[8];
    std::snprintf(hex, sizeof hex, "{x%02X}", code);
    ignored += hex;
  }
  const std::string script =
      std::string(kThreeByThree) + "1" + ignored + "2{x0D}13{x08}4{x0D}" + "{SNAP ed}{F6}";
  EXPECT_EQ(loop.Start(script, {"-X"}), kScriptEnded);
  EXPECT_EQ(loop.run.SnapRow("ed", 4), "  0    12   14");
  const auto rows = editor_scenario::RowsFile(loop.run);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[1], "\"12   14        \"");
}

TEST(EditorCells, KeyGuideAndClockOnRow25) {
  LoopRun loop;
  loop.run.SetEnv("PC98_CLOCK", "2026-12-21T10:59:30");
  const std::string script =
      std::string(kThreeByThree) + "{SNAP before}{WAIT 60000}{RET}{SNAP after}";
  EXPECT_EQ(loop.Start(script, {"-X"}), kScriptEnded);
  const auto& run = loop.run;
  const std::string guide = Utf8(u8"  [ 新規 [      [等高線[色分図[立体図 ");
  const std::string rest = Utf8(u8" 読込み  保存 ]R.D.S.] DOS    印刷");
  EXPECT_EQ(run.SnapRow("before", 25), guide + "10:59" + rest);
  // The clock catches up when a key comes back to the editor.
  EXPECT_EQ(run.SnapRow("after", 25), guide + "11:00" + rest);
  EXPECT_EQ(editor_scenario::AttrAt(run, "before", 25, 3), "02");   // a mark
  EXPECT_EQ(editor_scenario::AttrAt(run, "before", 25, 4), "0A");   // a caption, reverse
  EXPECT_EQ(editor_scenario::AttrAt(run, "before", 25, 41), "12");  // the blinking colon
  EXPECT_EQ(editor_scenario::AttrAt(run, "before", 25, 42), "02");
}

TEST(EditorCells, WindowFollowsTheCursorOverA50By50Grid) {
  LoopRun loop;
  // 50 points 10 apart on both axes; the window then moves down by ROLL UP to its last origin,
  // left from column 1 to the last columns, and down one row by scrolling.
  const std::string script =
      "50{F1}50{F1}{SNAP start}{ROLLUP}{ROLLUP}{SNAP rolled}{LEFT}{SNAP left}"
      "{ROLLDOWN}{ROLLDOWN}{SNAP back}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}"
      "{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{SNAP scrolled}";
  EXPECT_EQ(loop.Start(script, {"-X"}), kScriptEnded);
  const auto& run = loop.run;
  struct Case {
    const char* snap;
    const char* firstHeader;  // row 3, columns 8 to 12
    const char* firstLabel;   // row 4, columns 2 to 7
    const char* lastLabel;    // row 22
    const char* markers;      // up (4,78), left (23,8), right (23,77), down (22,78)
  } cases[] = {
      {"start", "0    ", " 0    ", " 180  ", "..>v"},
      {"rolled", "0    ", " 310  ", " 490  ", "^.>."},
      {"left", "360  ", " 310  ", " 490  ", "^<.."},
      {"back", "360  ", " 0    ", " 180  ", ".<.v"},
      {"scrolled", "360  ", " 10   ", " 190  ", "^<.v"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.snap);
    const std::string header = Padded(run, c.snap, 3);
    const size_t x = header.find('X');  // the header's fields start two columns after "X"
    EXPECT_EQ(header.substr(x + 2, 5), c.firstHeader);
    EXPECT_EQ(Padded(run, c.snap, 4).substr(1, 6), c.firstLabel);
    EXPECT_EQ(Padded(run, c.snap, 22).substr(1, 6), c.lastLabel);
    std::string markers;
    markers += Padded(run, c.snap, 4)[77] == '^' ? '^' : '.';
    markers += Padded(run, c.snap, 23)[7] == '<' ? '<' : '.';
    markers += Padded(run, c.snap, 23)[76] == '>' ? '>' : '.';
    markers += Padded(run, c.snap, 22)[77] == 'v' ? 'v' : '.';
    EXPECT_EQ(markers, c.markers);
  }
}

TEST(EditorCells, CornerMessageKeepsTheEditorOnTheSameCell) {
  LoopRun loop;
  loop.AddChild("zemos");
  // The message times out by itself; the editor then edits the cell it left, (2,1).
  const std::string script =
      std::string(kThreeByThree) + "1{RET}{S-F4}{SNAP corner}{WAIT 3000}{SNAP after}";
  EXPECT_EQ(loop.Start(script, {"-X"}), kScriptEnded);
  const auto& run = loop.run;
  EXPECT_EQ(run.SnapRow("corner", 25),
            std::string(15, ' ') + Utf8(u8"４隅のセルには必ずデータを入力して下さい ......"));
  EXPECT_EQ(run.SnapRow("after", 25).rfind(Utf8(u8"  [ 新規 ["), 0), 0u);
  EXPECT_EQ(editor_scenario::AttrAt(run, "after", 3, 13), "0F");  // header of column 2, lit
  EXPECT_EQ(editor_scenario::AttrAt(run, "after", 3, 8), "0B");   // column 1 back to normal
  EXPECT_TRUE(loop.Children().empty());                           // nothing was drawn
}

}  // namespace

}  // namespace zemo
