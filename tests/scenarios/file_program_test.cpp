// The file program headless: alone on exchange files the test writes, and as the main program's
// child for a save, a load, a start file and save-then-quit. What the user sees on its screens,
// and what it leaves: data files, the state file, the rows file, the printer stream.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/gen2_edit.h"
#include "common/gen2_line.h"
#include "common/gen2_number.h"
#include "common/gen2_text.h"
#include "common/gen_zemo_exchange.h"
#include "common/gen_zemo_panel.h"
#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "common/gen_zemo_trap.h"
#include "file/zemof.h"
#include "file/zemof_convert.h"
#include "tests/harness/exchange.h"
#include "tests/scenarios/editor_scenario.h"
#include "tests/scenarios/main_scenario.h"
#include "tests/scenarios/map_scenario.h"

namespace zemo {
namespace {

const std::string kRowsFile = harness::InExchange(kRowsFileName);

using main_scenario::kScriptEnded;
using main_scenario::NewFiveByFour;
using main_scenario::ReadState;
using main_scenario::Utf8;

// A data file of a 2 by 2 grid with the title as its first comment line.
std::string DataFile(const std::string& title, int corner = 1) {
  return "\"ぜもらく２\"\r\n\"" + title +
         "\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n2,2\r\n0,0,10,4\r\n0," + std::to_string(corner) +
         ",2,1.5\r\n10,3,4,3.5\r\n1,2,3,2.5\r\n"
         " 5 , 0 , 1 , 4 ,12645  ,0,N, 0 , 10 \r\n 0 , 1 , 0 , 30 , 30 , , , ,W,12645  ,0\r\n"
         " 0 , 0 , 0 \r\n\"\",\"\",\"0\"\r\n";
}

// The file program run alone: the main program's state (new data on a 2 by 2 grid, data drive
// A:, drives A: and B:) and rows file written by the test.
class FileProgram : public ::testing::Test {
 public:
  FileProgram() {
    e = map_scenario::NewData({0, 10}, {0, 10}, [](int i, int j) { return 1.0f * i + 2 * j; });
    e.record.lastDrive = 2;
    e.record.unsavedChanges = -1;
    e.record.listColumns = 3;
  }

  int Run(const std::string& mode, const std::string& script) {
    run.Write(map_scenario::kStateFile,
              StateFileBytes(e.colours, e.record, e.xCoord, e.yCoord, e.columnMean, e.rowMean));
    run.Write(kRowsFile, "\"    0   10\"\r\n\"1    2    \"\r\n\"3    4    \"\r\n");
    return run.Start("zemof", script, {"B:\\/" + mode});
  }

  ConditionRecord State() const { return ReadState(run).record; }
  bool RowHas(const std::string& snap, int row, std::u8string_view text) const {
    return run.SnapRow(snap, row).find(Utf8(text)) != std::string::npos;
  }

  map_scenario::Exchange e;
  harness::Run run;
};

TEST_F(FileProgram, SaveScreenWritesTheNamedFileAndEndsSaved) {
  run.Write("a/OLD.ZE2", DataFile("old"));
  ASSERT_EQ(Run("1", "{SNAP save}HILL{DEL}{DEL}{DEL}{DEL}{RET}"), 0);
  EXPECT_TRUE(RowHas("save", 1, u8"  ぜもらくⅡ＿ファイル保存"));
  EXPECT_TRUE(RowHas("save", 3, u8"ﾊﾟ ｽ [A:\\*.ZE2"));
  EXPECT_TRUE(RowHas("save", 4, u8"ﾌｧｲﾙ [NEW_FILE.ZE2"));
  EXPECT_TRUE(RowHas("save", 6, u8"-[A]-"));
  EXPECT_TRUE(RowHas("save", 8, u8"OLD     .ZE2"));
  EXPECT_TRUE(RowHas("save", 25, u8" 中止 "));
  const std::string saved = run.Read("a/HILL.ZE2");
  EXPECT_EQ(saved.substr(0, saved.find("\r\n")), "\"ぜもらく２\"");
  EXPECT_NE(saved.find("0,1,2,"), std::string::npos) << saved;
  const ConditionRecord r = State();
  EXPECT_EQ(r.unsavedChanges, 0);
  EXPECT_EQ(std::string(r.dataName), "HILL    .ZE2");
  EXPECT_EQ(std::string(r.fileMask), "*.*  ") << "the mask comes back";
  EXPECT_EQ(r.requestCode, 2) << "editing goes on";
}

// Each save error the platform can report for the data drive, with its message; the data stay
// unsaved and the old file whole.
struct SaveError {
  const char* name;
  const char* fault;
  std::u8string_view message;
};

class SaveErrors : public FileProgram, public ::testing::WithParamInterface<SaveError> {};

TEST_P(SaveErrors, AreReportedAndTheUserCanQuit) {
  run.Write("a/HILL.ZE2", "old");
  run.SetEnv("PC98_DOS_FAULT", GetParam().fault);
  // The old file is listed: the overwrite is confirmed first.
  ASSERT_EQ(Run("1", "HILL{DEL}{DEL}{DEL}{DEL}{RET}Y{SNAP error}{ESC}Y"), 0);
  EXPECT_TRUE(RowHas("error", 25, GetParam().message)) << run.SnapRow("error", 25);
  EXPECT_EQ(run.Read("a/HILL.ZE2"), "old");
  EXPECT_EQ(State().unsavedChanges, -1);
  EXPECT_EQ(std::filesystem::directory_iterator(run.DriveA())->path().filename(), "HILL.ZE2");
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SaveErrors,
    ::testing::Values(
        SaveError{"disk_full", "A:61", u8"ディスクに書き込むスペースがありません ...."},
        SaveError{"write_protected", "A:70", u8"ディスクが書き込み禁止です ...."},
        SaveError{"not_ready", "A:71", u8"ディスクが準備されていません ...."},
        SaveError{"device_unavailable", "A:68", u8"ディスクが準備されていません ...."},
        SaveError{"bad_file_name", "A:64", u8"ファイル名が不適切です ...."},
        SaveError{"bad_file_number", "A:52", u8"ファイル名が不適切です ...."},
        SaveError{"any_other", "A:57", u8"書き込み時、エラーが発生しました (ERR= 57) ...."}),
    [](const auto& info) { return std::string(info.param.name); });

// A write-protected data drive under the load screen: a rename, a delete and a conversion are
// refused with their messages and the files stay as they were; a load, which only reads the
// drive, still goes through.
TEST_F(FileProgram, LoadScreenOnAWriteProtectedDrive) {
  run.Write("a/A.ZE2", DataFile("a"));
  run.Write("a/T.TXT", "0,10,20\r\n0,1,2\r\n5,3,4\r\n");
  run.SetEnv("PC98_DOS_FAULT", "A:70");
  e.record.unsavedChanges = 0;
  const std::string clear = "{DEL}{DEL}{DEL}{DEL}{DEL}{DEL}{DEL}";
  const std::string script = "NC.ZE2" + clear + "{RET}{SNAP rename}{ESC}" +  // rename A.ZE2
                             "DY{SNAP delete}" +                             // delete it
                             "{DOWN}F{F1}{SNAP convert}" +                   // convert T.TXT
                             "{UP}{RET}";                                    // load A.ZE2
  ASSERT_EQ(Run("0", script), 0);
  EXPECT_TRUE(RowHas("rename", 25, u8"ファイル名が不適当です　.....")) << run.SnapRow("rename", 25);
  EXPECT_TRUE(RowHas("delete", 25, u8"削除時、エラーが発生しました (ERR= 70) ...."))
      << run.SnapRow("delete", 25);
  EXPECT_TRUE(RowHas("delete", 8, u8"A       .ZE2")) << "the file stays listed";
  EXPECT_TRUE(RowHas("convert", 25, u8"ファイル変換できませんでした（Err＝ 70）"))
      << run.SnapRow("convert", 25);
  EXPECT_EQ(run.Read("a/A.ZE2"), DataFile("a"));
  EXPECT_FALSE(run.Exists("a/C.ZE2"));
  EXPECT_FALSE(run.Exists("a/T.ZE2"));
  const ConditionRecord r = State();
  EXPECT_EQ(r.screenContent, 6) << "loaded";
  EXPECT_EQ(std::string(r.dataName), "A       .ZE2");
}

// A data drive with no folder behind it, as an empty drive answers: both screens offer the
// retry, give up on Q, and the save then reports the drive; nothing changes.
TEST_F(FileProgram, ScreensOnAMissingDrive) {
  run.SetEnv("PC98_DRIVE_A", run.root() + "/gone");
  const std::u8string_view retry = u8"ディスクが準備されていません。(R:再試行 Q:中止)?  R";
  ASSERT_EQ(Run("0", "{SNAP load}R{SNAP again}Q{SNAP list}{ESC}Y"), 0);
  EXPECT_TRUE(RowHas("load", 25, retry)) << run.SnapRow("load", 25);
  EXPECT_TRUE(RowHas("again", 25, retry)) << "R tries again";
  EXPECT_TRUE(RowHas("list", 6, u8"-[A]-"));
  EXPECT_EQ(State().screenContent, 2);

  ASSERT_EQ(Run("1",
                "{SNAP save}Q"
                "HILL{DEL}{DEL}{DEL}{DEL}{RET}{SNAP error}{ESC}Y"),
            0);
  EXPECT_TRUE(RowHas("save", 25, retry)) << run.SnapRow("save", 25);
  EXPECT_TRUE(RowHas("error", 25, u8"ディスクが準備されていません ...."))
      << run.SnapRow("error", 25);
  EXPECT_EQ(State().unsavedChanges, -1);
  EXPECT_FALSE(std::filesystem::exists(run.root() + "/gone"));
}

// The data drive goes missing at the n-th write of a save ("A:71@n+", "A:68@n+"): the save is
// refused with the drive's message, so is the next try, and the data are saved on another drive
// from the path field. The old file stays whole and nothing half written is left on A:.
TEST_F(FileProgram, SaveScreenWhenTheDataDriveGoes) {
  const std::string script =
      "HILL{DEL}{DEL}{DEL}{DEL}{RET}Y{SNAP error}{WAIT 2500}"  // overwrite the listed file
      "{RET}{SNAP again}{WAIT 2500}"                           // try once more
      "{F2}B{RET}{SNAP moved}{RET}";                           // save on B:
  for (int code : {pc98::kDiskNotReady, pc98::kDeviceUnavailable}) {
    int n = 1;
    for (;; ++n) {
      const std::string fault = "A:" + std::to_string(code) + "@" + std::to_string(n) + "+";
      SCOPED_TRACE(fault);
      for (const char* stale : {"fault.log", "b/HILL.ZE2"}) {
        std::filesystem::remove(run.root() + "/" + stale);
      }
      run.Write("a/HILL.ZE2", "old");
      run.SetEnv("PC98_DOS_FAULT", fault);
      run.SetEnv("PC98_DOS_FAULT_LOG", run.root() + "/fault.log");
      ASSERT_EQ(Run("1", script), 0);
      const ConditionRecord r = State();
      EXPECT_EQ(r.unsavedChanges, 0);
      if (!run.Exists("fault.log") || n > 5) {
        EXPECT_EQ(run.Read("a/HILL.ZE2").substr(0, 12), "\"ぜもらく２\"") << "saved at once";
        break;
      }
      for (const char* snap : {"error", "again"}) {
        EXPECT_TRUE(RowHas(snap, 25, u8"ディスクが準備されていません ....")) << snap;
      }
      EXPECT_TRUE(RowHas("moved", 3, u8"[B:\\*.ZE2"));
      EXPECT_EQ(run.Read("a/HILL.ZE2"), "old");
      EXPECT_EQ(std::filesystem::directory_iterator(run.DriveA())->path().filename(), "HILL.ZE2");
      EXPECT_EQ(run.Read("b/HILL.ZE2").substr(0, 12), "\"ぜもらく２\"");
      EXPECT_EQ(std::string(r.dataDrive), "B:");
      EXPECT_EQ(std::string(r.dataName), "HILL    .ZE2");
    }
    EXPECT_EQ(n, 4) << "the open, the bytes and the new file taking its name";
  }
}

// The data drive goes missing at the first write of the load screen, a conversion's new file:
// that conversion, a delete, a rename and a load are each refused with their message; entering
// the drive again offers the retry (not ready) or reports the drive (unavailable) and keeps the
// listing; the other drive is listed and the screen is left. Nothing on A: changes.
TEST_F(FileProgram, LoadScreenWhenTheDataDriveGoes) {
  const std::string clear = "{DEL}{DEL}{DEL}{DEL}{DEL}{DEL}{DEL}";
  const struct {
    const char* name;
    int code;
    std::string enterAgain;  // the keys after RETURN on the drive entry
    std::u8string_view enterMessage;
  } cases[] = {
      {"not ready", pc98::kDiskNotReady, "{SNAP enter}R{SNAP again}Q",
       u8"ディスクが準備されていません。(R:再試行 Q:中止)?  R"},
      {"unavailable", pc98::kDeviceUnavailable, "{SNAP enter}{WAIT 2500}",
       u8"読み込み時、エラーが発生しました (ERR= 68) ...."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    run.Write("a/A.ZE2", DataFile("a"));
    run.Write("a/T.TXT", "0,10,20\r\n0,1,2\r\n5,3,4\r\n");
    run.SetEnv("PC98_DOS_FAULT", "A:" + std::to_string(c.code) + "@1+");
    e.record.unsavedChanges = 0;
    const std::string script =
        "{DOWN}F{F1}{SNAP convert}{WAIT 2500}"  // convert T.TXT
        "{UP}DY{SNAP delete}{WAIT 2500}"        // delete A.ZE2
        "NC.ZE2" +
        clear +
        "{RET}{SNAP rename}{WAIT 2500}{ESC}"  // rename it
        "{RET}{SNAP load}{WAIT 2500}"         // load it
        "{UP}{UP}{RET}" +
        c.enterAgain +                         // enter A:
        "{SNAP kept}{UP}{RET}{SNAP other}QY";  // enter B:, leave
    ASSERT_EQ(Run("0", script), 0);
    const std::string err = " " + std::to_string(c.code);
    EXPECT_TRUE(RowHas(
        "convert", 25,
        u8"ファイル変換できませんでした（Err＝" + std::u8string(err.begin(), err.end()) + u8"）"))
        << run.SnapRow("convert", 25);
    EXPECT_TRUE(RowHas("delete", 25,
                       u8"削除時、エラーが発生しました (ERR=" +
                           std::u8string(err.begin(), err.end()) + u8") ...."))
        << run.SnapRow("delete", 25);
    EXPECT_TRUE(RowHas("rename", 25, u8"ファイル名が不適当です　....."))
        << run.SnapRow("rename", 25);
    EXPECT_TRUE(RowHas(
        "load", 25,
        u8"ファイル変換できませんでした（Err＝" + std::u8string(err.begin(), err.end()) + u8"）"))
        << run.SnapRow("load", 25);
    EXPECT_TRUE(RowHas("enter", 25, c.enterMessage)) << run.SnapRow("enter", 25);
    if (c.code == pc98::kDiskNotReady) {
      EXPECT_TRUE(RowHas("again", 25, c.enterMessage)) << "R asks again";
    }
    EXPECT_TRUE(RowHas("kept", 3, u8"[A:\\*.*")) << run.SnapRow("kept", 3);
    EXPECT_TRUE(RowHas("kept", 8, u8"A       .ZE2")) << "the listing stays";
    EXPECT_TRUE(RowHas("kept", 9, u8"T       .TXT"));
    EXPECT_TRUE(RowHas("other", 3, u8"[B:\\*.*")) << run.SnapRow("other", 3);
    EXPECT_EQ(run.Read("a/A.ZE2"), DataFile("a"));
    EXPECT_EQ(run.Read("a/T.TXT"), "0,10,20\r\n0,1,2\r\n5,3,4\r\n");
    std::vector<std::string> names;
    for (const auto& f : std::filesystem::directory_iterator(run.DriveA())) {
      names.push_back(f.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"A.ZE2", "T.TXT"}));
    const ConditionRecord r = State();
    EXPECT_EQ(r.screenContent, 2) << "nothing was loaded";
    EXPECT_EQ(std::string(r.dataDrive), "B:");
    EXPECT_FALSE(run.Exists(harness::InExchange(normalisedTextFile)));
    EXPECT_FALSE(run.Exists(harness::InExchange(tripleMatrixFile)));
  }
}

TEST_F(FileProgram, SaveScreenRefusesForbiddenCharactersAndAsksBeforeOverwriting) {
  run.Write("a/HILL.ZE2", "old");
  const std::string script =
      "A*B{DEL}{DEL}{DEL}{DEL}{DEL}{RET}{SNAP forbidden}"  // refused
      "{HOME}HILL{DEL}{DEL}{DEL}{DEL}{RET}{SNAP ask}N"     // overwrite refused
      "{RET}Y";                                            // and accepted
  ASSERT_EQ(Run("1", script), 0);
  EXPECT_TRUE(
      RowHas("forbidden", 25, u8"ﾌｧｲﾙ名には[ ;:.,\"<>[]|?\\/*+=  ]は使用できません　......."));
  EXPECT_TRUE(RowHas("ask", 25, u8"同名ファイルがあります。上書きしますか (Y/N)?　N"));
  EXPECT_EQ(run.Read("a/HILL.ZE2").substr(0, 12), "\"ぜもらく２\"");
  EXPECT_EQ(State().unsavedChanges, 0);
}

TEST_F(FileProgram, LoadScreenListsTitlesAndLoadsTheFileUnderTheCursor) {
  run.Write("a/FIRST.ZE2", DataFile("最初の山"));
  run.Write("a/SECOND.ZE2", DataFile("二番目の谷", 9));
  run.Write("a/NOTES.TXT", "text");
  e.record.unsavedChanges = 0;
  e.record.listColumns = 1;
  ASSERT_EQ(Run("0", "{SNAP list}{DOWN}{SNAP cursor}{RET}{F1}{SNAP refused}QY"), 0);
  EXPECT_TRUE(RowHas("list", 1, u8"  ぜもらくⅡ＿ファイル読込み"));
  EXPECT_TRUE(RowHas("list", 1, u8" 3 ﾌｧｲﾙ、"));
  EXPECT_TRUE(RowHas("list", 8, u8"FIRST   .ZE2  "));
  EXPECT_TRUE(RowHas("list", 8, u8"最初の山"));
  EXPECT_TRUE(RowHas("list", 9, u8"NOTES   .TXT"));
  EXPECT_TRUE(RowHas("list", 10, u8"二番目の谷"));
  EXPECT_TRUE(RowHas("list", 4, u8"ﾌｧｲﾙ [FIRST   .ZE2  "));
  EXPECT_TRUE(RowHas("list", 25, u8"Q:中止"));
  EXPECT_TRUE(RowHas("cursor", 4, u8"ﾌｧｲﾙ [NOTES   .TXT  "));
  // RETURN on a text file converts it first: one line of one value is no table.
  EXPECT_TRUE(RowHas("refused", 25, u8"ファイル形式が違います  ....."));
  const ConditionRecord r = State();
  EXPECT_EQ(r.screenContent, 2) << "nothing was loaded";

  ASSERT_EQ(Run("0", "{DOWN}{DOWN}{RET}"), 0);
  const ConditionRecord loaded = State();
  EXPECT_EQ(loaded.screenContent, 6);
  EXPECT_EQ(loaded.unsavedChanges, 0);
  EXPECT_EQ(loaded.requestCode, 2);
  EXPECT_EQ(std::string(loaded.dataName), "SECOND  .ZE2");
  EXPECT_EQ(loaded.listColumns, 1);
  EXPECT_EQ(run.Read(kRowsFile), "\"0    10   \"\r\n\"9    2    \"\r\n\"3    4    \"\r\n");
}

// The load screen over 2 drives, the directory SUB and 40 files F00 to F39 (43 entries: three
// list columns of 17, 17 and 9), dated so that the date order is the reverse of the name order.
// Each row: keys from the start (the cursor on SUB), then where the cursor stands, what the file
// field shows and what the path field shows.
struct CursorCase {
  const char* name;
  std::string keys;
  int row, column;        // of the highlighted entry
  const char* fileField;  // the file field's text, "" for a drive or a directory
  const char* path = "";  // the path field, when it matters
};

class LoadScreenCursor : public FileProgram, public ::testing::WithParamInterface<CursorCase> {};

// The highlighted entry of a snapshot's list as row * 100 + column (0 when none): the first
// reversed cell of rows 6 to 22 outside the indicators' columns 4 and 77.
int HighlightAt(const harness::Run& run, const std::string& snap) {
  for (int row = 6; row <= 22; ++row) {
    for (int column = 5; column <= 76; ++column) {
      const std::string attr = editor_scenario::AttrAt(run, snap, row, column);
      if (!attr.empty() && (std::stoi(attr, nullptr, 16) & 8) != 0) return row * 100 + column;
    }
  }
  return 0;
}

TEST_P(LoadScreenCursor, MovesAsTheKeysSay) {
  const CursorCase& c = GetParam();
  for (int k = 0; k < 40; ++k) {
    const std::string name = "a/F" + std::string(k < 10 ? "0" : "") + std::to_string(k) + ".ZE2";
    run.Write(name, DataFile("f" + std::to_string(k)));
    harness::SetModifiedTime(run.DriveA() + "/" + name.substr(2), 2023, 1 + k / 28, 1 + k % 28);
  }
  run.Write("a/SUB/IN.ZE2", DataFile("in", 8));
  e.record.unsavedChanges = 0;
  ASSERT_EQ(Run("0", c.keys + "{SNAP at}QY"), 0);
  EXPECT_EQ(HighlightAt(run, "at"), c.row * 100 + c.column) << run.SnapText("at");
  const std::string field = c.fileField[0] ? std::string(c.fileField) : std::string(30, ' ') + "]";
  EXPECT_NE(run.SnapRow("at", 4).find("[" + field), std::string::npos) << run.SnapRow("at", 4);
  EXPECT_NE(run.SnapRow("at", 3).find(std::string("[") + c.path), std::string::npos)
      << run.SnapRow("at", 3);
}

std::string Times(int count, const std::string& key) {
  std::string keys;
  for (int k = 0; k < count; ++k) keys += key;
  return keys;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, LoadScreenCursor,
    ::testing::Values(
        CursorCase{"start_on_the_first_directory", "", 8, 5, "", "A:\\*.*"},
        CursorCase{"down_to_the_first_file", "{DOWN}", 9, 5, "F00     .ZE2  23-01-01"},
        CursorCase{"up_to_a_drive", "{UP}{UP}", 6, 5, ""},
        CursorCase{"up_stops_at_the_first_entry", "{UP}{UP}{UP}", 6, 5, ""},
        CursorCase{"right_one_screen_column", "{RIGHT}", 8, 30, "F16     .ZE2"},
        CursorCase{"right_stops_at_the_last_column", "{RIGHT}{RIGHT}{RIGHT}", 8, 55, "F33"},
        CursorCase{"left_back", "{RIGHT}{RIGHT}{LEFT}", 8, 30, "F16"},
        CursorCase{"left_in_the_first_list_column_stays", "{LEFT}", 8, 5, ""},
        CursorCase{"down_to_the_bottom_row", Times(14, "{DOWN}"), 22, 5, "F13"},
        CursorCase{"down_from_the_bottom_to_the_next_column", Times(15, "{DOWN}"), 6, 30, "F14"},
        CursorCase{"up_from_the_top_to_the_previous_column", Times(15, "{DOWN}") + "{UP}", 22, 5,
                   "F13"},
        CursorCase{"down_stops_at_the_last_entry", "{RIGHT}{RIGHT}" + Times(9, "{DOWN}"), 14, 55,
                   "F39"},
        CursorCase{"roll_up_on_a_list_that_fits_goes_to_the_last_entry", "{ROLLUP}", 14, 55, "F39"},
        CursorCase{"roll_down_goes_to_the_top", "{DOWN}{ROLLDOWN}", 6, 5, ""},
        CursorCase{"one_column_keeps_the_entry", "{RIGHT}1", 8, 5, "F16"},
        CursorCase{"one_column_right_scrolls", "1{RIGHT}", 8, 5, "F16"},
        CursorCase{"one_column_right_stops_at_the_last_list_column", "1{RIGHT}{RIGHT}{RIGHT}", 8, 5,
                   "F33"},
        CursorCase{"one_column_down_from_the_bottom_scrolls", "1" + Times(15, "{DOWN}"), 6, 5,
                   "F14"},
        CursorCase{"one_column_left_scrolls_back", "1{RIGHT}{LEFT}", 8, 5, ""},
        CursorCase{"one_column_up_from_the_top_scrolls_back", "1{RIGHT}{UP}{UP}{UP}", 22, 5, "F13"},
        CursorCase{"one_column_roll_up_with_the_screen_full", "1{ROLLUP}", 22, 5, "F30"},
        CursorCase{"five_columns_lower_the_first_column", "{RIGHT}{RIGHT}5", 8, 35, "F33"},
        CursorCase{"five_columns_right", "5{RIGHT}{RIGHT}", 8, 35, "F33"},
        CursorCase{"the_date_order_shows_the_newest_first", "S{DOWN}", 9, 5, "F39"},
        CursorCase{"the_name_order_again", "SS{DOWN}", 9, 5, "F00"},
        CursorCase{"the_sort_key_f6", "{F6}{DOWN}", 9, 5, "F39"},
        CursorCase{"conversion_of_a_directory_is_refused", "F", 8, 5, ""},
        CursorCase{"into_a_directory", "{RET}", 8, 5, "", "A:\\SUB\\*.*"},
        CursorCase{"a_file_of_the_directory", "{RET}{DOWN}", 9, 5, "IN      .ZE2"},
        CursorCase{"back_through_the_parent_entry", "{RET}{RET}", 8, 5, "", "A:\\*.*"},
        CursorCase{"into_a_drive", "{UP}{RET}", 8, 5, "~ZEMO_C .$$$", "B:\\*.*"},
        CursorCase{"a_typed_mask", "Z{HELP}{BS}{BS}{BS}*1.ZE2{RET}{DOWN}{DOWN}", 10, 5, "F11",
                   "A:\\*1.ZE2"},
        CursorCase{"a_path_left_with_esc_keeps_the_list", "ZX{ESC}{DOWN}", 9, 5, "F00", "A:\\*.*"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileProgram, RenameRefusesADuplicateAndThenRenames) {
  run.Write("a/A.ZE2", DataFile("a"));
  run.Write("a/B.ZE2", DataFile("b"));
  const std::string clear = "{DEL}{DEL}{DEL}{DEL}{DEL}{DEL}{DEL}";
  const std::string script = "N{SNAP rename}B.ZE2" + clear + "{RET}{SNAP duplicate}" +
                             "ABCDEFGHI.Z" + "{RET}{SNAP long}" + "C.ZE2" + clear +
                             "{RET}{SNAP renamed}QY";
  ASSERT_EQ(Run("0", script), 0);
  EXPECT_TRUE(RowHas("rename", 4, u8"→ 新ﾌｧｲﾙ名 [A       .ZE2]"));
  EXPECT_TRUE(RowHas("duplicate", 25, u8"同名のファイルがあります ....."));
  EXPECT_TRUE(RowHas("long", 25, u8"ファイル名が不適当です　....."));
  EXPECT_TRUE(RowHas("renamed", 8, u8"C       .ZE2"));
  EXPECT_TRUE(run.Exists("a/C.ZE2"));
  EXPECT_TRUE(run.Exists("a/B.ZE2"));
  EXPECT_FALSE(run.Exists("a/A.ZE2"));
  EXPECT_EQ(State().screenContent, 2);
}

TEST_F(FileProgram, DeleteCompactsTheListAndAMissingFileIsReported) {
  run.Write("a/A.ZE2", DataFile("a"));
  run.Write("a/B.ZE2", DataFile("b"));
  run.Write("a/C.ZE2", DataFile("c"));
  ASSERT_EQ(Run("0", "{DOWN}D{SNAP ask}Y{SNAP deleted}QY"), 0);
  EXPECT_TRUE(RowHas("ask", 25, u8"削除します (Y/N)?  N"));
  EXPECT_TRUE(RowHas("deleted", 1, u8" 2 ﾌｧｲﾙ、"));
  EXPECT_TRUE(RowHas("deleted", 8, u8"A       .ZE2"));
  EXPECT_TRUE(RowHas("deleted", 9, u8"C       .ZE2"));
  EXPECT_FALSE(run.Exists("a/B.ZE2"));
  EXPECT_TRUE(run.Exists("a/C.ZE2"));

  // The platform answers 53 for a file that is gone: the message, and the entry leaves the list.
  run.SetEnv("PC98_DOS_FAULT", "A:53");
  ASSERT_EQ(Run("0", "DY{SNAP gone}{HELP}{SNAP after}QY"), 0);
  EXPECT_TRUE(RowHas("gone", 25, u8"(ERR= 53)"));
  EXPECT_TRUE(RowHas("after", 1, u8" 1 ﾌｧｲﾙ、"));
  EXPECT_TRUE(RowHas("after", 8, u8"C       .ZE2"));
}

TEST_F(FileProgram, ListPrintoutGoesToThePrinter) {
  run.Write("a/A.ZE2", DataFile("山の\x7f題\x7f"));
  run.Write("a/B.TXT", "text");
  harness::SetModifiedTime(run.DriveA() + "/A.ZE2", 2023, 4, 5);
  harness::SetModifiedTime(run.DriveA() + "/B.TXT", 1999, 12, 31);
  ASSERT_EQ(Run("0", "PQY"), 0);
  EXPECT_EQ(run.Printer(),
            "   - FileName -  - Date -   ｢ Title ｣\r\n\r\n"
            "   A       .ZE2  23-04-05   ｢" +
                FitText("山の\x7f題\x7f", 48) +
                "｣\r\n"
                "   B       .TXT  99-12-31\r\n");
}

TEST_F(FileProgram, TheFrameTakesPaletteEntryEightAndThePictureComesBack) {
  run.KeepMachine();
  for (int mono : {0, 1}) {
    SCOPED_TRACE(mono);
    e.record.monochrome = static_cast<int16_t>(mono);
    run.machine()->pages[0][399][0] = 7;
    run.machine()->palette[8] = 0x123;
    ASSERT_EQ(Run("1", "{SNAP frame}{ESC}Y"), 0);
    // The colour codes 1 (blue) and 5 (cyan) of the palette table.
    EXPECT_EQ(run.machine()->palette[8], mono ? 0x0FF : 0x00F);
    EXPECT_EQ(run.machine()->pages[0][399][0], 7) << "the picture under the screen";
    EXPECT_EQ(run.SnapGraphics("frame").At(12, 72), 8u) << "the line under the fields";
    EXPECT_EQ(run.SnapGraphics("frame").At(628, 200), 8u) << "the shadow";
    EXPECT_EQ(State().unsavedChanges, -1) << "a quit leaves the data unsaved";
  }
}

TEST_F(FileProgram, LoadAfterSavingFirstLoadsTheChosenFile) {
  run.Write("a/A.ZE2", DataFile("a", 5));
  const std::string script = "{RET}{SNAP ask}S{SNAP save}NEWONE{DEL}{DEL}{RET}";
  ASSERT_EQ(Run("0", script), 0);
  EXPECT_TRUE(RowHas("ask", 25, u8"(Y:実行 N:中止 S:保存後実行)?　N"));
  EXPECT_TRUE(RowHas("save", 1, u8"ファイル保存"));
  EXPECT_TRUE(run.Exists("a/NEWONE.ZE2")) << "the unsaved data were saved first";
  const ConditionRecord r = State();
  EXPECT_EQ(r.screenContent, 6);
  EXPECT_EQ(std::string(r.dataName), "A       .ZE2");
  EXPECT_EQ(r.unsavedChanges, 0);
  EXPECT_EQ(run.Read(kRowsFile), "\"0    10   \"\r\n\"5    2    \"\r\n\"3    4    \"\r\n");
}

TEST_F(FileProgram, LoadScreenComesBackWhenTheSaveFirstIsQuit) {
  run.Write("a/A.ZE2", DataFile("a", 5));
  ASSERT_EQ(Run("0", "{RET}S{ESC}Y{SNAP back}QY"), 0);
  EXPECT_TRUE(RowHas("back", 1, u8"ファイル読込み"));
  EXPECT_TRUE(RowHas("back", 8, u8"A       .ZE2"));
  EXPECT_TRUE(RowHas("back", 25, u8"Q:中止"));
  const ConditionRecord r = State();
  EXPECT_EQ(r.screenContent, 2) << "nothing was loaded";
  EXPECT_EQ(r.unsavedChanges, -1);
  EXPECT_EQ(std::string(r.dataName), "NEW_FILE.ZE2");

  // The save screen left on another drive: the load screen's own directory comes back.
  ASSERT_EQ(Run("0", "{RET}S{F2}B{RET}{SNAP other}{ESC}Y{SNAP own}QY"), 0);
  EXPECT_TRUE(RowHas("other", 3, u8"[B:\\*.ZE2"));
  EXPECT_TRUE(RowHas("own", 3, u8"[A:\\*.*"));
  EXPECT_TRUE(RowHas("own", 8, u8"A       .ZE2"));
  EXPECT_EQ(std::string(State().dataDrive), "A:");
}

TEST_F(FileProgram, SaveScreenRefusesAnyFileInADirectoryOf192DataFiles) {
  for (int k = 0; k < 192; ++k) run.Write("a/F" + std::to_string(100 + k) + ".ZE2", "x");
  ASSERT_EQ(Run("1", "F100{DEL}{DEL}{DEL}{DEL}{RET}Y{SNAP full}{ESC}Y"), 0);
  EXPECT_TRUE(RowHas("full", 25, u8"同じﾃﾞｨﾚｸﾄﾘｰに保存できるﾌｧｲﾙは192個までです。"));
  EXPECT_EQ(run.Read("a/F100.ZE2"), "x") << "not even overwritten";
}

TEST_F(FileProgram, SaveScreenCreatesAMissingDirectoryAndSavesThere) {
  const std::string script =
      "{F2}A:\\NEWDIR\\*.ZE2{RET}{SNAP missing}{WAIT 2500}{SNAP create}Y{SNAP created}" +
      std::string("X{DEL}{DEL}{DEL}{DEL}{DEL}{DEL}{DEL}{RET}");
  ASSERT_EQ(Run("1", script), 0);
  EXPECT_TRUE(RowHas("missing", 25, u8"パス名が見つかりません ...."));
  EXPECT_TRUE(RowHas("create", 25, u8"新しくディレクトリーを作成しますか (Y/N)?  N"));
  EXPECT_TRUE(RowHas("created", 3, u8"[A:\\NEWDIR\\*.ZE2"));
  EXPECT_TRUE(RowHas("created", 8, u8"親ﾃﾞｨﾚｸﾄﾘ"));
  EXPECT_TRUE(run.Exists("a/NEWDIR/X.ZE2"));
  const ConditionRecord r = State();
  EXPECT_EQ(TrimRight(r.dataPath), "\\NEWDIR\\");
  EXPECT_EQ(std::string(r.dataName), "X       .ZE2");
}

// A directory not created (N) leaves the old one listed; one that cannot be created (a
// write-protected drive) is reported, and the old one stays listed too.
TEST_F(FileProgram, SaveScreenKeepsTheOldDirectoryWhenNoneIsCreated) {
  run.Write("a/OLD.ZE2", DataFile("old"));
  const std::string script =
      "{F2}A:\\NEWDIR\\*.ZE2{RET}{WAIT 2500}{SNAP ask}Y{SNAP refused}{WAIT 2500}{SNAP kept}"
      "{ESC}Y";
  struct Case {
    const char* name;
    const char* fault;
    const char* answer;
  };
  for (const Case& c : {Case{"answered N", "", "N"}, Case{"write-protected", "A:70", "Y"}}) {
    SCOPED_TRACE(c.name);
    run.SetEnv("PC98_DOS_FAULT", c.fault);
    std::string keys = script;
    keys.replace(keys.find("{SNAP ask}Y") + 10, 1, c.answer);
    ASSERT_EQ(Run("1", keys), 0);
    EXPECT_TRUE(RowHas("ask", 25, u8"新しくディレクトリーを作成しますか (Y/N)?  N"));
    if (std::string(c.answer) == "Y") {
      EXPECT_TRUE(RowHas("refused", 25, u8"ディレクトリーを作成できません (ERR= 70) ...."))
          << run.SnapRow("refused", 25);
    }
    EXPECT_TRUE(RowHas("kept", 3, u8"[A:\\*.ZE2")) << run.SnapRow("kept", 3);
    EXPECT_TRUE(RowHas("kept", 8, u8"OLD     .ZE2"));
    EXPECT_FALSE(run.Exists("a/NEWDIR"));
    EXPECT_EQ(TrimRight(State().dataPath), "\\");
  }
}

// A name of blanks only is refused before the platform sees it; half-width kana are a name.
TEST_F(FileProgram, SaveScreenRefusesAnEmptyNameAndTakesKana) {
  const std::string clear = "{DEL}{DEL}{DEL}{DEL}{DEL}{DEL}{DEL}{DEL}";
  ASSERT_EQ(Run("1", clear + "{RET}{SNAP empty}{WAIT 2500}{xB1}{xB2}{RET}"), 0);
  EXPECT_TRUE(RowHas("empty", 25, u8"ファイル名が不適切です ....")) << run.SnapRow("empty", 25);
  EXPECT_TRUE(run.Exists(Utf8(u8"a/ｱｲ.ZE2")));
  const ConditionRecord r = State();
  EXPECT_EQ(r.unsavedChanges, 0);
  EXPECT_EQ(std::string(r.dataName), "\xb1\xb2      .ZE2");
}

// ---- Text tables

const std::string kTable = "% levels\r\nY\\X,0,10,20\r\n0,1,2,3\r\n10,4,5,6\r\n20,7,8,9\r\n";
const std::string kNameNew = "{DEL}{DEL}{DEL}{DEL}{DEL}{DEL}{DEL}{DEL}NEW";

TEST_F(FileProgram, ConvertKeyWritesTheTableAsADataFileAtTheEndOfTheList) {
  run.Write("a/ZZ.ZE2", DataFile("last"));
  run.Write("a/TABLE.TXT", kTable);
  e.record.unsavedChanges = 0;
  ASSERT_EQ(Run("0", "F{SNAP dialog}" + kNameNew + "{F1}{SNAP list}QY"), 0);
  EXPECT_TRUE(RowHas("dialog", 11, u8" テキストファイル変換 "));
  EXPECT_TRUE(RowHas("dialog", 12, u8" ファイル名 = [TABLE   .ZE2]"));
  EXPECT_TRUE(RowHas("dialog", 13, u8" ファイル型 = [1] (1～3)"));
  EXPECT_TRUE(RowHas("dialog", 15, u8" 0 ,X1 ,X2 ,･･Xn ↓   X1,X2,･･Xn↓      X,Y,Z↓ "));
  EXPECT_TRUE(RowHas("dialog", 20, u8" [f･1]実行  [ESC]中止 "));
  EXPECT_TRUE(RowHas("list", 1, u8" 3 ﾌｧｲﾙ、"));
  EXPECT_TRUE(RowHas("list", 9, u8"ZZ      .ZE2")) << "the list is not sorted again";
  EXPECT_TRUE(RowHas("list", 10, u8"NEW     .ZE2")) << run.SnapText("list");
  EXPECT_TRUE(RowHas("list", 25, u8"Q:中止")) << "the key bar comes back";
  const std::string written = run.Read("a/NEW.ZE2");
  EXPECT_NE(written.find("\r\n 3 , 3 \r\n0,0,10,20,0\r\n0,1,2,3,0\r\n"), std::string::npos)
      << written;
  EXPECT_EQ(State().screenContent, 2) << "nothing was loaded";
  EXPECT_FALSE(run.Exists(harness::InExchange(normalisedTextFile)));
  EXPECT_FALSE(run.Exists(harness::InExchange(tripleMatrixFile)));
}

TEST_F(FileProgram, ConvertKeyRefusesAnExistingNameAndOpensTheDialogAgain) {
  run.Write("a/NEW.ZE2", "old");
  run.Write("a/TABLE.TXT", kTable);
  e.record.unsavedChanges = 0;
  const std::string script = "{DOWN}F" + kNameNew.substr(0, 40) + "A*B{F1}{SNAP bad}{WAIT 2500}" +
                             kNameNew + "{F1}{SNAP same}{WAIT 2500}{SNAP again}" +
                             "{DEL}{DEL}{DEL}NEW2{RET}3{SNAP typed}{ESC}{SNAP left}QY";
  ASSERT_EQ(Run("0", script), 0);
  EXPECT_TRUE(RowHas("bad", 25, u8"ファイル名が不適当です  ....."));
  EXPECT_TRUE(RowHas("same", 25, u8"同名のファイルがあります ....."));
  EXPECT_TRUE(RowHas("again", 12, u8" ファイル名 = [NEW     .ZE2]")) << "the name as typed";
  EXPECT_TRUE(RowHas("again", 13, u8" ファイル型 = [1] (1～3)"));
  EXPECT_TRUE(RowHas("typed", 12, u8"[NEW2    .ZE2]"));
  EXPECT_TRUE(RowHas("typed", 13, u8"[3]"));
  EXPECT_TRUE(RowHas("left", 9, u8"TABLE   .TXT")) << "ESC leaves the list as it was";
  EXPECT_TRUE(RowHas("left", 1, u8" 2 ﾌｧｲﾙ、"));
  EXPECT_EQ(run.Read("a/NEW.ZE2"), "old");
  EXPECT_FALSE(run.Exists("a/NEW2.ZE2"));
}

// A name the file system refuses (error 64) after the dialog's own check passed: the name's
// message, and the dialog again.
TEST_F(FileProgram, ConvertKeyRefusesANameTheFileSystemRefuses) {
  run.Write("a/TABLE.TXT", kTable);
  e.record.unsavedChanges = 0;
  const std::string script = "F" + kNameNew.substr(0, 40) + "A{x7F}{F1}{SNAP bad}{WAIT 2500}" +
                             "{SNAP again}" + kNameNew + "{F1}QY";
  ASSERT_EQ(Run("0", script), 0);
  EXPECT_TRUE(RowHas("bad", 25, u8"ファイル名が不適当です  .....")) << run.SnapRow("bad", 25);
  EXPECT_TRUE(RowHas("again", 11, u8" テキストファイル変換 "));
  EXPECT_TRUE(run.Exists("a/NEW.ZE2"));
  std::vector<std::string> names;
  for (const auto& f : std::filesystem::directory_iterator(run.DriveA())) {
    names.push_back(f.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"NEW.ZE2", "TABLE.TXT"}));
}

// A list of 192 files still gets the converted file written; the list stays as it was and says
// so.
TEST_F(FileProgram, ConvertKeyOnAFullListWritesTheFileUnlisted) {
  run.Write("a/A.TXT", kTable);
  for (int k = 0; k < 191; ++k) run.Write("a/F" + std::to_string(100 + k) + ".ZE2", "x");
  e.record.unsavedChanges = 0;
  ASSERT_EQ(Run("0", "F" + kNameNew + "{F1}{SNAP full}{WAIT 2500}{SNAP list}QY"), 0);
  EXPECT_TRUE(
      RowHas("full", 25, u8"ファイルを作成しましたが、一覧には入りません (192個まで) ....."))
      << run.SnapRow("full", 25);
  EXPECT_TRUE(RowHas("list", 1, u8" 192 ﾌｧｲﾙ、"));
  EXPECT_TRUE(RowHas("list", 8, u8"A       .TXT"));
  EXPECT_NE(run.Read("a/NEW.ZE2").find("\r\n 3 , 3 \r\n0,0,10,20,0\r\n"), std::string::npos);
}

TEST_F(FileProgram, FailedConversionsShowTheirMessages) {
  const struct {
    const char* name;
    std::string table;
    const char* keys;
    std::u8string_view message;
  } cases[] = {
      {"not text", std::string("0,1\x02,3\r\n", 7), "", u8"テキストファイルではありません  ....."},
      {"rows missing", "1,2\r\n0,5,7\r\n1,2\r\n", "{RET}2{F1}",
       u8"ファイル変換できませんでした（Err＝ 62）"},
      {"a 51st X",
       [] {
         std::string t;
         for (int i = 1; i <= 51; ++i) t += std::to_string(i) + ",0,1\r\n";
         return t;
       }(),
       "{RET}3{F1}", u8"ファイル変換できませんでした（Err＝ 9）"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    run.Write("a/TABLE.TXT", c.table);
    e.record.unsavedChanges = 0;
    ASSERT_EQ(Run("0", std::string("{RET}") + c.keys + "{SNAP failed}QY"), 0);
    EXPECT_TRUE(RowHas("failed", 25, c.message)) << run.SnapRow("failed", 25);
    EXPECT_EQ(State().screenContent, 2) << "nothing was loaded";
    EXPECT_FALSE(run.Exists(harness::InExchange(convertedDataFile)));
  }
}

// The load screen's keys over A.ZE2 (older) and T.TXT (newer), the cursor on A.ZE2: each row's
// keys, then a row of the screen that shows (or must not show) the text. The half-width kana on
// the letter keys are typed by their bytes: C0 ﾀ (Q), D0 ﾐ (N), BC ｼ (D), C2 ﾂ (Z), C4 ﾄ (S),
// CA ﾊ (F).
struct ScreenKey {
  const char* name;
  const char* keys;
  int row;
  std::u8string_view text;
  bool shown = true;
};

class LoadScreenKeys : public FileProgram, public ::testing::WithParamInterface<ScreenKey> {};

TEST_P(LoadScreenKeys, ActAsTheKeyBarSays) {
  const ScreenKey& c = GetParam();
  run.Write("a/A.ZE2", DataFile("title a"));
  run.Write("a/T.TXT", "0,10,20\r\n0,1,2\r\n5,3,4\r\n");
  harness::SetModifiedTime(run.DriveA() + "/A.ZE2", 2023, 4, 5);
  harness::SetModifiedTime(run.DriveA() + "/T.TXT", 2024, 1, 2);
  e.record.unsavedChanges = 0;
  const int status = Run("0", std::string(c.keys) + "{SNAP at}");
  EXPECT_TRUE(status == 0 || status == main_scenario::kScriptEnded) << status;
  EXPECT_EQ(RowHas("at", c.row, c.text), c.shown) << run.SnapText("at");
}

constexpr std::u8string_view kQuitPrompt = u8"ファイル読込みを中止しますか (Y/N)?  N";
constexpr std::u8string_view kDeletePrompt = u8"削除します (Y/N)?  N";
constexpr std::u8string_view kRenameField = u8"→ 新ﾌｧｲﾙ名 [A       .ZE2]";
constexpr std::u8string_view kConversionName = u8" ファイル名 = [T       .ZE2]";

INSTANTIATE_TEST_SUITE_P(
    Keys, LoadScreenKeys,
    ::testing::Values(ScreenKey{"quit_q", "Q", 25, kQuitPrompt},
                      ScreenKey{"quit_kana", "{xC0}", 25, kQuitPrompt},
                      ScreenKey{"quit_f1", "{F1}", 25, kQuitPrompt},
                      ScreenKey{"quit_esc", "{ESC}", 25, kQuitPrompt},
                      ScreenKey{"quit_refused_shows_the_key_bar", "QN", 25, u8"Q:中止 Z:パス"},
                      ScreenKey{"rename_kana", "{xD0}", 4, kRenameField},
                      ScreenKey{"rename_f3", "{F3}", 4, kRenameField},
                      ScreenKey{"delete_kana", "{xBC}", 25, kDeletePrompt},
                      ScreenKey{"delete_f4", "{F4}", 25, kDeletePrompt},
                      ScreenKey{"path_kana", "{xC2}B{RET}", 3, u8"[B:\\*.*"},
                      ScreenKey{"path_f2", "{F2}B{RET}", 3, u8"[B:\\*.*"},
                      ScreenKey{"sort_s", "S", 8, u8"T       .TXT  24-01-02"},
                      ScreenKey{"sort_has_no_kana", "{xC4}", 8, u8"A       .ZE2  23-04-05"},
                      ScreenKey{"convert_f", "{DOWN}F", 12, kConversionName},
                      ScreenKey{"convert_f7", "{DOWN}{F7}", 12, kConversionName},
                      ScreenKey{"convert_has_no_kana", "{DOWN}{xCA}", 12, kConversionName, false},
                      ScreenKey{"convert_of_a_data_file_is_refused", "F", 12, kConversionName,
                                false},
                      ScreenKey{"one_column_f8", "{F8}", 8, u8"A       .ZE2  23-04-05  title a"},
                      ScreenKey{"five_columns_f10", "{F10}", 8, u8"23-04-05", false},
                      ScreenKey{"three_columns_f9", "1{F9}", 8, u8"title a", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Deleting the first file and converting a table: the new data file joins the end of the list
// in a slot of its own, and loading it loads that file.
TEST_F(FileProgram, AFileConvertedAfterADeleteTakesNoListedSlot) {
  run.Write("a/A.ZE2", DataFile("a"));
  run.Write("a/B.ZE2", DataFile("b", 6));
  run.Write("a/T.TXT", kTable);
  e.record.unsavedChanges = 0;
  ASSERT_EQ(Run("0", "DY{DOWN}F{F1}{SNAP list}{DOWN}{SNAP new}{RET}"), 0);
  EXPECT_FALSE(run.Exists("a/A.ZE2"));
  EXPECT_TRUE(RowHas("list", 1, u8" 3 ﾌｧｲﾙ、"));
  EXPECT_TRUE(RowHas("list", 8, u8"B       .ZE2"));
  EXPECT_TRUE(RowHas("list", 9, u8"T       .TXT"));
  EXPECT_TRUE(RowHas("list", 10, u8"T       .ZE2")) << run.SnapText("list");
  EXPECT_TRUE(RowHas("new", 4, u8"ﾌｧｲﾙ [T       .ZE2")) << run.SnapRow("new", 4);
  const ConditionRecord r = State();
  EXPECT_EQ(r.screenContent, 6);
  EXPECT_EQ(std::string(r.dataName), "T       .ZE2");
  EXPECT_EQ(r.xPointCount, 3);
  EXPECT_EQ(run.Read(kRowsFile),
            "\"0    10   20   \"\r\n\"1    2    3    \"\r\n\"4    5    6    \"\r\n"
            "\"7    8    9    \"\r\n");
}

// ESC in the path field ends the screen when no file is listed, directories or not.
TEST_F(FileProgram, EscInThePathFieldWithNoFileListedEndsTheScreen) {
  run.Write("a/A.ZE2", DataFile("a"));
  run.Write("a/SUB/X.TXT", "x");
  ASSERT_EQ(Run("0", "Z{HELP}{BS}{BS}{BS}*.XYZ{RET}{SNAP none}Z{ESC}"), 0);
  EXPECT_TRUE(RowHas("none", 8, u8"SUB           <DIR>"));
  EXPECT_FALSE(RowHas("none", 9, u8"A       .ZE2"));
  const ConditionRecord r = State();
  EXPECT_EQ(r.screenContent, 2) << "nothing was loaded";
  EXPECT_EQ(std::string(r.fileMask), "*.XYZ") << "the mask stays as the user left it";
  EXPECT_EQ(std::string(r.dataName), "NEW_FILE.ZE2");
}

// A list printout (ｾ, BE, the kana on P) on a printer that is not there: the message, and the
// screen goes on.
TEST_F(FileProgram, AListPrintoutWithoutAPrinterIsReported) {
  run.Write("a/A.ZE2", DataFile("a"));
  run.SetEnv("PC98_PRINTER", run.root() + "/none/printer");
  ASSERT_EQ(Run("0", "{xBE}{SNAP failed}{WAIT 2500}{SNAP after}QY"), 0);
  EXPECT_TRUE(RowHas("failed", 25, u8"プリンターが準備されていません ...."))
      << run.SnapRow("failed", 25);
  EXPECT_TRUE(RowHas("after", 25, u8"Q:中止"));
  EXPECT_EQ(State().screenContent, 2);
}

// A direct load of a file whose cells do not fit their 5 characters says how many were cut.
TEST_F(FileProgram, ADirectLoadSaysHowManyCellsWereCut) {
  run.Write("a/CUT.ZE2",
            "\"ぜもらく２\"\r\n\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n2,2\r\n"
            "0,0,10,4\r\n0,123456,2,1.5\r\n10,3,-12345678,3.5\r\n1,2,3,2.5\r\n"
            " 5 , 0 , 1 , 4 ,12645  ,0,N, 0 , 10 \r\n"
            " 0 , 1 , 0 , 30 , 30 , , , ,W,12645  ,0\r\n 0 , 0 , 0 \r\n\"\",\"\",\"0\"\r\n");
  ASSERT_EQ(Run("2A:\\CUT.ZE2", "{SNAP cut}"), 0);
  EXPECT_TRUE(RowHas("cut", 25, u8"セルの値を5文字に切り詰めました (2個)  ....."))
      << run.SnapRow("cut", 25);
  const ConditionRecord r = State();
  EXPECT_EQ(r.screenContent, 6);
  EXPECT_EQ(std::string(r.dataName), "CUT     .ZE2");
  EXPECT_EQ(run.Read(kRowsFile), "\"0    10   \"\r\n\"123452    \"\r\n\"3    -1234\"\r\n");
}

// The save screen's keys over 60 data files F00 to F59 (dated in that order) and a text file:
// each row's keys in the name field, a row of the screen that shows the text, and the sort order
// the screen leaves. The column count and the mask are the screen's own: neither is kept.
struct SaveKey {
  const char* name;
  const char* keys;
  int row;
  std::u8string_view text;
  int listByDate = 0;
};

class SaveScreenKeys : public FileProgram, public ::testing::WithParamInterface<SaveKey> {};

TEST_P(SaveScreenKeys, ActAsTheKeyBarSays) {
  const SaveKey& c = GetParam();
  for (int k = 0; k < 60; ++k) {
    const std::string name = "F" + std::string(k < 10 ? "0" : "") + std::to_string(k) + ".ZE2";
    run.Write("a/" + name, DataFile("f" + std::to_string(k)));
    harness::SetModifiedTime(run.DriveA() + "/" + name, 2023, 1 + k / 28, 1 + k % 28);
  }
  run.Write("a/T.TXT", "text");
  ASSERT_EQ(Run("1", std::string(c.keys) + "{SNAP at}{ESC}Y"), 0);
  EXPECT_TRUE(RowHas("at", c.row, c.text)) << run.SnapText("at");
  const ConditionRecord r = State();
  EXPECT_EQ(r.listByDate, c.listByDate);
  EXPECT_EQ(r.listColumns, 3);
  EXPECT_EQ(std::string(r.fileMask), "*.*  ");
  EXPECT_EQ(r.unsavedChanges, -1);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SaveScreenKeys,
    ::testing::Values(SaveKey{"three_columns", "", 8, u8"F00     .ZE2  23-01-01"},
                      SaveKey{"one_column_with_titles", "{F8}", 8, u8"F00     .ZE2  23-01-01  f0"},
                      SaveKey{"five_columns", "{F10}", 6, u8"-[A]-          F15     .ZE2   F32"},
                      SaveKey{"date_order", "{F6}", 8, u8"F59     .ZE2  23-03-04", 1},
                      SaveKey{"name_order_again", "{F6}{F6}", 8, u8"F00     .ZE2"},
                      SaveKey{"roll_up", "{ROLLUP}", 6, u8"   <F15     .ZE2"},
                      SaveKey{"roll_up_stops_at_the_last_useful_column", "{ROLLUP}{ROLLUP}{ROLLUP}",
                              6, u8"   <F15     .ZE2"},
                      SaveKey{"roll_down", "{ROLLUP}{ROLLDOWN}", 6, u8"    -[A]-"},
                      SaveKey{"a_typed_mask_goes_back_to_data_files",
                              "{F2}{HELP}{BS}{BS}{BS}{BS}{BS}*.TXT{RET}", 3, u8"[A:\\*.ZE2"},
                      SaveKey{"the_list_after_a_typed_mask",
                              "{UP}{HELP}{BS}{BS}{BS}{BS}{BS}*.TXT{RET}", 8, u8"F00     .ZE2"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The main program with the real file program

const std::string kNameHill = "HILL{DEL}{DEL}{DEL}{DEL}{RET}";

bool SnapHas(const harness::Run& run, const std::string& snap, int row, std::u8string_view text) {
  return run.SnapRow(snap, row).find(Utf8(text)) != std::string::npos;
}

TEST(FileProgramFromTheEditor, SaveListLoadBackAndDraw) {
  harness::Run run;
  const std::string script = NewFiveByFour() + "{F7}" + kNameHill + "{F6}{SNAP list}{RET}" +
                             "{SNAP loaded}{S-F3}{SNAP map}";
  ASSERT_EQ(run.Start("zemo2", script, {"-"}), kScriptEnded);
  const std::string saved = run.Read("a/HILL.ZE2");
  EXPECT_NE(saved.find("\r\n0,10,20,30,20,10,"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\r\n30,10,30,40,30,15,"), std::string::npos) << saved;
  EXPECT_TRUE(SnapHas(run, "list", 1, u8"ファイル読込み"));
  EXPECT_TRUE(SnapHas(run, "list", 4, u8"ﾌｧｲﾙ [HILL    .ZE2"));
  EXPECT_TRUE(SnapHas(run, "loaded", 1, u8"HILL    .ZE2"));
  EXPECT_TRUE(SnapHas(run, "loaded", 1, u8"データ更新"));
  EXPECT_TRUE(SnapHas(run, "map", 1, u8"  ぜもらくⅡ＿等値線"));
  const harness::Picture picture = run.SnapGraphics("map");
  int drawn = 0;
  for (uint32_t dot : picture.dots) drawn += dot != 0;
  EXPECT_GT(drawn, 5000) << "the contour map of the loaded data";
}

TEST(FileProgramFromTheEditor, StartFileOnTheCommandLineIsLoaded) {
  harness::Run run;
  run.Write("a/HILL.ZE2", DataFile("起動ファイル", 7));
  ASSERT_EQ(run.Start("zemo2", "{SNAP edit}{F7}{SNAP save}", {"HILL.ZE2"}), kScriptEnded);
  EXPECT_TRUE(SnapHas(run, "edit", 1, u8"データ更新"));
  EXPECT_TRUE(SnapHas(run, "edit", 1, u8"HILL    .ZE2"));
  EXPECT_TRUE(SnapHas(run, "save", 4, u8"ﾌｧｲﾙ [HILL    .ZE2")) << "the padded name is proposed";
  EXPECT_EQ(run.Read(kRowsFile), "\"0    10   \"\r\n\"7    2    \"\r\n\"3    4    \"\r\n");
}

TEST(FileProgramFromTheEditor, SaveThenQuitWithARefusedOverwriteKeepsProgramAndData) {
  harness::Run run;
  run.Write("a/HILL.ZE2", "old");
  const std::string script =
      NewFiveByFour() + "{S-F7}" + kNameHill + "{SNAP ask}N{ESC}Y" + "{SNAP editor}";
  ASSERT_EQ(run.Start("zemo2", script, {"-"}), kScriptEnded) << "the program still runs";
  EXPECT_TRUE(SnapHas(run, "ask", 25, u8"上書きしますか"));
  EXPECT_EQ(run.Read("a/HILL.ZE2"), "old");
  EXPECT_TRUE(SnapHas(run, "editor", 1, u8"データ更新")) << run.SnapText("editor");
  EXPECT_EQ(ReadState(run).record.unsavedChanges, -1);
}

TEST(FileProgramFromTheEditor, ATextTableAsTheStartFileIsConvertedLoadedAndDrawn) {
  harness::Run run;
  run.Write("a/TABLE.TXT", kTable);
  const std::string script =
      "{SNAP dialog}" + kNameNew + "{RET}2{RET}{UP}1{F1}{SNAP edit}" + "{S-F3}{SNAP map}";
  ASSERT_EQ(run.Start("zemo2", script, {"TABLE.TXT"}), kScriptEnded);
  EXPECT_TRUE(SnapHas(run, "dialog", 11, u8" テキストファイル変換 "));
  EXPECT_TRUE(SnapHas(run, "dialog", 12, u8"[TABLE   .ZE2]"));
  EXPECT_TRUE(SnapHas(run, "edit", 1, u8"NEW     .ZE2")) << run.SnapText("edit");
  EXPECT_TRUE(SnapHas(run, "edit", 1, u8"データ更新")) << "converted data are unsaved";
  EXPECT_FALSE(run.Exists("a/NEW.ZE2")) << "nothing is written into the data directory";
  EXPECT_TRUE(run.Exists(harness::InExchange(convertedDataFile)));
  EXPECT_EQ(run.Read(kRowsFile),
            "\"0    10   20   \"\r\n\"1    2    3    \"\r\n\"4    5    6    \"\r\n"
            "\"7    8    9    \"\r\n");
  EXPECT_TRUE(SnapHas(run, "map", 1, u8"  ぜもらくⅡ＿等値線"));
  const harness::Picture picture = run.SnapGraphics("map");
  int drawn = 0;
  for (uint32_t dot : picture.dots) drawn += dot != 0;
  EXPECT_GT(drawn, 3000) << "the contour map of the converted table";
}

}  // namespace
}  // namespace zemo
