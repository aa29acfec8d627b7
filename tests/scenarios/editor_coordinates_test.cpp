// Brand-new data through both coordinate dialogs of the real zemo2: the panels, constant and free
// coordinates on both axes, the scrolling of long free entries, and the grid that follows.
#include <gtest/gtest.h>

#include <string>

#include "tests/scenarios/editor_scenario.h"

namespace zemo {

namespace {

using editor_scenario::kScriptEnded;
using editor_scenario::LoopRun;
using editor_scenario::Padded;
using editor_scenario::Utf8;

std::string Blanks(int n) {
  return std::string(n, ' ');
}

TEST(CoordinateDialogs, PanelsOfBothAxes) {
  LoopRun loop;
  EXPECT_EQ(loop.Start("{SNAP x}{RET}{RET}F{SNAP free}C{F1}{SNAP y}", {"-X"}), kScriptEnded);
  const auto& run = loop.run;
  const std::string x = Blanks(39);
  EXPECT_EQ(run.SnapRow("x", 14), x + Utf8(u8"┏━━━ Ｘ座標の入力 ━━━┓"));
  EXPECT_EQ(run.SnapRow("x", 15), x + Utf8(u8"┃ 座標数=[2  ]( 2～50 )    ┃"));
  EXPECT_EQ(run.SnapRow("x", 16), x + Utf8(u8"┃ 開始値=[0    ]           ┃"));
  EXPECT_EQ(run.SnapRow("x", 17), x + Utf8(u8"┃ 間  隔=[C](C;一定 F;不定)┃"));
  EXPECT_EQ(run.SnapRow("x", 18), x + Utf8(u8"┃ 間隔値=[10   ] (>0)      ┃"));
  // One frame character left of the keys, two right of them.
  EXPECT_EQ(run.SnapRow("x", 19), x + Utf8(u8"┗━[f･1]実行  [ESC]中止━━┛"));
  // The free type hides the interval line.
  EXPECT_EQ(run.SnapRow("free", 17), x + Utf8(u8"┃ 間  隔=[F](C;一定 F;不定)┃"));
  EXPECT_EQ(run.SnapRow("free", 18), x + Utf8(u8"┃") + Blanks(26) + Utf8(u8"┃"));
  // The Y panel opens four rows higher and five columns further left, over the X panel.
  const std::string y = Blanks(34);
  EXPECT_EQ(run.SnapRow("y", 10), y + Utf8(u8"┏━━━ Ｙ座標の入力 ━━━┓"));
  EXPECT_EQ(run.SnapRow("y", 11), y + Utf8(u8"┃ 座標数=[2  ]( 2～50 )    ┃"));
  EXPECT_EQ(run.SnapRow("y", 14).rfind(y + Utf8(u8"┃ 間隔値=[10   ] (≠0)     ┃"), 0), 0u);
  EXPECT_EQ(run.SnapRow("y", 15).rfind(y + Utf8(u8"┗━[f･1]実行  [ESC]中止━━┛"), 0), 0u);
  // The X coordinates stand in the editor's header while the Y panel is open.
  EXPECT_EQ(run.SnapRow("y", 3), Utf8(u8"  Y＼X 0    10"));
}

TEST(CoordinateDialogs, ConstantXAndNegativeYInterval) {
  LoopRun loop;
  EXPECT_EQ(loop.Start("4{RET}-20{RET}{RET}2.5{F1}3{RET}{RET}{RET}-5{F1}{SNAP ed}", {"-X"}),
            kScriptEnded);
  const auto& run = loop.run;
  EXPECT_EQ(run.SnapRow("ed", 3), Utf8(u8"  Y＼X -20  -17.5-15  -12.5"));
  // The start lands in the last row and the values grow towards row 1.
  EXPECT_EQ(run.SnapRow("ed", 4), "  10");
  EXPECT_EQ(run.SnapRow("ed", 5), "  5");
  EXPECT_EQ(run.SnapRow("ed", 6), "  0");
  EXPECT_EQ(run.SnapRow("ed", 7), "");
  // The panels are gone.
  for (int row = 10; row <= 22; ++row) EXPECT_EQ(run.SnapRow("ed", row), "") << row;
}

TEST(CoordinateDialogs, SixteenFreeXPointsScrollTheHeader) {
  std::string script = "16{RET}{RET}F{F1}";
  for (int i = 2; i <= 16; ++i) {
    if (i == 15) script += "{SNAP x15}";
    if (i == 16) script += "{SNAP x16}";
    script += std::to_string(i - 1) + "{RET}";
  }
  script += "{SNAP y}{F1}{SNAP ed}";
  LoopRun loop;
  EXPECT_EQ(loop.Start(script, {"-X"}), kScriptEnded);
  const auto& run = loop.run;
  // While coordinate 15 is typed the header shows coordinates 2 to 14, and coordinate 15 is the
  // empty entry field in the 14th column.
  std::string expected15 = Utf8(u8"  Y＼X ");
  for (int k = 1; k <= 13; ++k) expected15 += (std::to_string(k) + "     ").substr(0, 5);
  EXPECT_EQ(Padded(run, "x15", 3).substr(0, expected15.size() + 5), expected15 + "     ");
  std::string expected16 = Utf8(u8"  Y＼X ");
  for (int k = 2; k <= 14; ++k) expected16 += (std::to_string(k) + "     ").substr(0, 5);
  EXPECT_EQ(Padded(run, "x16", 3).substr(0, expected16.size() + 5), expected16 + "     ");
  // After the last one, coordinates 1 to 14 again.
  std::string expectedAfter = Utf8(u8"  Y＼X ");
  for (int k = 0; k <= 13; ++k) expectedAfter += (std::to_string(k) + "     ").substr(0, 5);
  EXPECT_EQ(Padded(run, "y", 3).substr(0, expectedAfter.size()), expectedAfter);
  // The editor shows the first 14 columns with the marker of the columns to the right.
  EXPECT_EQ(Padded(run, "ed", 23).substr(76, 1), ">");
}

TEST(CoordinateDialogs, TwentyOneFreeYPointsScrollTheLabels) {
  std::string script = "{F1}21{RET}{RET}F{F1}{RET}";
  for (int j = 2; j <= 21; ++j) {
    if (j == 20) script += "{SNAP y20}";
    script += std::to_string(j - 1) + "{RET}";
  }
  script += "{SNAP ed}";
  LoopRun loop;
  EXPECT_EQ(loop.Start(script, {"-X"}), kScriptEnded);
  const auto& run = loop.run;
  // While coordinate 20 is typed rows 4 to 21 show coordinates 2 to 19, the entry row is 22.
  for (int row = 4; row <= 21; ++row) {
    const std::string label = " " + (std::to_string(row - 3) + "     ").substr(0, 5);
    EXPECT_EQ(Padded(run, "y20", row).substr(1, 6), label) << row;
  }
  EXPECT_EQ(Padded(run, "y20", 22).substr(0, 8), Blanks(8));
  // In the editor: coordinates 1 to 19 in the label column, and the marker of rows below.
  for (int row = 4; row <= 22; ++row) {
    const std::string label = " " + (std::to_string(row - 4) + "     ").substr(0, 5);
    EXPECT_EQ(Padded(run, "ed", row).substr(1, 6), label) << row;
  }
  EXPECT_EQ(Padded(run, "ed", 22).substr(77, 1), "v");
}

}  // namespace

}  // namespace zemo
