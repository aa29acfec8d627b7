// Exchange files the main program cannot write: a folder, a FIFO or a read-only file stands where
// the file should go. The message stands on row 25, the data stay as typed, and the step that
// needed the file is refused while the program goes on.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "main/zemoi.h"
#include "tests/harness/exchange.h"
#include "tests/scenarios/editor_scenario.h"

namespace zemo {
namespace {

using editor_scenario::kCorners;
using editor_scenario::kScriptEnded;
using editor_scenario::kThreeByThree;
using editor_scenario::LoopRun;
using editor_scenario::Utf8;

const std::vector<std::vector<float>> kFilledCorners = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};

// Puts what stands where an exchange file should go: a folder, a FIFO (opening it the usual way
// would wait for a writer for good) or a file that may not be written over.
void Block(const LoopRun& loop, const std::string& name, const std::string& how = "folder") {
  const std::string path = loop.run.root() + "/b/" + name;
  if (how == "fifo") {
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  } else if (how == "read-only") {
    loop.run.Write("b/" + name, "kept");
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
  } else {
    std::filesystem::create_directories(path);
  }
}

bool RowHas(const LoopRun& loop, const std::string& snap, int row, const std::string& text) {
  return loop.run.SnapRow(snap, row).find(text) != std::string::npos;
}

std::string Message(const std::string& name) {
  return "B:\\" + name + Utf8(u8" に書けません  ....");
}

struct EditorCase {
  const char* name;
  const char* blocked;
  const char* keys;  // the way out, after the corners, on the last cell
  const char* how = "folder";
};

const EditorCase kEditorCases[] = {
    {"RowsFileForADrawing", "~zemo_m.$$$", "{S-F4}"},
    {"RowsFileForADialog", "~zemo_m.$$$", "{F3}"},
    {"RowsFileForTheSaveScreen", "~zemo_m.$$$", "{F7}"},
    {"RowsFileForTheLoadScreen", "~zemo_m.$$$", "{F6}"},
    {"RowsFileForTheShell", "~zemo_m.$$$", "{F9}"},
    {"RowsFileForSaveThenNewData", "~zemo_m.$$$", "{F1}S"},
    {"ValuesFileForADrawing", "~zemo_v.$$$", "{S-F5}"},
    {"ValuesFileForADialog", "~zemo_v.$$$", "{F8}"},
    {"ValuesFileForSaveThenQuit", "~zemo_v.$$$", "{S-F7}"},
    {"ValuesFileForQuitAnswerS", "~zemo_v.$$$", "{ESC}S"},
    {"RowsFileAFifo", "~zemo_m.$$$", "{S-F4}", "fifo"},
    {"ValuesFileAFifo", "~zemo_v.$$$", "{F8}", "fifo"},
    {"RowsFileReadOnly", "~zemo_m.$$$", "{F3}", "read-only"},
    {"ValuesFileReadOnly", "~zemo_v.$$$", "{S-F5}", "read-only"},
};

class FailedWriteInTheEditor : public ::testing::TestWithParam<EditorCase> {};

TEST_P(FailedWriteInTheEditor, RefusesTheWayOutAndEditingGoesOn) {
  const EditorCase& c = GetParam();
  LoopRun loop;
  for (const char* child : {"zemof", "zemos", "zemod"}) loop.AddChild(child, "us=-1");
  Block(loop, c.blocked, c.how);
  loop.run.SetEnv("SHELL", "/bin/sh");
  const std::string script = std::string(kThreeByThree) + kCorners + c.keys +
                             "{SNAP message}{WAIT 2500}{SNAP editor}{UP}{LEFT}55{RET}{SNAP typed}";
  EXPECT_EQ(loop.Start(script, {"-X"}), kScriptEnded);
  EXPECT_TRUE(RowHas(loop, "message", 25, Message(c.blocked))) << loop.run.SnapRow("message", 25);
  EXPECT_TRUE(loop.Children().empty());
  // The editor's own screen with the corners as typed, then the next cell typed into.
  EXPECT_TRUE(RowHas(loop, "editor", 1, Utf8(u8"ぜもらくⅡ＿新規入力")));
  EXPECT_TRUE(RowHas(loop, "editor", 25, Utf8(u8"等高線")));
  EXPECT_EQ(loop.run.SnapRow("editor", 6).substr(0, 24), "  20   7         9");
  EXPECT_EQ(loop.run.SnapRow("typed", 5).substr(0, 24), "  10        55");
}

INSTANTIATE_TEST_SUITE_P(Table, FailedWriteInTheEditor, ::testing::ValuesIn(kEditorCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The state file goes before every child: the editor's way out went well, the child is not run,
// and editing goes on over the rows file the way out wrote.
struct StateCase {
  const char* name;
  const char* keys;
};

const StateCase kStateCases[] = {
    {"BeforeADrawing", "{S-F4}"},
    {"BeforeTheSaveScreen", "{F7}"},
    {"BeforeTheLoadScreen", "{F6}"},
};

class FailedStateWrite : public ::testing::TestWithParam<StateCase> {};

TEST_P(FailedStateWrite, KeepsTheChildFromRunning) {
  LoopRun loop;
  for (const char* child : {"zemof", "zemos"}) loop.AddChild(child);
  Block(loop, "~zemo_c.$$$");
  // The first message is the state file's after start-up, ended by the first key.
  const std::string script = std::string("{SNAP start}{WAIT 2500}") + kThreeByThree + kCorners +
                             GetParam().keys + "{SNAP message}{WAIT 2500}{SNAP editor}";
  EXPECT_EQ(loop.Start(script, {"-X"}), kScriptEnded);
  EXPECT_TRUE(RowHas(loop, "start", 25, Message("~zemo_c.$$$"))) << loop.run.SnapRow("start", 25);
  EXPECT_TRUE(RowHas(loop, "message", 25, Message("~zemo_c.$$$")));
  EXPECT_TRUE(loop.Children().empty());
  EXPECT_TRUE(RowHas(loop, "editor", 1, Utf8(u8"ぜもらくⅡ＿データ更新")));
  EXPECT_EQ(loop.run.SnapRow("editor", 4).substr(0, 24), "  0    1         3");
}

INSTANTIATE_TEST_SUITE_P(Table, FailedStateWrite, ::testing::ValuesIn(kStateCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Data loaded and drawn from the main menu: the recompute's values file cannot be written, so no
// drawing starts and editing opens on the loaded cells.
TEST(FailedWrite, ValuesFileOfALoadDrawnFromTheMainMenu) {
  LoopRun loop;
  loop.AddChild("zemof", "rc=7,sc=6,us=0,xc=2,yc=2");
  loop.AddChild("zemos");
  loop.run.Write(harness::InExchange(kRowsFileName),
                 "\"   10   20\"\r\n\"1    2    \"\r\n\"3    4    \"\r\n");
  Block(loop, "~zemo_v.$$$");
  EXPECT_EQ(loop.Start("{RIGHT}{RET}{S-F4}{SNAP message}{WAIT 2500}{SNAP editor}"), kScriptEnded);
  EXPECT_TRUE(RowHas(loop, "message", 25, Message("~zemo_v.$$$")))
      << loop.run.SnapRow("message", 25);
  ASSERT_EQ(loop.Children().size(), 1u);  // the load only
  EXPECT_TRUE(RowHas(loop, "editor", 1, Utf8(u8"ぜもらくⅡ＿データ更新")));
  EXPECT_EQ(loop.run.SnapRow("editor", 5).substr(0, 13), "  20   3    4");
}

// A drawing program that ended abnormally may have left its own values behind: the next child
// gets the grid this program holds.
TEST(FailedWrite, ValuesFileIsWrittenAgainAfterADrawingEndedAbnormally) {
  LoopRun loop;
  loop.AddChild("zemos", "end=1");
  loop.AddChild("zemof", "us=-1");
  const std::string script =
      std::string(kThreeByThree) + kCorners + "{S-F4}{WAIT 2500}{WAIT 2500}{F7}";
  EXPECT_EQ(loop.Start(script, {"-X"}), kScriptEnded);
  const auto children = loop.Children();
  ASSERT_EQ(children.size(), 2u);
  EXPECT_EQ(children[1].rfind("zemof B:\\/1 rc=7", 0), 0u) << children[1];
  EXPECT_EQ(editor_scenario::ValuesFile(loop.run, 3, 3), kFilledCorners);
}

// A load that broke off after its first write: the rows file comes back as it was, so editing
// goes on over the cells typed so far.
TEST(AbnormalFileProgram, PutsTheRowsFileBack) {
  for (const char* end : {"end=4", "kill=9"}) {
    SCOPED_TRACE(end);
    LoopRun loop;
    loop.AddChild("zemof", std::string("rows=JUNK,") + end);
    const std::string script =
        std::string(kThreeByThree) + kCorners + "{F6}{SNAP message}{WAIT 2500}{SNAP editor}";
    EXPECT_EQ(loop.Start(script, {"-X"}), kScriptEnded);
    EXPECT_TRUE(RowHas(loop, "message", 25, Utf8(u8"ZEMOF.EXEが異常終了しました")));
    EXPECT_TRUE(RowHas(loop, "editor", 1, Utf8(u8"ぜもらくⅡ＿データ更新")));
    EXPECT_EQ(loop.run.SnapRow("editor", 6).substr(0, 24), "  20   7         9");
    const auto rows = editor_scenario::RowsFile(loop.run);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[3], "\"7         9    \"");
  }
}

TEST(AbnormalFileProgram, RemovesARowsFileThatWasNotThereBefore) {
  LoopRun loop;
  loop.AddChild("zemof", "rows=JUNK,end=4");
  EXPECT_EQ(loop.Start("{RIGHT}{RET}{WAIT 2500}"), kScriptEnded);
  EXPECT_EQ(loop.Children().size(), 1u);
  EXPECT_FALSE(loop.run.Exists(editor_scenario::kRowsFile));
}

}  // namespace
}  // namespace zemo
