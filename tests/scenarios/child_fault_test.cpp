// The real zemo2 beside stand-in children that cannot be started, or that hand back exchange
// files cut short, gone or with impossible counts: the user is told, zemo2 goes on with the data
// it had, and the exchange folder holds only whole exchange files.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "common/gen_zemo_exchange.h"
#include "tests/scenarios/main_scenario.h"

namespace zemo {

namespace {

namespace fs = std::filesystem;
using main_scenario::kScriptEnded;
using main_scenario::LoopRun;
using main_scenario::ReadState;
using main_scenario::Utf8;

const std::string kLoadFromTitle = "{RIGHT}{RET}";
// What the stand-in's load leaves: a 3 by 2 grid over a picture, the cells in the rows file.
const std::string kRows = "    0   10   20|    1    2    3|    4    5    6";
const std::string kRowsBytes =
    "\"    0   10   20\"\r\n\"    1    2    3\"\r\n\"    4    5    6\"\r\n";
const std::string kLoad = "rc=7,sc=6,draw=5,xc=3,yc=2,dn=DEMO.ZE2,rows=" + kRows;

bool RowHas(const LoopRun& loop, const std::string& snap, int row, std::u8string_view text) {
  return loop.run.SnapRow(snap, row).find(Utf8(text)) != std::string::npos;
}

// The names in the exchange folder.
std::set<std::string> ExchangeNames(const LoopRun& loop) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(loop.run.Exchange()))
    names.insert(entry.path().filename().string());
  return names;
}

// The exchange folder holds the loaded data as zemo2 had them: no file but the three exchange
// files, the rows file as the load wrote it, a state file of the loaded record and, once a
// drawing or print brought the grid up to date (computed), its values.
void ExpectLoadedDataIntact(const LoopRun& loop, bool computed) {
  const std::set<std::string> allowed = {"~zemo_c.$$$", "~zemo_m.$$$", "~zemo_v.$$$"};
  for (const std::string& name : ExchangeNames(loop)) EXPECT_TRUE(allowed.count(name)) << name;
  EXPECT_EQ(loop.run.Read("b/~zemo_m.$$$"), kRowsBytes);
  ColourTable colours{};
  ConditionRecord record;
  RealArray x, y, cm, rm;
  ASSERT_TRUE(ParseStateFile(loop.run.Read("b/~zemo_c.$$$"), colours, record, x, y, cm, rm));
  EXPECT_EQ(record.xPointCount, 3);
  EXPECT_EQ(record.yPointCount, 2);
  EXPECT_EQ(record.screenContent, 6);
  EXPECT_EQ(record.dataName.Text(), "DEMO.ZE2    ");
  EXPECT_EQ(record.printFrameX, 0.0f);
  ASSERT_EQ(loop.run.Exists("b/~zemo_v.$$$"), computed);
  if (!computed) return;
  RealArray grid;
  ASSERT_TRUE(ParseValuesFile(loop.run.Read("b/~zemo_v.$$$"), 3, 2, grid));
  for (int j = 1; j <= 2; ++j) {
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(grid(i, j), static_cast<float>(3 * (j - 1) + i));
  }
}

// ---- A child that cannot be started

struct UnstartableCase {
  const char* name;
  const char* child;  // the child that cannot start
  // Its file: "gone", "644" (no execute bit), "junk" (not a program), "script" (for an interpreter
  // that does not exist) or "folder" (a folder of that name).
  const char* how;
  const char* keys;  // typed in the main menu after the load
  const char* program;
  std::string load = kLoad;
};

const UnstartableCase kUnstartableCases[] = {
    {"ContourMapMissing", "zemos", "gone", "{S-F3}", "ZEMOS.EXE"},
    {"ContourMapNotExecutable", "zemos", "644", "{S-F3}", "ZEMOS.EXE"},
    {"StereogramNoProgram", "zemos", "junk", "{S-F8}", "ZEMOS.EXE"},
    {"SolidViewMissing", "zemod", "gone", "{S-F5}", "ZEMOD.EXE"},
    {"SolidViewNotExecutable", "zemod", "644", "{S-F5}", "ZEMOD.EXE"},
    {"SolidViewNoProgram", "zemod", "junk", "{S-F5}", "ZEMOD.EXE"},
    {"SolidViewScriptWithoutInterpreter", "zemod", "script", "{S-F5}", "ZEMOD.EXE"},
    {"ContourMapAFolder", "zemos", "folder", "{S-F3}", "ZEMOS.EXE"},
    {"PrintMissing", "zemop", "gone", "p{F1}", "ZEMOP.EXE"},
    {"PrintNotExecutable", "zemop", "644", "p{F1}", "ZEMOP.EXE"},
    {"PrintNoProgram", "zemop", "junk", "p{F1}", "ZEMOP.EXE"},
    // The file program breaks itself after the load, so its next start fails.
    {"LoadScreenMissing", "zemof", "gone", "l", "ZEMOF.EXE"},
    {"LoadScreenNotExecutable", "zemof", "644", "l", "ZEMOF.EXE"},
    {"SaveScreenNoProgram", "zemof", "junk", "{F7}", "ZEMOF.EXE"},
    {"SaveThenQuitNotExecutable", "zemof", "644", "{S-F7}", "ZEMOF.EXE", kLoad + ",us=0"},
    {"SaveThenNewDataMissing", "zemof", "gone", "{F1}s", "ZEMOF.EXE", kLoad + ",us=-1"},
    {"SaveThenNewOnCoordinatesNoProgram", "zemof", "junk", "{S-F1}s", "ZEMOF.EXE",
     kLoad + ",us=-1"},
};

class UnstartableChild : public ::testing::TestWithParam<UnstartableCase> {};

TEST_P(UnstartableChild, TellsTheUserAndKeepsTheDataAndThePicture) {
  const UnstartableCase& c = GetParam();
  LoopRun loop;
  const std::string child = c.child;
  if (child == "zemof") {
    loop.AddChild("zemof", c.load + ",break=" + c.how);
  } else {
    loop.AddChild("zemof", c.load);
    for (const char* other : {"zemos", "zemod", "zemop"}) loop.AddChild(other);
    const std::string host = loop.run.root() + "/bin/" + child;
    if (std::string(c.how) == "gone") {
      fs::remove(host);
    } else if (std::string(c.how) == "644") {
      fs::permissions(host, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::others_read);
    } else if (std::string(c.how) == "script") {
      loop.run.Write("bin/" + child, "#!/nonexistent/sh\n");
    } else if (std::string(c.how) == "folder") {
      fs::remove(host);
      fs::create_directory(host);
    } else {
      loop.run.Write("bin/" + child, "not a program\n");
    }
  }
  EXPECT_EQ(loop.Start(kLoadFromTitle + c.keys + "{SNAP message}{WAIT 2500}{SNAP after}"),
            kScriptEnded);
  const std::string message = std::string(c.program) + Utf8(u8"を起動できません  .......");
  EXPECT_NE(loop.run.SnapRow("message", 25).find(message), std::string::npos)
      << loop.run.SnapRow("message", 25);
  // Only zemo2's message tells of the program: the interpreter says nothing on the screen.
  for (int row = 1; row <= 24; ++row) {
    EXPECT_EQ(loop.run.SnapRow("message", row).find(c.program), std::string::npos)
        << row << ": " << loop.run.SnapRow("message", row);
  }
  EXPECT_TRUE(RowHas(loop, "after", 25, u8"N:新規")) << loop.run.SnapRow("after", 25);
  EXPECT_EQ(loop.run.SnapGraphics("after").At(320, 200), 5u);
  ExpectLoadedDataIntact(loop, child != "zemof");
}

INSTANTIATE_TEST_SUITE_P(Table, UnstartableChild, ::testing::ValuesIn(kUnstartableCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The start file, a data file or a text table the file program would convert: nothing is
// loaded or converted, and only the state file is left.
TEST(UnstartableChild, StartFileLoadStartsNewData) {
  const struct {
    const char* file;
    const char* name;
  } cases[] = {{"a/DEMO.ZE2", "DEMO"}, {"a/TABLE.TXT", "TABLE.TXT"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoopRun loop;
    loop.run.Write(c.file, "1,2\r\n3,4\r\n");
    loop.AddChild("zemof");
    loop.run.Write("bin/zemof", "not a program\n");
    EXPECT_EQ(loop.Start("{SNAP message}{WAIT 2500}{SNAP after}", {"-X", c.name}), kScriptEnded);
    EXPECT_TRUE(RowHas(loop, "message", 25, u8"ZEMOF.EXEを起動できません"))
        << loop.run.SnapRow("message", 25);
    EXPECT_TRUE(RowHas(loop, "after", 25, u8"N:新規")) << loop.run.SnapRow("after", 25);
    EXPECT_EQ(ReadState(loop.run).record.screenContent, 0);
    EXPECT_EQ(ExchangeNames(loop), std::set<std::string>{"~zemo_c.$$$"});
    EXPECT_EQ(loop.run.Read(c.file), "1,2\r\n3,4\r\n");
  }
}

// From the grid editor: the drawing that cannot start brings the user back to the cells as typed,
// and a later save holds every one of them.
TEST(UnstartableChild, DrawingFromTheEditorGoesBackToTheCells) {
  LoopRun loop;
  loop.AddChild("zemof", "us=0");
  const std::string script =
      main_scenario::NewFiveByFour() + "{S-F3}{SNAP message}{WAIT 2500}{SNAP editor}{F7}";
  EXPECT_EQ(loop.Start(script), kScriptEnded);
  EXPECT_TRUE(RowHas(loop, "message", 25, u8"ZEMOS.EXEを起動できません"))
      << loop.run.SnapRow("message", 25);
  EXPECT_TRUE(RowHas(loop, "editor", 1, u8"データ更新")) << loop.run.SnapRow("editor", 1);
  EXPECT_NE(loop.run.SnapText("editor").find("45   60   40"), std::string::npos)
      << loop.run.SnapText("editor");
  const std::vector<std::string> calls = loop.Children();
  ASSERT_EQ(calls.size(), 1u) << ::testing::PrintToString(calls);
  EXPECT_EQ(calls[0].rfind("zemof B:\\/1 rc=7 sc=2 us=-1", 0), 0u) << calls[0];
  EXPECT_NE(loop.run.Read("b/~zemo_m.$$$").find("\"10   30   40   30   15   \""),
            std::string::npos);
}

// ---- What a child hands back cannot be read

// The state file of a 3 by 2 grid is 523 bytes, its values file 48.
struct HandBackCase {
  const char* name;
  const char* child;
  const char* settings;  // the failing call's settings, spoil= among them
  const char* keys;
  const char* file;  // the file named on row 25
};

const HandBackCase kHandBackCases[] = {
    {"DrawingStateGone", "zemos", "pf=99,draw=2,spoil=c:gone", "{S-F3}", "~zemo_c.$$$"},
    {"DrawingStateEmpty", "zemos", "pf=99,draw=2,spoil=c:0", "{S-F3}", "~zemo_c.$$$"},
    {"DrawingStateOneByte", "zemos", "pf=99,draw=2,spoil=c:1", "{S-F3}", "~zemo_c.$$$"},
    {"DrawingStateRecordCut", "zemos", "pf=99,draw=2,spoil=c:384", "{S-F3}", "~zemo_c.$$$"},
    {"DrawingStateColoursCut", "zemos", "pf=99,draw=2,spoil=c:410", "{S-F3}", "~zemo_c.$$$"},
    {"DrawingStateLastByteCut", "zemos", "pf=99,draw=2,spoil=c:522", "{S-F8}", "~zemo_c.$$$"},
    {"DrawingStateCount51", "zemos", "pf=99,draw=2,spoil=c:x51", "{S-F3}", "~zemo_c.$$$"},
    {"DrawingStateCount1", "zemos", "pf=99,draw=2,spoil=c:x1", "{S-F3}", "~zemo_c.$$$"},
    {"DrawingStateCountNegative", "zemos", "pf=99,draw=2,spoil=c:x-1", "{S-F3}", "~zemo_c.$$$"},
    {"DrawingValuesGone", "zemos", "pf=99,draw=2,spoil=v:gone", "{S-F3}", "~zemo_v.$$$"},
    {"DrawingValuesEmpty", "zemos", "pf=99,draw=2,spoil=v:0", "{S-F3}", "~zemo_v.$$$"},
    {"DrawingValuesOneValue", "zemos", "pf=99,draw=2,spoil=v:4", "{S-F3}", "~zemo_v.$$$"},
    {"DrawingValuesLastByteCut", "zemos", "pf=99,draw=2,spoil=v:47", "{S-F3}", "~zemo_v.$$$"},
    {"SolidStateCut", "zemod", "pf=99,draw=2,spoil=c:442", "{S-F5}", "~zemo_c.$$$"},
    {"SolidValuesGone", "zemod", "pf=99,draw=2,spoil=v:gone", "{S-F5}", "~zemo_v.$$$"},
};

// Runs the load, the keys whose child hands back the broken file, and a save screen: the file is
// named on row 25, the main menu follows and zemo2 is still running when the keys run out.
void RunToTheFailedReadAndSave(LoopRun& loop, const std::string& keys, const std::string& file) {
  EXPECT_EQ(loop.Start(kLoadFromTitle + keys + "{SNAP message}{WAIT 2500}{SNAP after}{F7}"),
            kScriptEnded);
  const std::string message = "B:\\" + file + Utf8(u8" が読めません  ....");
  EXPECT_NE(loop.run.SnapRow("message", 25).find(message), std::string::npos)
      << loop.run.SnapRow("message", 25);
  EXPECT_TRUE(RowHas(loop, "after", 25, u8"N:新規")) << loop.run.SnapRow("after", 25);
}

class UnreadableHandBack : public ::testing::TestWithParam<HandBackCase> {};

// zemo2 names the file, puts the picture it had back and goes on with the data it had; the next
// child gets whole exchange files of those data.
TEST_P(UnreadableHandBack, KeepsWhatTheMainProgramHad) {
  const HandBackCase& c = GetParam();
  LoopRun loop;
  loop.AddChild("zemof", kLoad + ";rc=7");
  loop.AddChild(c.child, c.settings);
  RunToTheFailedReadAndSave(loop, c.keys, c.file);
  EXPECT_EQ(loop.run.SnapGraphics("after").At(320, 200), 5u);
  const std::vector<std::string> calls = loop.Children();
  ASSERT_EQ(calls.size(), 3u) << ::testing::PrintToString(calls);
  EXPECT_EQ(calls[2], "zemof B:\\/1 rc=7 sc=6 us=0 pf=0 dn=DEMO.ZE2    ");
  ExpectLoadedDataIntact(loop, true);
}

INSTANTIATE_TEST_SUITE_P(Table, UnreadableHandBack, ::testing::ValuesIn(kHandBackCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The file program's state file, and after a load the rows file, come back broken: zemo2 keeps
// the data it had, and the rows file is the one it had.
struct FileHandBackCase {
  const char* name;
  const char* keys;
  const char* settings;  // the file program's second call
  const char* file;
};

const FileHandBackCase kFileHandBackCases[] = {
    {"LoadStateGone", "l", "sc=6,dn=OTHER.ZE2,rows=X|Y|Z,spoil=c:gone", "~zemo_c.$$$"},
    {"LoadStateCut", "l", "sc=6,dn=OTHER.ZE2,rows=X|Y|Z,spoil=c:400", "~zemo_c.$$$"},
    {"LoadStateCount0x", "l", "sc=6,dn=OTHER.ZE2,rows=X|Y|Z,spoil=c:x60", "~zemo_c.$$$"},
    {"LoadRowsGone", "l", "sc=6,dn=OTHER.ZE2,rows=X|Y|Z,spoil=m:gone", "~zemo_m.$$$"},
    {"LoadRowsEmpty", "l", "sc=6,dn=OTHER.ZE2,rows=X|Y|Z,spoil=m:0", "~zemo_m.$$$"},
    {"LoadRowsLineShort", "l", "sc=6,dn=OTHER.ZE2,rows=X|Y|Z,spoil=m:10", "~zemo_m.$$$"},
    {"LoadRowsLastLineCut", "l", "sc=6,dn=OTHER.ZE2,rows=X|Y|Z,spoil=m:13", "~zemo_m.$$$"},
    {"LoadRowsForFewerLines", "l", "sc=6,dn=OTHER.ZE2,rows=X|Y", "~zemo_m.$$$"},
    {"SaveStateGone", "{F7}", "us=0,dn=SAVED.ZE2,spoil=c:gone", "~zemo_c.$$$"},
    {"SaveStateEmpty", "{S-F7}", "us=0,dn=SAVED.ZE2,spoil=c:0", "~zemo_c.$$$"},
};

class UnreadableFileHandBack : public ::testing::TestWithParam<FileHandBackCase> {};

TEST_P(UnreadableFileHandBack, KeepsTheDataAndTheRowsFile) {
  const FileHandBackCase& c = GetParam();
  LoopRun loop;
  loop.AddChild("zemof", kLoad + ",us=-1;" + c.settings + ";rc=7");
  RunToTheFailedReadAndSave(loop, c.keys, c.file);
  const std::vector<std::string> calls = loop.Children();
  ASSERT_EQ(calls.size(), 3u) << ::testing::PrintToString(calls);
  EXPECT_EQ(calls[2], "zemof B:\\/1 rc=7 sc=6 us=-1 pf=0 dn=DEMO.ZE2    ");
  ExpectLoadedDataIntact(loop, false);
}

INSTANTIATE_TEST_SUITE_P(Table, UnreadableFileHandBack, ::testing::ValuesIn(kFileHandBackCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The direct load of the start file hands back a state file that cannot be read: nothing was
// loaded, so new data start, and no rows file of the unread load is left.
TEST(UnreadableFileHandBack, StartFileLoadLeavesNoRowsFile) {
  LoopRun loop;
  loop.run.Write("a/DEMO.ZE2", "x");
  loop.AddChild("zemof", "sc=6,xc=3,yc=2,rows=" + kRows + ",spoil=c:gone");
  EXPECT_EQ(loop.Start("{SNAP message}{WAIT 2500}{SNAP after}", {"-X", "DEMO"}), kScriptEnded);
  EXPECT_TRUE(RowHas(loop, "message", 25, u8"B:\\~zemo_c.$$$ が読めません  ...."))
      << loop.run.SnapRow("message", 25);
  EXPECT_TRUE(RowHas(loop, "after", 25, u8"N:新規")) << loop.run.SnapRow("after", 25);
  EXPECT_FALSE(loop.run.Exists("b/~zemo_m.$$$"));
}

}  // namespace

}  // namespace zemo
