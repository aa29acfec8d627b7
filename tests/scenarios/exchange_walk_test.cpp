// The editor's exchange files under a fault at each write operation a program of the run makes
// on the exchange drive: the rows, values and state files the main program writes on its way
// out of the editor, and those its child writes back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "tests/scenarios/editor_scenario.h"

namespace zemo {
namespace {

using editor_scenario::kCorners;
using editor_scenario::kScriptEnded;
using editor_scenario::kThreeByThree;
using editor_scenario::LoopRun;
using editor_scenario::Utf8;

struct WayOut {
  const char* name;
  const char* keys;
};

const WayOut kWaysOut[] = {
    {"Drawing", "{S-F4}"},
    {"SaveScreen", "{F7}"},
};

class ExchangeWalk : public ::testing::TestWithParam<WayOut> {
 public:
  // One run to the way out and back into the editor, with the fault fault (none when empty).
  void Run(LoopRun& loop, const std::string& fault) {
    loop.AddChild("zemos");
    loop.AddChild("zemof", "us=0");
    loop.run.SetEnv("PC98_DOS_FAULT", fault);
    loop.run.SetEnv("PC98_DOS_FAULT_LOG", loop.run.root() + "/fault.log");
    const std::string script = std::string(kThreeByThree) + kCorners + GetParam().keys +
                               "{SNAP after}{WAIT 2500}{WAIT 2500}{SNAP editor}";
    EXPECT_EQ(loop.Start(script, {"-X"}), kScriptEnded) << "the main program goes on";
  }
};

// The exchange file the main program failed to write, from the fault's note; "" when the fault
// struck no write of the main program.
std::string StruckInMainProgram(const std::string& note) {
  const std::string mark = "in zemo2 (OPEN B:\\";
  const size_t at = note.find(mark);
  if (at == std::string::npos) return "";
  const size_t from = at + mark.size();
  return note.substr(from, note.find(')', from) - from);
}

// For each n, the n-th write of every program of the run on the exchange drive fails: the main
// program still runs; a refused way out shows the message of its file, starts no child and
// editing goes on over the cells as typed; the files on the drive are those of the clean run
// or of before, never half written.
TEST_P(ExchangeWalk, EveryWriteOfTheRunFailsInTurn) {
  LoopRun clean;
  Run(clean, "");
  ASSERT_EQ(clean.Children().size(), 1u);
  for (int code : {pc98::kDiskFull, pc98::kWriteProtected}) {
    int refused = 0;
    int n = 1;
    for (;; ++n) {
      SCOPED_TRACE("B:" + std::to_string(code) + "@" + std::to_string(n));
      LoopRun loop;
      Run(loop, "B:" + std::to_string(code) + "@" + std::to_string(n));
      const std::string note = loop.run.Read("fault.log");
      if (note.empty() || n > 40) break;
      for (const auto& e : std::filesystem::directory_iterator(loop.run.Exchange())) {
        const std::string name = e.path().filename().string();
        ASSERT_EQ(name.substr(0, 6), "~zemo_") << "a half-written file: " << name;
      }
      // The rows file only the main program writes; the others are whole, of before or after.
      if (loop.run.Exists(editor_scenario::kRowsFile)) {
        EXPECT_EQ(loop.run.Read(editor_scenario::kRowsFile),
                  clean.run.Read(editor_scenario::kRowsFile));
      }
      ColourTable colours{};
      ConditionRecord r;
      RealArray xs, ys, columns, rows, values;
      ASSERT_TRUE(ParseStateFile(loop.run.Read(main_scenario::StateFile()), colours, r, xs, ys,
                                 columns, rows));
      EXPECT_TRUE(r.xPointCount == 0 || r.xPointCount == 3) << r.xPointCount;
      if (loop.run.Exists(editor_scenario::kValuesFile)) {
        EXPECT_TRUE(ParseValuesFile(loop.run.Read(editor_scenario::kValuesFile), 3, 3, values));
      }
      if (loop.Children().empty()) {
        ++refused;
        const std::string file = StruckInMainProgram(note);
        EXPECT_NE(loop.run.SnapRow("after", 25).find("B:\\" + file + Utf8(u8" に書けません")),
                  std::string::npos)
            << loop.run.SnapRow("after", 25);
        EXPECT_EQ(loop.run.SnapRow("editor", 6).substr(0, 24), "  20   7         9");
      }
    }
    EXPECT_GT(n, 3) << "the walk reached the way out";
    EXPECT_EQ(refused, 9) << "the rows, values and state files, three writes each";
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ExchangeWalk, ::testing::ValuesIn(kWaysOut),
                         [](const auto& info) { return std::string(info.param.name); });

// The main program beside the real file program, whose writes alone fail: a wrapper under the
// file program's name puts ZEMOF_FAULT into its fault variable.
class FileProgramWalk : public ::testing::Test {
 public:
  // A 3 by 3 data file on the data drive whose cells differ from those typed.
  static constexpr char kHill[] =
      "\"ぜもらく２\"\r\n\"hill\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n3,3\r\n"
      "0,0,10,20,9\r\n0,11,12,13,1\r\n10,14,15,16,1\r\n20,17,18,19,1\r\n1,1,1,1,1\r\n"
      " 5 , 0 , 1 , 4 ,12645  ,0,N, 0 , 10 \r\n 0 , 1 , 0 , 30 , 30 , , , ,W,12645  ,0\r\n"
      " 0 , 0 , 0 \r\n\"\",\"\",\"0\"\r\n";

  // Typed data, then keys in the load screen.
  static void Run(LoopRun& loop, const std::string& fault, const std::string& keys) {
    const std::string wrapper = "bin/zemof";
    loop.run.Write(wrapper, "#!/bin/sh\nPC98_DOS_FAULT=\"$ZEMOF_FAULT\" exec '" +
                                harness::BinDir() + "/zemof' \"$@\"\n");
    std::filesystem::permissions(loop.run.root() + "/" + wrapper,
                                 std::filesystem::perms::owner_all);
    loop.run.Write("a/HILL.ZE2", kHill);
    loop.run.SetEnv("ZEMOF_FAULT", fault);
    loop.run.SetEnv("PC98_DOS_FAULT_LOG", loop.run.root() + "/fault.log");
    const std::string script = std::string(kThreeByThree) + kCorners + "{F6}" + keys;
    EXPECT_EQ(loop.Start(script, {"-X"}), kScriptEnded) << "the main program goes on";
  }
};

// For each n the file program's n-th write on the exchange drive fails on the way back from a
// load: its rows file (the load is refused, the load screen stays) or its state file (it ends
// with the message). The main program keeps the data typed, its rows file is back as it was,
// and no file of the exchange directory is half written.
TEST_F(FileProgramWalk, EveryWriteOfTheLoadsWayBackFailsInTurn) {
  // RETURN on HILL.ZE2, the unsaved data given up.
  const std::string keys = "{RET}Y{SNAP after}{WAIT 2500}{SNAP back}{WAIT 2500}{SNAP editor}";
  LoopRun kept;
  Run(kept, "", "{ESC}Y{SNAP editor}");
  const std::string rows = kept.run.Read(editor_scenario::kRowsFile);
  LoopRun loaded;
  Run(loaded, "", keys);
  ASSERT_EQ(loaded.run.Read(editor_scenario::kRowsFile),
            "\"0    10   20   \"\r\n\"11   12   13   \"\r\n\"14   15   16   \"\r\n"
            "\"17   18   19   \"\r\n");
  for (int code : {pc98::kDiskFull, pc98::kWriteProtected}) {
    int n = 1;
    for (;; ++n) {
      SCOPED_TRACE("B:" + std::to_string(code) + "@" + std::to_string(n));
      LoopRun loop;
      Run(loop, "B:" + std::to_string(code) + "@" + std::to_string(n), keys);
      const std::string note = loop.run.Read("fault.log");
      if (note.empty() || n > 20) break;
      for (const auto& e : std::filesystem::directory_iterator(loop.run.Exchange())) {
        const std::string name = e.path().filename().string();
        ASSERT_EQ(name.substr(0, 6), "~zemo_") << "a half-written file: " << name;
      }
      EXPECT_EQ(loop.run.Read(editor_scenario::kRowsFile), rows);
      ColourTable colours{};
      ConditionRecord r;
      RealArray xs, ys, columns, means;
      ASSERT_TRUE(ParseStateFile(loop.run.Read(main_scenario::StateFile()), colours, r, xs, ys,
                                 columns, means));
      EXPECT_NE(std::string(r.dataName), "HILL    .ZE2");
      const bool rowsStruck = note.find("~zemo_m.$$$") != std::string::npos;
      const std::string file = rowsStruck ? "~zemo_m.$$$" : "~zemo_c.$$$";
      EXPECT_NE(note.find("in zemof"), std::string::npos) << note;
      EXPECT_NE(loop.run.SnapRow("after", 25).find("B:\\" + file + Utf8(u8" に書けません")),
                std::string::npos)
          << loop.run.SnapRow("after", 25);
      if (rowsStruck) {
        EXPECT_NE(loop.run.SnapRow("editor", 1).find(Utf8(u8"ファイル読込み")), std::string::npos)
            << "the load screen goes on";
      } else {
        EXPECT_NE(loop.run.SnapRow("back", 25).find(Utf8(u8"ZEMOF.EXEが異常終了しました")),
                  std::string::npos)
            << loop.run.SnapRow("back", 25);
        EXPECT_EQ(loop.run.SnapRow("editor", 6).substr(0, 24), "  20   7         9")
            << loop.run.SnapText("editor");
      }
    }
    EXPECT_EQ(n, 7) << "the rows file and the state file, three writes each";
  }
}

}  // namespace
}  // namespace zemo
