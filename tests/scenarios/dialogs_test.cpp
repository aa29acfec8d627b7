// The condition dialogs of the real zemo2, reached from the grid editor and from the main menu
// over a picture: their panels as the user sees them, where each way out leads, the picture
// under a panel coming back dot for dot, and maps drawn with conditions chosen in a dialog.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/gen_zemo_record.h"
#include "tests/scenarios/main_scenario.h"

namespace zemo {
namespace {

using harness::Rgb;
using main_scenario::kScriptEnded;
using main_scenario::NewFiveByFour;
using main_scenario::ReadState;
using main_scenario::Utf8;

// A panel row as the snapshot's text holds it: blanks up to the panel's column, the line.
std::string At(int column, std::u8string_view line) {
  return std::string(column - 1, ' ') + Utf8(line);
}

struct PanelCase {
  const char* name;
  const char* keys;  // after the data are typed; the snapshot "p" is taken at the dialog
  std::map<int, std::string> rows;
};

const PanelCase kPanelCases[] = {
    {"ColourMapFromTheEditor",
     "{F4}{SNAP p}",
     {
         {10, At(10, u8"┏━━ 色分図の作図条件設定 ━━━━━━━┓")},
         {11, At(10, u8"┃ 値 変 換=[V](V;入力値 D;差分 P;百分率) ┃")},
         {12, At(10, u8"┃                                        ┃")},
         {13, At(10, u8"┃ 作図倍率=[9.7     ](Max= 9.7       )   ┃")},
         {14, At(10, u8"┃ 開 始 値=[10      ](Rec= 10        )   ┃")},
         {15, At(10, u8"┃ 間 隔 値=[5       ](Rec= 4         )   ┃")},
         {16, At(10, u8"┃ 分割面色=[12645   ](低→高順に2～7色)  ┃")},
         {17, At(10, u8"┃ 分割面数=[17]( 5, 9,17,33)             ┃")},
         {18, At(10, u8"┃ 境界線色=[0 ]([-]は境界線無し)         ┃")},
         {19, At(10, u8"┃  <色ｺｰﾄﾞ>  0黒 1青 2緑 3水 4赤 5紫 6黄 ┃")},
         {20, At(10, u8"┃            7白 8暗灰 9暗青 A暗緑 B暗水 ┃")},
         {21, At(10, u8"┃            C暗赤 D暗紫 E暗黄 F明灰     ┃")},
         {22, At(10, u8"┗━━[f･1]実行  [f･5]中止  [ESC]ｷｬﾝｾﾙ━━┛")},
         {23, ""},
         {24, ""},
         {25, Utf8(u8"       入力値  :      平均値 =30.75    最大値 =70       最小値 =10")},
     }},
    // D with reference 10: the reference line comes back and the converted statistics stand on
    // row 24; leaving the reference field recommends from the converted range 0 to 60.
    {"ColourMapWithADifference",
     "{F4}D{RET}{DEL}{DEL}10{RET}{SNAP p}",
     {
         {12, At(10, u8"┃ 基 準 値=[10      ]                    ┃")},
         {14, At(10, u8"┃ 開 始 値=[4       ](Rec= 4         )   ┃")},
         {15, At(10, u8"┃ 間 隔 値=[4       ](Rec= 4         )   ┃")},
         {24, Utf8(u8"       差分値  :      平均値 =20.75    最大値 =60       最小値 =0")},
     }},
    {"ColourMapOverThePicture",
     "{S-F4}h{SNAP p}",
     {
         {1, Utf8(u8"  ぜもらくⅡ＿色分図         NEW_FILE.ZE2")},
         {11, At(10, u8"┃ 値 変 換=[V](V;入力値 D;差分 P;百分率) ┃")},
         {17, At(10, u8"┃ 分割面数=[17]( 5, 9,17,33)             ┃")},
     }},
    {"ColourListChanged",
     "{F4}{DOWN}{DOWN}{DOWN}{DOWN}{DEL}{DEL}{DEL}{DEL}{DEL}1234{RET}{SNAP p}",
     {
         {14, At(10, u8"┃ 開 始 値=[10      ](Rec= 20        )   ┃")},
         {15, At(10, u8"┃ 間 隔 値=[5       ](Rec= 5         )   ┃")},
         {16, At(10, u8"┃ 分割面色=[1234    ](低→高順に2～7色)  ┃")},
         {17, At(10, u8"┃ 分割面数=[13]( 4, 7,13,25)             ┃")},
     }},
    {"ContourMapFromTheEditor",
     "{F3}{SNAP p}",
     {
         {15, At(10, u8"┏━━━ 線分図の作図条件設定 ━━━━━━┓")},
         {16, At(10, u8"┃ 値 変 換=[V](V;入力値 D;差分 P;百分率) ┃")},
         {17, At(10, u8"┃                                        ┃")},
         {18, At(10, u8"┃ 作図倍率=[9.7     ](Max= 9.7       )   ┃")},
         {19, At(10, u8"┃ 開 始 値=[10      ]                    ┃")},
         {20, At(10, u8"┃ 間 隔 値=[5       ]                    ┃")},
         {21, At(10, u8"┃ 図 様 式=[N](N;通常 D;立体細 F;立体太) ┃")},
         {22, At(10, u8"┗━━ [f･1]実行  [f･5]中止  [ESC]ｷｬﾝｾﾙ ━┛")},
         {24, ""},
         {25, Utf8(u8"       入力値  :      平均値 =30.75    最大値 =70       最小値 =10")},
     }},
    // P presets the reference to the entered maximum; V again hides it and blanks row 24.
    {"ContourMapPercentThenValues",
     "{F3}P{SNAP p}V{SNAP v}",
     {
         {17, At(10, u8"┃ 基 準 値=[70      ]                    ┃")},
     }},
    {"StereogramFromTheEditor",
     "{F8}{SNAP p}",
     {
         {16, At(16, u8"┏━━━ ＲＤＳ作図条件の設定 ━━━┓")},
         {17, At(16, u8"┃ 描画法=[0]   (0;平行法  1;交差法)┃")},
         {18, At(16, u8"┃ 階層数=[15]  (2 ～  15)          ┃")},
         {19, At(16, u8"┃ ﾄﾞｯﾄ数=[1000](1 ～9999)          ┃")},
         {20, At(16, u8"┗━[f･1]実行 [f･5]中止 [ESC]ｷｬﾝｾﾙ━┛")},
         {24, ""},
         {25, ""},
     }},
    {"StereogramOverThePicture",
     "{S-F3}r{SNAP p}",
     {
         {1, Utf8(u8"  ぜもらくⅡ＿等値線         NEW_FILE.ZE2")},
         {18, At(16, u8"┃ 階層数=[15]  (2 ～  15)          ┃")},
     }},
    {"SolidViewOverThePicture",
     "{S-F4}d{SNAP p}",
     {
         {4, At(10, u8"┏━━━━━ 立体図の作図条件設定 ━━━━━┓")},
         {5, At(10, u8"┃ 値 変 換=[V](  V;入力値 D;差分 P;百分率) ┃")},
         {6, At(10, u8"┃                                          ┃")},
         {7, At(10, u8"┃ 作図倍率=[8.9     ](Max=8.9            ) ┃")},
         {8, At(10, u8"┃ 高さ倍率=[.22     ]                      ┃")},
         {9, At(10, u8"┃ 水 準 値=[0       ](Max= 10            ) ┃")},
         {10, At(10, u8"┃ 水平角度=[30      ](180;左側～-180;右側) ┃")},
         {11, At(10, u8"┃ 俯瞰角度=[45      ](0;真上  ～  90;真横) ┃")},
         {12, At(10, u8"┃ 寸法変換=[Y]       (Y;する  N;しない   ) ┃")},
         {13, At(10, u8"┃ 図 様 式=[W]       (W;ﾜｲﾔｰﾌﾚｰﾑ  S;ｻｰﾌｪｽ) ┃")},
         {14, At(10, u8"┃                                          ┃")},
         {15, At(10, u8"┃ 描画密度=[M]       (L;粗  M;中  H;密)    ┃")},
         {16, At(10, u8"┃ 隠線処理=[Y]       (Y;する  N;しない)    ┃")},
         {17, At(10, u8"┃                                          ┃")},
         {21, At(10, u8"┃                                          ┃")},
         {22, At(10, u8"┗━━ [f･1]実行  [f･5]中止  [ESC]ｷｬﾝｾﾙ ━━┛")},
         {23, ""},
         {24, ""},
         {25, Utf8(u8"       入力値  :      平均値 =30.75    最大値 =70       最小値 =10")},
     }},
    {"ContourMapOverThePicture",
     "{S-F4}t{SNAP p}",
     {
         {1, Utf8(u8"  ぜもらくⅡ＿色分図         NEW_FILE.ZE2")},
         {15, At(10, u8"┏━━━ 線分図の作図条件設定 ━━━━━━┓")},
         {16, At(10, u8"┃ 値 変 換=[V](V;入力値 D;差分 P;百分率) ┃")},
         {17, At(10, u8"┃                                        ┃")},
         {18, At(10, u8"┃ 作図倍率=[9.7     ](Max= 9.7       )   ┃")},
         {21, At(10, u8"┃ 図 様 式=[N](N;通常 D;立体細 F;立体太) ┃")},
         {22, At(10, u8"┗━━ [f･1]実行  [f･5]中止  [ESC]ｷｬﾝｾﾙ ━┛")},
         {25, Utf8(u8"       入力値  :      平均値 =30.75    最大値 =70       最小値 =10")},
     }},
    // The density chosen before the surface comes back with the wire frame.
    {"SolidBackToTheWireFrame",
     "{F5}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{RET}H{UP}S{SNAP s}W{SNAP p}",
     {
         {13, At(10, u8"┃ 図 様 式=[W]       (W;ﾜｲﾔｰﾌﾚｰﾑ  S;ｻｰﾌｪｽ) ┃")},
         {14, At(10, u8"┃                                          ┃")},
         {15, At(10, u8"┃ 描画密度=[H]       (L;粗  M;中  H;密)    ┃")},
         {16, At(10, u8"┃ 隠線処理=[Y]       (Y;する  N;しない)    ┃")},
         {17, At(10, u8"┃                                          ┃")},
         {18, At(10, u8"┃                                          ┃")},
         {19, At(10, u8"┃                                          ┃")},
         {20, At(10, u8"┃                                          ┃")},
         {21, At(10, u8"┃                                          ┃")},
     }},
    // The surface: recommended levels for 9 divisions of the range 10 to 70.
    {"SolidSurfaceFromTheEditor",
     "{F5}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}S{SNAP p}",
     {
         {13, At(10, u8"┃ 図 様 式=[S]       (W;ﾜｲﾔｰﾌﾚｰﾑ  S;ｻｰﾌｪｽ) ┃")},
         {14, At(10, u8"┃ 開 始 値=[10      ](Rec= 20         )    ┃")},
         {15, At(10, u8"┃ 間 隔 値=[10      ](Rec= 5          )    ┃")},
         {16, At(10, u8"┃ 分割面色=[12645   ](低→高順に2～7色)    ┃")},
         {17, At(10, u8"┃ 分割面数=[9 ]      ( 5, 9,17,33)         ┃")},
         {18, At(10, u8"┃ 境界線色=[0 ]      ([-]は境界線無し )    ┃")},
         {19, At(10, u8"┃  <色ｺｰﾄﾞ>  0黒 1青 2緑 3水 4赤 5紫 6黄   ┃")},
         {20, At(10, u8"┃            7白 8暗灰 9暗青 A暗緑 B暗水   ┃")},
         {21, At(10, u8"┃            C暗赤 D暗紫 E暗黄 F明灰       ┃")},
     }},
    // Four colours replace the count 9 by the count at its place in the new list, 7; the
    // snapshot is taken in the count field.
    {"SolidSurfaceColoursChanged",
     "{S-F3}d{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}S{RET}{RET}{RET}"
     "{DEL}{DEL}{DEL}{DEL}{DEL}1234{RET}{SNAP p}",
     {
         {14, At(10, u8"┃ 開 始 値=[10      ](Rec= 20         )    ┃")},
         {15, At(10, u8"┃ 間 隔 値=[10      ](Rec= 10         )    ┃")},
         {16, At(10, u8"┃ 分割面色=[1234    ](低→高順に2～7色)    ┃")},
         // The count field is being edited: its text is FormatInt(7, 2).
         {17, At(10, u8"┃ 分割面数=[7 ]      ( 4, 7,13,25)         ┃")},
     }},
};

void PrintTo(const PanelCase& c, std::ostream* os) {
  *os << c.name;
}

class DialogPanel : public ::testing::TestWithParam<PanelCase> {};

TEST_P(DialogPanel, ShowsItsRows) {
  const PanelCase& c = GetParam();
  harness::Run run;
  ASSERT_EQ(run.Start("zemo2", NewFiveByFour() + c.keys, {"-"}), kScriptEnded);
  for (const auto& [row, text] : c.rows) EXPECT_EQ(run.SnapRow("p", row), text) << "row " << row;
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogPanel, ::testing::ValuesIn(kPanelCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DialogPanel, VHidesTheReferenceAndBlanksRow24) {
  harness::Run run;
  ASSERT_EQ(run.Start("zemo2", NewFiveByFour() + "{F3}P{RET}{RET}{SNAP p}{UP}{UP}V{SNAP v}", {"-"}),
            kScriptEnded);
  EXPECT_EQ(run.SnapRow("p", 24),
            Utf8(u8"       百分率  :      平均値 =43.92    最大値 =100      最小値 =14.28"));
  EXPECT_EQ(run.SnapRow("v", 17), At(10, u8"┃                                        ┃"));
  EXPECT_EQ(run.SnapRow("v", 24), "");
  // Back to V: a sixteenth of the entered range 60 gives 4, the first level 10 + 4.
  EXPECT_EQ(run.SnapRow("v", 19), At(10, u8"┃ 開 始 値=[14      ]                    ┃"));
  EXPECT_EQ(run.SnapRow("v", 20), At(10, u8"┃ 間 隔 値=[4       ]                    ┃"));
}

// ---- Refusals, through the real program

// A field with a value that breaks its rule beeps, is edited again and holds the dialog: ESC,
// f.1 and f.5 beep too and the panel stays. Mended, f.5 stores it: the dialog opened again shows
// the new value.
struct RefusalCase {
  const char* name;
  const char* keys;  // after the data: {SNAP stuck} after the refused keys, {SNAP again} reopened
  uint32_t beeps;
  int row;
  int column;  // the panel's
  std::u8string_view stuck;
  std::u8string_view again;
};

const RefusalCase kRefusalCases[] = {
    {"ColourMapScaleAboveMax",
     "{F4}{RET}{DEL}{DEL}{DEL}10{ESC}{F1}{F5}{SNAP stuck}{DEL}{DEL}5{F5}{F4}{SNAP again}", 3, 13,
     10, u8"┃ 作図倍率=[10      ](Max= 9.7       )   ┃",
     u8"┃ 作図倍率=[5       ](Max= 9.7       )   ┃"},
    {"ColourMapPercentOfZero",
     "{F4}P{RET}{DEL}{DEL}0{ESC}{F1}{F5}{SNAP stuck}{DEL}50{F5}{F4}{SNAP again}", 3, 12, 10,
     u8"┃ 基 準 値=[0       ]                    ┃",
     u8"┃ 基 準 値=[50      ]                    ┃"},
    {"ColourMapOneColour",
     "{F4}{DOWN}{DOWN}{DOWN}{DOWN}{DEL}{DEL}{DEL}{DEL}{DEL}1{ESC}{F1}{F5}{SNAP stuck}{RIGHT}2{F5}"
     "{F4}{SNAP again}",
     3, 16, 10, u8"┃ 分割面色=[1       ](低→高順に2～7色)  ┃",
     u8"┃ 分割面色=[12      ](低→高順に2～7色)  ┃"},
    {"ContourMapIntervalOfZero",
     "{F3}{RET}{RET}{RET}{DEL}0{ESC}{F1}{F5}{SNAP stuck}{DEL}2{F5}{F3}{SNAP again}", 3, 20, 10,
     u8"┃ 間 隔 値=[0       ]                    ┃",
     u8"┃ 間 隔 値=[2       ]                    ┃"},
    {"StereogramSixteenLevels", "{F8}{RET}16{ESC}{F1}{F5}{SNAP stuck}12{F5}{F8}{SNAP again}", 3, 18,
     16, u8"┃ 階層数=[16]  (2 ～  15)          ┃", u8"┃ 階層数=[12]  (2 ～  15)          ┃"},
    {"SolidViewElevationBelowZero",
     "{F5}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DEL}{DEL}-1{ESC}{F1}{F5}{SNAP stuck}{DEL}{DEL}90{F5}{F5}"
     "{SNAP again}",
     3, 11, 10, u8"┃ 俯瞰角度=[-1      ](0;真上  ～  90;真横) ┃",
     u8"┃ 俯瞰角度=[90      ](0;真上  ～  90;真横) ┃"},
    {"SolidSurfaceOneColour",
     "{F5}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}S{RET}{RET}{RET}{DEL}{DEL}{DEL}{DEL}{DEL}1{ESC}"
     "{F1}{F5}{SNAP stuck}{RIGHT}2{F5}{F5}{SNAP again}",
     3, 16, 10, u8"┃ 分割面色=[1       ](低→高順に2～7色)    ┃",
     u8"┃ 分割面色=[12      ](低→高順に2～7色)    ┃"},
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
  *os << c.name;
}

class DialogRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(DialogRefusal, HoldsTheDialogUntilMended) {
  const RefusalCase& c = GetParam();
  harness::Run run;
  run.KeepMachine();
  ASSERT_EQ(run.Start("zemo2", NewFiveByFour() + c.keys, {"-"}), kScriptEnded);
  EXPECT_EQ(run.SnapRow("stuck", c.row), At(c.column, c.stuck));
  EXPECT_EQ(run.SnapRow("again", c.row), At(c.column, c.again));
  EXPECT_EQ(run.machine()->beeps.load(), c.beeps);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogRefusal, ::testing::ValuesIn(kRefusalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Ways out

struct WayOutCase {
  const char* name;
  const char* keys;          // after the data
  std::u8string_view row1;   // the title bar afterwards
  std::u8string_view row25;  // a text of row 25 afterwards
  int requestCode;           // in the state file the last child was handed, 0 for none
};

const WayOutCase kWayOutCases[] = {
    {"F5BackToTheEditor", "{F4}{F5}{SNAP after}", u8"データ更新", u8"", 0},
    {"EscBackToTheEditor", "{F3}{RET}{DEL}{DEL}{DEL}5{ESC}{SNAP after}", u8"データ更新", u8"", 0},
    {"F5BackToTheMenu", "{S-F3}t{F5}{SNAP after}", u8"等値線", u8"N:新規", 13},
    {"EscBackToTheMenu", "{S-F3}h{ESC}{SNAP after}", u8"等値線", u8"N:新規", 13},
    {"StereogramEscToTheMenu", "{S-F4}r{ESC}{SNAP after}", u8"色分図", u8"N:新規", 14},
    {"F1DrawsTheColourMap", "{S-F3}h{F1}{SNAP after}", u8"色分図", u8"N:新規", 14},
    {"F1DrawsTheContourMap", "{F3}{F1}{SNAP after}", u8"等値線", u8"N:新規", 13},
    {"StereogramF1DrawsTheStereogram", "{F8}{F1}{SNAP after}", u8"ＲＤＳ(^_^)", u8"N:新規", 18},
    {"SolidF1DrawsTheSolidView", "{F5}{F1}{SNAP after}", u8"立体図", u8"N:新規", 15},
    {"SolidF5BackToTheEditor", "{F5}{F5}{SNAP after}", u8"データ更新", u8"", 0},
    {"SolidEscBackToTheMenu", "{S-F4}d{ESC}{SNAP after}", u8"色分図", u8"N:新規", 14},
};

void PrintTo(const WayOutCase& c, std::ostream* os) {
  *os << c.name;
}

class DialogWayOut : public ::testing::TestWithParam<WayOutCase> {};

TEST_P(DialogWayOut, LeadsBackOrToTheDrawing) {
  const WayOutCase& c = GetParam();
  harness::Run run;
  ASSERT_EQ(run.Start("zemo2", NewFiveByFour() + c.keys, {"-"}), kScriptEnded);
  EXPECT_NE(run.SnapRow("after", 1).find(Utf8(c.row1)), std::string::npos)
      << run.SnapRow("after", 1);
  EXPECT_NE(run.SnapRow("after", 25).find(Utf8(c.row25)), std::string::npos)
      << run.SnapRow("after", 25);
  for (int row = 10; row <= 23; ++row) {
    EXPECT_EQ(run.SnapRow("after", row).find(Utf8(u8"┃")), std::string::npos) << "row " << row;
  }
  if (c.requestCode != 0) {
    EXPECT_EQ(ReadState(run).record.requestCode, c.requestCode);
  }
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogWayOut, ::testing::ValuesIn(kWayOutCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The picture under the panel

struct RestoreCase {
  const char* name;
  const char* picture;  // draws the picture the menu then stands over
  const char* dialog;   // opens the dialog, edits and leaves it
};

const RestoreCase kRestoreCases[] = {
    {"ColourMapOverAContourMap", "{S-F3}", "h{RET}{DEL}{DEL}{DEL}3{F5}"},
    {"ContourMapOverAColourMap", "{S-F4}", "tD{RET}{DEL}{DEL}1{ESC}"},
    {"StereogramOverAColourMap", "{S-F4}", "r1{RET}9 {F5}"},
    {"SolidViewOverAColourMap", "{S-F4}", "d{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}S{ESC}"},
};

void PrintTo(const RestoreCase& c, std::ostream* os) {
  *os << c.name;
}

class DialogRestore : public ::testing::TestWithParam<RestoreCase> {};

TEST_P(DialogRestore, GraphicsComeBackDotForDot) {
  const RestoreCase& c = GetParam();
  harness::Run run;
  const std::string script =
      NewFiveByFour() + c.picture + "{SNAP before}" + c.dialog + "{SNAP after}";
  ASSERT_EQ(run.Start("zemo2", script, {"-"}), kScriptEnded);
  const harness::Picture before = run.SnapGraphics("before");
  const harness::Picture after = run.SnapGraphics("after");
  ASSERT_EQ(before.dots.size(), 640u * 400u);
  EXPECT_TRUE(before.dots == after.dots) << "the picture under the panel changed";
  EXPECT_EQ(before.palette, after.palette);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogRestore, ::testing::ValuesIn(kRestoreCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Maps drawn with the conditions chosen in a dialog

// Four colours 1 2 3 4 (blue, green, cyan, red) replace the count 17 by 13.
TEST(DialogEndToEnd, ColourMapOfFourColoursAndThirteenDivisions) {
  harness::Run run;
  const std::string script = NewFiveByFour() +
                             "{F4}{DOWN}{DOWN}{DOWN}{DOWN}{DEL}{DEL}{DEL}{DEL}{DEL}1234{RET}"
                             "{F1}{SNAP map}";
  ASSERT_EQ(run.Start("zemo2", script, {"-"}), kScriptEnded);
  const ConditionRecord r = ReadState(run).record;
  EXPECT_EQ(r.mapColours, "1234   ");
  EXPECT_EQ(r.mapDivisionCount, 13);
  EXPECT_EQ(r.unsavedChanges, -1);
  EXPECT_EQ(r.screenContent, 2) << "handed over from the editor";
  EXPECT_NE(run.SnapRow("map", 1).find(Utf8(u8"色分図")), std::string::npos);

  const harness::Picture pic = run.SnapGraphics("map");
  const int colours[] = {0x00F, 0xF00, 0xF0F, 0x0F0};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(pic.palette.at(k + 1), Rgb(colours[k])) << k + 1;
  // The plot (126, 54) to (514, 345) holds the four division colours and no fifth.
  std::map<uint32_t, int> used;
  for (int y = 60; y < 340; ++y) {
    for (int x = 130; x < 510; ++x) ++used[pic.At(x, y)];
  }
  for (uint32_t entry = 1; entry <= 4; ++entry) EXPECT_GT(used[entry], 0) << "entry " << entry;
  EXPECT_EQ(used[5], 0);
  // The legend column right of the plot: 13 boxes between 14 outline lines (entry 15), the
  // lowest division at the bottom in the first colour.
  int outlines = 0;
  for (int y = 40; y < 360; ++y) outlines += pic.At(540, y) == 15;
  EXPECT_EQ(outlines, 14);
  EXPECT_EQ(pic.At(540, 255), 1u);
}

TEST(DialogEndToEnd, ContourMapInThickReliefWithAnotherInterval) {
  harness::Run run;
  const std::string script =
      NewFiveByFour() + "{F3}{RET}{RET}{RET}{DEL}{DEL}{DEL}10{RET}F{F1}{SNAP relief}";
  ASSERT_EQ(run.Start("zemo2", script, {"-"}), kScriptEnded);
  const ConditionRecord r = ReadState(run).record;
  EXPECT_EQ(r.contourStyle, "F");
  EXPECT_FLOAT_EQ(r.mapInterval, 10);
  EXPECT_FLOAT_EQ(r.mapStartValue, 10);
  EXPECT_EQ(r.unsavedChanges, -1);
  EXPECT_NE(run.SnapRow("relief", 1).find(Utf8(u8"等値線")), std::string::npos);

  // The same map in the normal style differs: relief fills the plot and shades its lines.
  harness::Run plain;
  ASSERT_EQ(
      plain.Start("zemo2", NewFiveByFour() + "{F3}{RET}{RET}{RET}{DEL}{DEL}{DEL}10{F1}{SNAP plain}",
                  {"-"}),
      kScriptEnded);
  EXPECT_EQ(ReadState(plain).record.contourStyle, "N");
  EXPECT_FALSE(plain.SnapGraphics("plain").dots == run.SnapGraphics("relief").dots);
}

// f.1 hands the solid view's conditions on with the request to draw it.
TEST(DialogEndToEnd, SolidViewConditionsGoToTheSolidProgram) {
  harness::Run run;
  const std::string script = NewFiveByFour() +
                             "{F5}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}N{DOWN}S{RET}{RET}{RET}"
                             "{DEL}{DEL}{DEL}{DEL}{DEL}1234{RET}{RET}-{F1}{SNAP after}";
  run.Start("zemo2", script, {"-"});
  const ConditionRecord r = ReadState(run).record;
  EXPECT_EQ(r.requestCode, 15);
  EXPECT_EQ(r.solidStyle, "S");
  EXPECT_EQ(r.solidDimensionConversion, "N");
  EXPECT_EQ(r.solidColours, "1234   ");
  EXPECT_EQ(r.solidDivisionCount, 7);
  EXPECT_EQ(r.solidBoundaryColour, "-");
  EXPECT_EQ(r.unsavedChanges, -1);
}

// Entered values 10 to 50 on X 0, 50, 100 and Y 0, 50, opened in V: D with reference 5 and back
// to V recalculate the base level (0, as 50 / 10 > 2) under "Max=" 10, and the height 0.83.
TEST(DialogEndToEnd, SolidViewRecalculatesHeightAndBase) {
  harness::Run run;
  const std::string script =
      "{RET}3{RET}{RET}{RET}{DEL}{DEL}{DEL}{DEL}{DEL}50{F1}"  // X: 3 points, 50 apart
      "{RET}{RET}{RET}{DEL}{DEL}{DEL}{DEL}{DEL}50{F1}"        // Y: 2 points, 50 apart
      "10{RET}30{RET}50{RET}20{RET}40{RET}50{RET}"
      "{F5}D{RET}{DEL}{DEL}5{RET}{UP}{UP}V{SNAP v}{F1}";
  ASSERT_EQ(run.Start("zemo2", script, {"-"}), kScriptEnded);
  EXPECT_EQ(run.SnapRow("v", 8), At(10, u8"┃ 高さ倍率=[.83     ]                      ┃"));
  EXPECT_EQ(run.SnapRow("v", 9), At(10, u8"┃ 水 準 値=[0       ](Max=10             ) ┃"));
  EXPECT_EQ(run.SnapRow("v", 24), "");
  // f.1 hands them to the solid program.
  const ConditionRecord r = ReadState(run).record;
  EXPECT_FLOAT_EQ(r.solidHeightScale, 0.83f);
  EXPECT_FLOAT_EQ(r.solidBaseLevel, 0);
}

}  // namespace
}  // namespace zemo
