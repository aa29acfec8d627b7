// The request loop of the real zemo2, run as a copy beside stand-in children that log what they
// were given and leave in the exchange files what the test asks of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/scenarios/main_scenario.h"

namespace zemo {

namespace {

using main_scenario::kScriptEnded;
using main_scenario::LoopRun;
using main_scenario::ReadState;
using main_scenario::Utf8;

// The title screen's load item: the first request is 6, the load screen.
const std::string kLoadFromTitle = "{RIGHT}{RET}";
const std::string kLoadScreen = "zemof B:\\/0 rc=6";
const std::string kSaveScreen = "zemof B:\\/1 rc=";
// What a load leaves for the keys that need a grid.
const std::string kSomeData = "xc=3,yc=2,";

bool StartsWith(const std::string& line, const std::string& prefix) {
  return line.rfind(prefix, 0) == 0;
}

// The children's calls after the first load, each checked by the start of its log line.
void ExpectCallsAfterLoad(const LoopRun& loop, const std::vector<std::string>& expected) {
  const std::vector<std::string> calls = loop.Children();
  ASSERT_GE(calls.size(), 1u);
  EXPECT_TRUE(StartsWith(calls[0], kLoadScreen)) << calls[0];
  ASSERT_EQ(calls.size(), expected.size() + 1) << ::testing::PrintToString(calls);
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_TRUE(StartsWith(calls[i + 1], expected[i])) << calls[i + 1] << " / " << expected[i];
  }
}

bool RowHas(const LoopRun& loop, const std::string& snap, int row, std::u8string_view text) {
  return loop.run.SnapRow(snap, row).find(Utf8(text)) != std::string::npos;
}

// ---- The main menu's keys

struct MenuCase {
  const char* name;
  const char* screen;       // what the load screen leaves: "sc=4", "sc=5,ss=S,us=-1", ...
  std::u8string_view keys;  // typed in the main menu; a snapshot "m" shows row 25 where asked
  std::vector<std::string> calls;
  const char8_t* row25 = nullptr;
  int status = kScriptEnded;
};

const MenuCase kMenuCases[] = {
    // The condition dialogs open over a picture the stand-in drew on a grid of 3 by 3, and show
    // the statistics line on row 25.
    {"F3ContourDialog",
     "sc=4,xc=3,yc=3",
     u8"{S-F3}{F3}{SNAP m}{ESC}{F7}",
     {"zemos B:\\ rc=13", kSaveScreen + "7"},
     u8"入力値  :"},
    {"LetterT", "sc=4,xc=3,yc=3", u8"{S-F3}t{SNAP m}", {"zemos B:\\ rc=13"}, u8"入力値  :"},
    {"KanaKa", "sc=4,xc=3,yc=3", u8"{S-F3}ｶ{SNAP m}", {"zemos B:\\ rc=13"}, u8"入力値  :"},
    {"ShiftF3OverAContourMapIgnored", "sc=3", u8"{S-F3}{F7}", {kSaveScreen + "7"}},
    {"ShiftF3DrawsTheContourMap", "sc=4", u8"{S-F3}", {"zemos B:\\ rc=13 sc=4"}},
    {"F4ColourDialog", "sc=3,xc=3,yc=3", u8"{S-F4}h{SNAP m}", {"zemos B:\\ rc=14"}, u8"入力値  :"},
    {"ShiftF4OverAColourMapChangesColours", "sc=4", u8"{S-F4}{ESC}{F7}", {kSaveScreen + "7"}},
    {"ShiftF4DrawsTheColourMap", "sc=3", u8"{S-F4}", {"zemos B:\\ rc=14"}},
    {"F5SolidDialog", "sc=3,xc=3,yc=3", u8"{S-F4}d{SNAP m}", {"zemos B:\\ rc=14"}, u8"入力値  :"},
    {"ShiftF5OverASurfaceChangesColours", "sc=5,ss=S", u8"{S-F5}{ESC}{F7}", {kSaveScreen + "7"}},
    {"ShiftF5OverAWireFrameIgnored", "sc=5,ss=W", u8"{S-F5}{F7}", {kSaveScreen + "7"}},
    {"ShiftF5DrawsTheSolidView", "sc=4", u8"{S-F5}", {"zemod B:\\ rc=15"}},
    {"F8StereogramDialog",
     "sc=3,xc=3,yc=3",
     u8"{S-F4}r{ESC}{F7}",
     {"zemos B:\\ rc=14", kSaveScreen + "7"}},
    // Without a grid of the record's size (the load left counts the grid in memory lacks) a
    // dialog is refused with a beep and the menu stays.
    {"DialogWithoutItsGridRefused", "sc=3,xc=3,yc=3", u8"h{F7}", {kSaveScreen + "7"}},
    {"ShiftF8OverAStereogramIgnored", "sc=8", u8"{S-F8}{F7}", {kSaveScreen + "7"}},
    {"ShiftF8DrawsTheStereogram", "sc=3", u8"{S-F8}", {"zemos B:\\ rc=18"}},
    {"LLoads", "sc=4", u8"l", {kLoadScreen}},
    {"KanaToSaves", "sc=4", u8"ﾄ", {kSaveScreen + "7"}},
    {"ShiftF7SavesThenQuits", "sc=4,us=-1", u8"{S-F7}", {kSaveScreen + "17"}},
    {"PPrintsAfterTheDialog", "sc=4", u8"p{F1}", {"zemop B:\\ rc=10"}},
    {"PDialogStoredWithoutPrinting", "sc=4", u8"p{F5}{F7}", {kSaveScreen + "7"}},
    {"PDialogCancelled", "sc=4", u8"ｾ{ESC}{F7}", {kSaveScreen + "7"}},
    {"UnusedKeysIgnored", "sc=4", u8"{S-F6}{S-F9}{S-F10}X{HELP}{F7}", {kSaveScreen + "7"}},
    {"NewDataUnsavedNKeepsTheMenu",
     "sc=4,us=-1",
     u8"n{SNAP m}n{F7}",
     {kSaveScreen + "7"},
     u8"データが保存されていません。実行しますか (Y:実行 N:中止 S:保存後実行)?　N"},
    {"NewDataUnsavedSSavesFirst", "sc=4,us=-1", u8"{F1}s", {kSaveScreen + "11"}},
    {"NewDataOnCoordinatesUnsavedSSavesFirst", "sc=4,us=-1", u8"{S-F1}ﾄ", {kSaveScreen + "31"}},
    {"QuitSavedN",
     "sc=4,us=0",
     u8"{ESC}{SNAP m}n{F7}",
     {kSaveScreen + "7"},
     u8"終了しますか (Y/N)?  N"},
    {"QuitUnsavedN",
     "sc=4,us=-1",
     u8"ﾀ{SNAP m}x{F7}",
     {kSaveScreen + "7"},
     u8"データが保存されていません。終了しますか (Y:終了 N:中止 S:保存後終了)?  N"},
    // Saved data: S at the quit prompt saves and quits all the same; the save ends the program.
    {"QuitSavedSSavesThenQuits",
     "sc=4,us=0",
     u8"q{SNAP m}s",
     {kSaveScreen + "17"},
     u8"終了しますか (Y/N)?  N",
     0},
};

class MainMenuKeys : public ::testing::TestWithParam<MenuCase> {};

TEST_P(MainMenuKeys, GiveTheirRequest) {
  const MenuCase& c = GetParam();
  LoopRun loop;
  loop.AddChild("zemof", std::string("rc=7,") + kSomeData + c.screen);
  loop.AddChild("zemos");
  loop.AddChild("zemod");
  loop.AddChild("zemop");
  EXPECT_EQ(loop.Start(kLoadFromTitle + Utf8(c.keys)), c.status);
  ExpectCallsAfterLoad(loop, c.calls);
  if (c.row25) {
    EXPECT_TRUE(RowHas(loop, "m", 25, c.row25)) << loop.run.SnapRow("m", 25);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, MainMenuKeys, ::testing::ValuesIn(kMenuCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A key typed while a message stands ends it and is then discarded by the menu: here the
// message of a drawing program that ended abnormally.
TEST(MainMenu, KeyTypedWhileAMessageStandsIsDiscarded) {
  LoopRun loop;
  loop.AddChild("zemof", std::string("rc=7,") + kSomeData + "sc=4");
  loop.AddChild("zemos", "end=5");
  EXPECT_EQ(loop.Start(kLoadFromTitle + "{S-F3}L{F7}"), kScriptEnded);
  ExpectCallsAfterLoad(loop, {"zemos B:\\ rc=13", kSaveScreen + "7"});
}

// ---- No data, no drawing

struct NoDataCase {
  const char* name;
  const char8_t* key;
};

const NoDataCase kNoDataCases[] = {
    {"F3", u8"{F3}"},        {"T", u8"t"},       {"KanaKa", u8"ｶ"},
    {"ShiftF3", u8"{S-F3}"}, {"F4", u8"{F4}"},   {"H", u8"H"},
    {"ShiftF4", u8"{S-F4}"}, {"F5", u8"{F5}"},   {"D", u8"d"},
    {"ShiftF5", u8"{S-F5}"}, {"F8", u8"{F8}"},   {"R", u8"ｽ"},
    {"ShiftF8", u8"{S-F8}"}, {"F10", u8"{F10}"}, {"P", u8"p"},
};

class NoData : public ::testing::TestWithParam<NoDataCase> {};

// A load that loaded nothing leaves the point counts 0: the keys that work on a grid beep, and
// the menu stays as it was.
TEST_P(NoData, DrawingAndDialogKeysBeepAndChangeNothing) {
  LoopRun loop;
  loop.run.KeepMachine();
  loop.AddChild("zemof", "rc=7,us=0");
  loop.AddChild("zemos");
  loop.AddChild("zemod");
  loop.AddChild("zemop");
  const int status =
      loop.Start(kLoadFromTitle + "{SNAP before}" + Utf8(GetParam().key) + "{SNAP after}{F7}");
  EXPECT_EQ(status, kScriptEnded);
  EXPECT_EQ(loop.run.machine()->beeps.load(), 1u);
  EXPECT_EQ(loop.run.SnapText("after"), loop.run.SnapText("before"));
  ExpectCallsAfterLoad(loop, {kSaveScreen + "7 sc=0 us=0 pf=0"});
}

INSTANTIATE_TEST_SUITE_P(Table, NoData, ::testing::ValuesIn(kNoDataCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct KeyLineCase {
  const char* name;
  const char* screen;
  const char8_t* row25;
};

const KeyLineCase kKeyLineCases[] = {
    {"AllMarks", "sc=4",
     u8"  [N:新規[A:更新[T:等高[H:色分[D:立体 10:00 L:読込 S:保存]R:RDS ]M:DOS  P:印刷"},
    {"ContourMap", "sc=3",
     u8"  [N:新規[A:更新 T:等高[H:色分[D:立体 10:00 L:読込 S:保存]R:RDS ]M:DOS  P:印刷"},
    {"WireFrame", "sc=5,ss=W",
     u8"  [N:新規[A:更新[T:等高[H:色分 D:立体 10:00 L:読込 S:保存]R:RDS ]M:DOS  P:印刷"},
    {"Surface", "sc=5,ss=S",
     u8"  [N:新規[A:更新[T:等高[H:色分[D:立体 10:00 L:読込 S:保存]R:RDS ]M:DOS  P:印刷"},
    {"Stereogram", "sc=8",
     u8"  [N:新規[A:更新[T:等高[H:色分[D:立体 10:00 L:読込 S:保存]R:RDS  M:DOS  P:印刷"},
};

class KeyLine : public ::testing::TestWithParam<KeyLineCase> {};

TEST_P(KeyLine, BlanksTheMarksOfRefusedShiftFunctions) {
  LoopRun loop;
  loop.AddChild("zemof", std::string("rc=7,") + GetParam().screen);
  loop.Start(kLoadFromTitle + "{SNAP menu}");
  EXPECT_EQ(loop.run.SnapRow("menu", 25), Utf8(GetParam().row25));
  EXPECT_EQ(loop.run.SnapRow("menu", 1),
            Utf8(u8"  ぜもらくⅡ＿") + Utf8(GetParam().screen[3] == '3'   ? u8"等値線"
                                           : GetParam().screen[3] == '4' ? u8"色分図"
                                           : GetParam().screen[3] == '5' ? u8"立体図"
                                                                         : u8"ＲＤＳ(^_^)"));
}

INSTANTIATE_TEST_SUITE_P(Table, KeyLine, ::testing::ValuesIn(kKeyLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MainMenu, ClockAdvancesOnlyInTheMenusWaitAndItsPeriodStartsAfresh) {
  LoopRun loop;
  loop.AddChild("zemof", "rc=7,sc=4");
  loop.Start(kLoadFromTitle +
             "{WAIT 61000}{SNAP minute}"   // 10:01:01, the event came at 10:01:00
             "{WAIT 50000}{ESC}n"          // 10:01:51: the key line again, afresh
             "{WAIT 30000}{SNAP afresh}"   // 10:02:21: the old period would have ended
             "{WAIT 35000}{SNAP later}");  // 10:02:56: the new period has ended
  EXPECT_TRUE(RowHas(loop, "minute", 25, u8"立体 10:01 L:読込"));
  EXPECT_TRUE(RowHas(loop, "afresh", 25, u8"立体 10:01 L:読込"));
  EXPECT_TRUE(RowHas(loop, "later", 25, u8"立体 10:02 L:読込"));
}

uint32_t Entry(const harness::Picture& pic, int entry) {
  return pic.palette.at(entry);
}

TEST(MainMenu, SpaceTogglesTheWhiteBackgroundAndLeavingRestoresTheNormalSet) {
  LoopRun loop;
  loop.run.SetEnv("ZEMO", "-B");
  loop.AddChild("zemof", "rc=7,sc=4");
  loop.Start(kLoadFromTitle + "{SNAP normal} {SNAP white} {SNAP again} {F7}", {"-"});
  const harness::Picture white = loop.run.SnapGraphics("white");
  EXPECT_EQ(Entry(white, 0), 0xFFFFFFu);
  EXPECT_EQ(Entry(white, 9), 0x000000u);
  EXPECT_EQ(Entry(white, 10), 0x0000FFu);
  EXPECT_EQ(Entry(white, 12), 0xFF0000u);
  EXPECT_EQ(Entry(white, 13), 0x00FF00u);
  EXPECT_EQ(Entry(loop.run.SnapGraphics("again"), 0), 0x000000u);
  EXPECT_EQ(Entry(loop.run.SnapGraphics("again"), 10), 0x00FFFFu);
  // Title and name colours: 15 and monochrome 7 + 8 at first, 9 and 1 + 8 on white, then the
  // normal set's 15 and 3 + 8.
  const std::string attrs[] = {loop.run.SnapAttr("normal"), loop.run.SnapAttr("white"),
                               loop.run.SnapAttr("again")};
  EXPECT_EQ(attrs[0].substr(0, 2) + attrs[0].substr(58, 2), "0F0F");
  EXPECT_EQ(attrs[1].substr(0, 2) + attrs[1].substr(58, 2), "0909");
  EXPECT_EQ(attrs[2].substr(0, 2) + attrs[2].substr(58, 2), "0F0B");
  EXPECT_EQ(ReadState(loop.run).colours[1], 3);
}

TEST(MainMenu, WhiteBackgroundLastsWhileTheMenuStaysAndGoesWithARequest) {
  LoopRun loop;
  loop.AddChild("zemof", "rc=7,sc=4");
  loop.Start(kLoadFromTitle + "{HOME}{SNAP hidden} x{SNAP shown}{F7}");
  EXPECT_EQ(loop.run.SnapRow("hidden", 1), "");
  EXPECT_EQ(loop.run.SnapRow("hidden", 25), "");
  EXPECT_EQ(Entry(loop.run.SnapGraphics("shown"), 0), 0xFFFFFFu);
  EXPECT_TRUE(RowHas(loop, "shown", 1, u8"色分図"));
  EXPECT_TRUE(RowHas(loop, "shown", 25, u8"N:新規"));
  // The save request left the menu with the normal set: the state file carries 15 and 3.
  const auto s = ReadState(loop.run);
  EXPECT_EQ(s.colours[0], 15);
  EXPECT_EQ(s.colours[1], 3);
}

// ---- The data name

TEST(AskFileName, StoresCapitalsAndLeavesOnlyByReturnOrEsc) {
  LoopRun loop;
  loop.AddChild("zemof", "rc=7,sc=4,us=0");
  loop.Start(kLoadFromTitle + "{S-F2}{SNAP field}demo1{TAB}{SNAP tab}{RET}{F7}");
  EXPECT_TRUE(RowHas(loop, "tab", 1, u8"DEMO1"));
  EXPECT_EQ(loop.run.SnapRow("tab", 25), "");  // still editing: the key line is not back
  ExpectCallsAfterLoad(loop, {kSaveScreen + "7 sc=4 us=0 pf=0 dn=DEMO1   .ZE2"});
}

TEST(AskFileName, RefusesEmptyNamesAndForbiddenBytes) {
  LoopRun loop;
  loop.AddChild("zemof", "rc=7,sc=4");
  loop.Start(kLoadFromTitle +
             Utf8(u8"{S-F2}{RET}"                                // empty: two beeps, edited again
                  u8"ab:{RET}{SNAP colon}{WAIT 2500}{HELP}{BS}"  // a colon: the message
                  u8"ソ{RET}{SNAP second}{WAIT 2500}"  // "\" as a second byte is refused too
                  u8"{HELP}{BS}{ESC}{F7}"));
  const std::u8string message = u8"ﾌｧｲﾙ名には[ ;:.,\"<>[]\\?|/*+=  ]は使用できません　.......";
  EXPECT_TRUE(RowHas(loop, "colon", 25, message)) << loop.run.SnapRow("colon", 25);
  EXPECT_TRUE(RowHas(loop, "second", 25, message));
  ExpectCallsAfterLoad(loop, {kSaveScreen + "7 sc=4 us=0 pf=0 dn=AB      .ZE2"});
}

// ---- Quitting

void PutExchangeNeighbours(const LoopRun& loop) {
  for (const char* name : {"~zemo_fc.$$$", "~ZEMO_@.$$$", "keep.txt", "~zemo_c.bak", "zemo_c.$$$"})
    loop.run.Write(std::string("b/") + name, "x");
}

void ExpectOnlyNeighboursLeft(const LoopRun& loop) {
  for (const char* gone : {"~zemo_c.$$$", "~zemo_fc.$$$", "~ZEMO_@.$$$"})
    EXPECT_FALSE(loop.run.Exists(std::string("b/") + gone)) << gone;
  for (const char* kept : {"keep.txt", "~zemo_c.bak", "zemo_c.$$$"})
    EXPECT_TRUE(loop.run.Exists(std::string("b/") + kept)) << kept;
}

struct QuitCase {
  const char* name;
  const char* save;  // what the save screen leaves
  std::u8string_view keys;
};

const QuitCase kQuitCases[] = {
    {"MainMenuY", "", u8"{ESC}y"},
    {"MainMenuKanaN", "", u8"qﾝ"},
    {"SaveThenQuitSaved", "rc=7,sc=4,us=-1;us=0", u8"{S-F7}"},
    {"StartMenuEsc", "rc=0,sc=0", u8"{F3}x{ESC}"},
};

class Quit : public ::testing::TestWithParam<QuitCase> {};

TEST_P(Quit, DeletesEveryExchangeFileAndNothingElse) {
  LoopRun loop;
  loop.run.KeepMachine();
  loop.AddChild("zemof", *GetParam().save ? GetParam().save : "rc=7,sc=4");
  PutExchangeNeighbours(loop);
  EXPECT_EQ(loop.Start(kLoadFromTitle + Utf8(GetParam().keys)), 0);
  ExpectOnlyNeighboursLeft(loop);
  // Whatever the text window was (rows 24 and 25 in the start menu), no text is left behind.
  EXPECT_EQ(main_scenario::NonBlankRows(loop.run), "");
}

INSTANTIATE_TEST_SUITE_P(Table, Quit, ::testing::ValuesIn(kQuitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StartMenu, TakesOnlyItsKeys) {
  LoopRun loop;
  loop.AddChild("zemof", "rc=0,sc=0;rc=7,sc=4");
  loop.Start(kLoadFromTitle + Utf8(u8"{SNAP start}{F3}t{S-F6}ﾘ"));
  EXPECT_TRUE(StartsWith(loop.run.SnapRow("start", 25), Utf8(u8"   N:新規")));
  EXPECT_TRUE(RowHas(loop, "start", 25, u8"10:00 L:読込"));
  ExpectCallsAfterLoad(loop, {kLoadScreen});
}

// ---- The steps of the loop

TEST(SaveThenQuit, SaveLeftByEscKeepsTheProgramRunning) {
  LoopRun loop;
  loop.AddChild("zemof", "rc=7,sc=4,us=-1");
  EXPECT_EQ(loop.Start(kLoadFromTitle + "{S-F7}{SNAP menu}"), kScriptEnded);
  ExpectCallsAfterLoad(loop, {kSaveScreen + "17 sc=4 us=-1"});
  EXPECT_TRUE(RowHas(loop, "menu", 25, u8"N:新規"));
  EXPECT_TRUE(loop.run.Exists(main_scenario::StateFile()));
}

TEST(SaveThenQuit, SaveLeftByEscFromTheEditorGoesOnEditing) {
  LoopRun loop;
  // The save screen over the editor's screen sets request 2 and keeps the unsaved changes.
  loop.AddChild("zemof", "rc=7,sc=2,us=-1,xc=3,yc=2;rc=2");
  EXPECT_EQ(loop.Start(kLoadFromTitle + "{S-F7}{SNAP editor}"), kScriptEnded);
  ExpectCallsAfterLoad(loop, {kSaveScreen + "17 sc=2 us=-1"});
  EXPECT_TRUE(RowHas(loop, "editor", 1, u8"ぜもらくⅡ＿データ更新"));
}

struct SaveThenNewCase {
  const char* name;
  const char* screen;  // what the main menu stands over
  const char* save;    // what the save screen leaves
  const char* keys;
  const char8_t* title;  // row 1 after the step
};

const SaveThenNewCase kSaveThenNewCases[] = {
    // The save screen over the editor sets request 2, yet new data start: the data were saved.
    {"SavedFromTheEditorStartsNewData", "sc=2", "rc=2,us=0", "{F1}s", u8"ぜもらくⅡ＿新規入力"},
    {"SavedStartsNewDataOnTheCoordinates", "sc=2", "rc=2,us=0", "{S-F1}s", u8"ぜもらくⅡ＿新規入力"},
    {"CancelledFromTheEditorGoesOnEditing", "sc=2", "rc=2,us=-1", "{F1}s",
     u8"ぜもらくⅡ＿データ更新"},
    {"CancelledOverAPictureShowsTheMenu", "sc=4", "us=-1", "{F1}s", u8"ぜもらくⅡ＿色分図"},
};

class SaveThenNewData : public ::testing::TestWithParam<SaveThenNewCase> {};

TEST_P(SaveThenNewData, NewDataOnlyAfterASuccessfulSave) {
  const SaveThenNewCase& c = GetParam();
  LoopRun loop;
  loop.AddChild("zemof", std::string("rc=7,us=-1,xc=3,yc=2,") + c.screen + ";" + c.save);
  loop.Start(kLoadFromTitle + c.keys + "{SNAP after}");
  EXPECT_TRUE(RowHas(loop, "after", 1, c.title)) << loop.run.SnapRow("after", 1);
  const auto calls = loop.Children();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_TRUE(StartsWith(calls[1], kSaveScreen + (c.keys[1] == 'S' ? "31" : "11"))) << calls[1];
}

INSTANTIATE_TEST_SUITE_P(Table, SaveThenNewData, ::testing::ValuesIn(kSaveThenNewCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SaveBeforeNewData, ClearsOnlyTheTextOverAPicture) {
  LoopRun loop;
  loop.AddChild("zemof", "rc=7,sc=4,us=-1,draw=5");
  loop.Start(kLoadFromTitle + "{F1}s{SNAP menu}");
  EXPECT_EQ(loop.run.SnapGraphics("menu").At(320, 200), 5u);
}

struct StartFileCase {
  const char* name;
  std::vector<std::string> args;
  const char* file;    // made under drive A:
  const char* loaded;  // what the direct load leaves
  const char* command;
  const char8_t* title;
};

const StartFileCase kStartFileCases[] = {
    {"LoadedGoesOnEditing",
     {"-X", "DEMO"},
     "a/DEMO.ZE2",
     "sc=6,xc=3,yc=2,rows=    0   10   20|    1    2    3|    4    5    6",
     "zemof B:\\/2A:\\DEMO.ZE2 rc=16 sc=0",
     u8"ぜもらくⅡ＿データ更新"},
    {"NotLoadedStartsNewData",
     {"-X", "DEMO"},
     "a/DEMO.ZE2",
     "",
     "zemof B:\\/2A:\\DEMO.ZE2 rc=16",
     u8"ぜもらくⅡ＿新規入力"},
    {"FoundInTheDataDirectory",
     {"-X", "-P\\DATA", "DEMO1"},
     "a/DATA/DEMO1.ZE2",
     "",
     "zemof B:\\/2A:\\DATA\\DEMO1.ZE2 rc=16",
     u8"ぜもらくⅡ＿新規入力"},
    {"FoundInACurrentDirectory",
     {"-X", "SUB\\DEMO2.DAT"},
     "a/SUB/DEMO2.DAT",
     "",
     "zemof B:\\/2A:\\SUB\\DEMO2.DAT rc=16",
     u8"ぜもらくⅡ＿新規入力"},
};

class StartFileLoad : public ::testing::TestWithParam<StartFileCase> {};

TEST_P(StartFileLoad, DirectLoadOfTheStartFile) {
  const StartFileCase& c = GetParam();
  LoopRun loop;
  loop.run.Write(c.file, "x");
  loop.AddChild("zemof", c.loaded);
  loop.Start("{SNAP after}", c.args);
  const auto calls = loop.Children();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_TRUE(StartsWith(calls[0], c.command)) << calls[0];
  EXPECT_TRUE(RowHas(loop, "after", 1, c.title)) << loop.run.SnapRow("after", 1);
}

INSTANTIATE_TEST_SUITE_P(Table, StartFileLoad, ::testing::ValuesIn(kStartFileCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StartFileLoad, CommandTooLongIsRefused) {
  LoopRun loop;
  std::string dir = "a";
  std::string dos = "";
  for (int i = 0; i < 12; ++i) {
    dir += "/DIRECTRY";
    dos += "\\DIRECTRY";
  }
  loop.run.Write(dir + "/DEMO.ZE2", "x");
  loop.AddChild("zemof");
  loop.Start("{SNAP refused}", {"-X", "A:" + dos + "\\DEMO"});
  EXPECT_TRUE(RowHas(loop, "refused", 25, u8"ｺﾏﾝﾄﾞﾗｲﾝが長すぎます"))
      << loop.run.SnapRow("refused", 25);
  EXPECT_TRUE(loop.Children().empty());
}

TEST(StereogramDrawing, PrintFrameReachesTheMainProgram) {
  LoopRun loop;
  loop.AddChild("zemof", std::string("rc=7,sc=3,") + kSomeData);
  loop.AddChild("zemos", "pf=123.5");
  loop.Start(kLoadFromTitle + "{S-F8}{SNAP menu}{F7}");
  ExpectCallsAfterLoad(loop, {"zemos B:\\ rc=18 sc=3", kSaveScreen + "7 sc=8 us=0 pf=123.5"});
  EXPECT_TRUE(RowHas(loop, "menu", 1, u8"ＲＤＳ(^_^)"));
}

TEST(ColourMapDrawing, SetsThePicturesPalette) {
  LoopRun loop;
  loop.AddChild("zemof", std::string("rc=7,sc=3,") + kSomeData);
  loop.AddChild("zemos", "draw=3");
  loop.Start(kLoadFromTitle + "{S-F4}{SNAP map}");
  const harness::Picture pic = loop.run.SnapGraphics("map");
  EXPECT_EQ(pic.At(100, 100), 3u);      // the child's picture stays
  EXPECT_EQ(Entry(pic, 9), 0xFFFFFFu);  // the fixed entries
  EXPECT_EQ(Entry(pic, 10), 0x00FFFFu);
  EXPECT_EQ(Entry(pic, 15), 0x000000u);  // no boundary colour in this record
}

TEST(MissingChild, DrawingKeepsScreenAndScreenContent) {
  LoopRun loop;
  loop.AddChild("zemof", std::string("rc=7,sc=4,draw=5,") + kSomeData + ";rc=7");
  loop.Start(kLoadFromTitle + "{S-F3}{SNAP message}{WAIT 2500}{SNAP menu}{F7}");
  EXPECT_TRUE(RowHas(loop, "message", 25, u8"ZEMOS.EXEを起動できません"))
      << loop.run.SnapRow("message", 25);
  EXPECT_EQ(loop.run.SnapGraphics("menu").At(320, 200), 5u);
  EXPECT_TRUE(RowHas(loop, "menu", 1, u8"色分図"));
  ExpectCallsAfterLoad(loop, {kSaveScreen + "7 sc=4"});
}

// A child that ends with a status other than 0 and 3, or of a signal, left its exchange files in
// doubt: the step goes on as if the child had not started, with nothing read back.
struct AbnormalEndCase {
  const char* name;
  const char* end;
};

const AbnormalEndCase kAbnormalEndCases[] = {
    {"Status1", "end=1"},
    {"Status4", "end=4"},
    {"Killed", "kill=9"},
    {"Aborted", "kill=6"},
};

class AbnormalEnd : public ::testing::TestWithParam<AbnormalEndCase> {};

TEST_P(AbnormalEnd, OfADrawingKeepsThePictureAndTheRecord) {
  LoopRun loop;
  loop.AddChild("zemof", std::string("rc=7,sc=4,draw=5,") + kSomeData + ";rc=7");
  loop.AddChild("zemos", std::string("pf=99,draw=2,") + GetParam().end);
  EXPECT_EQ(loop.Start(kLoadFromTitle + "{S-F3}{SNAP message}{WAIT 2500}{SNAP menu}{F7}"),
            kScriptEnded);
  EXPECT_TRUE(RowHas(loop, "message", 25, u8"ZEMOS.EXEが異常終了しました  ......."))
      << loop.run.SnapRow("message", 25);
  EXPECT_EQ(loop.run.SnapGraphics("menu").At(320, 200), 5u);
  EXPECT_TRUE(RowHas(loop, "menu", 1, u8"色分図"));
  ExpectCallsAfterLoad(loop, {"zemos B:\\ rc=13 sc=4", kSaveScreen + "7 sc=4 us=0 pf=0"});
}

TEST_P(AbnormalEnd, OfTheFileProgramShowsTheMenuOverTheScreenAsItWas) {
  LoopRun loop;
  loop.AddChild("zemof", std::string("rc=7,sc=4,") + kSomeData + ";dn=OTHER.ZE2,sc=6," +
                             GetParam().end + ";rc=7");
  EXPECT_EQ(loop.Start(kLoadFromTitle + "L{SNAP message}{WAIT 2500}{SNAP menu}{F7}"), kScriptEnded);
  EXPECT_TRUE(RowHas(loop, "message", 25, u8"ZEMOF.EXEが異常終了しました  ......."))
      << loop.run.SnapRow("message", 25);
  EXPECT_TRUE(RowHas(loop, "menu", 25, u8"N:新規"));
  ExpectCallsAfterLoad(loop, {kLoadScreen + " sc=4", kSaveScreen + "7 sc=4 us=0 pf=0 dn=...."});
}

INSTANTIATE_TEST_SUITE_P(Table, AbnormalEnd, ::testing::ValuesIn(kAbnormalEndCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Status 3 is the switched-off machine's: the child ended where it was told to, and what it
// handed back is taken.
TEST(AbnormalEnd, Status3IsANormalEnd) {
  LoopRun loop;
  loop.AddChild("zemof", std::string("rc=7,sc=3,") + kSomeData + ";rc=7");
  loop.AddChild("zemos", "pf=99,end=3");
  loop.Start(kLoadFromTitle + "{S-F4}{SNAP menu}{F7}");
  EXPECT_TRUE(RowHas(loop, "menu", 25, u8"N:新規")) << loop.run.SnapRow("menu", 25);
  ExpectCallsAfterLoad(loop, {"zemos B:\\ rc=14 sc=3", kSaveScreen + "7 sc=4 us=0 pf=99"});
}

TEST(MissingChild, FileProgramFromTheTitleScreenShowsTheMenu) {
  LoopRun loop;
  loop.Start(kLoadFromTitle + "{SNAP message}{WAIT 2500}{SNAP menu}");
  EXPECT_TRUE(RowHas(loop, "message", 25, u8"ZEMOF.EXEを起動できません"));
  EXPECT_TRUE(RowHas(loop, "menu", 25, u8"N:新規"));
  EXPECT_EQ(ReadState(loop.run).record.screenContent, 0);
}

TEST(MissingChild, SaveThenQuitDoesNotEnd) {
  LoopRun loop;
  loop.AddChild("zemof", "rc=7,sc=4,us=0");
  // The saved data would let save-then-quit end; with no file program it must not.
  std::filesystem::remove(loop.run.root() + "/bin/zemof");
  EXPECT_EQ(loop.Start("{RIGHT}{RET}{WAIT 2500}q{SNAP prompt}s{SNAP after}{WAIT 2500}{SNAP menu}"),
            kScriptEnded);
  EXPECT_TRUE(RowHas(loop, "after", 25, u8"ZEMOF.EXEを起動できません"));
  EXPECT_TRUE(RowHas(loop, "menu", 25, u8"N:新規"));
}

struct ShellCase {
  const char* name;
  const char* screen;
  const char8_t* title;  // row 1 after the shell
};

const ShellCase kShellCases[] = {
    {"OverAPictureShowsTheMenu", "sc=4", u8"ぜもらくⅡ＿色分図"},
    {"WithoutAPictureGoesOnEditing", "sc=2,xc=3,yc=2", u8"ぜもらくⅡ＿データ更新"},
};

class CommandShell : public ::testing::TestWithParam<ShellCase> {};

TEST_P(CommandShell, ShellOverABlackPaletteThenBack) {
  LoopRun loop;
  loop.run.SetEnv("SHELL", "/bin/sh");
  loop.AddChild("zemof", std::string("rc=7,draw=4,") + GetParam().screen);
  loop.Start(kLoadFromTitle + "m{SNAP shell}EXIT{RET}{SNAP after}");
  EXPECT_EQ(loop.run.SnapRow("shell", 1), Utf8(u8"\"EXIT\"で、［ぜもらくⅡ］に戻ります。"));
  const harness::Picture during = loop.run.SnapGraphics("shell");
  for (int e = 0; e < 16; ++e) EXPECT_EQ(Entry(during, e), 0u) << e;
  EXPECT_TRUE(RowHas(loop, "after", 1, GetParam().title)) << loop.run.SnapRow("after", 1);
  EXPECT_EQ(Entry(loop.run.SnapGraphics("after"), 9), 0xFFFFFFu);
}

INSTANTIATE_TEST_SUITE_P(Table, CommandShell, ::testing::ValuesIn(kShellCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace zemo
