// The real children started on exchange files that are gone, cut short or hold impossible counts,
// and the real file program saving from a rows file that lost lines: each names the file, writes
// nothing and ends (or, saving, stays on its screen), and the main program goes on with whole
// files.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/gen2_line.h"
#include "common/gen_zemo_exchange.h"
#include "tests/scenarios/main_scenario.h"
#include "tests/scenarios/map_scenario.h"

namespace zemo {
namespace {

namespace fs = std::filesystem;
using main_scenario::kScriptEnded;
using main_scenario::NewFiveByFour;
using main_scenario::ReadState;
using main_scenario::Utf8;
using map_scenario::MapRun;

// Every file under a folder of the run, by its path there, with its bytes.
std::map<std::string, std::string> FilesUnder(const harness::Run& run, const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(run.root() + "/" + folder)) {
    if (!entry.is_regular_file()) continue;
    const std::string relative = fs::relative(entry.path(), run.root()).string();
    files[relative] = run.Read(relative);
  }
  return files;
}

struct ChildCase {
  const char* name;
  const char* program;
  const char* tail;  // the command tail the main program gives it
  int request;       // the record's request code
  bool readsValues;
};

const ChildCase kChildCases[] = {
    {"ContourMap", "zemos", "B:\\", 13, true},
    {"ColourMap", "zemos", "B:\\", 14, true},
    {"Stereogram", "zemos", "B:\\", 18, true},
    {"SolidView", "zemod", "B:\\", 15, true},
    {"PrintRun", "zemop", "B:\\", 10, true},
    {"LoadScreen", "zemof", "B:\\/0", 6, false},
    {"SaveScreen", "zemof", "B:\\/1", 7, false},
    {"StartFileLoad", "zemof", "B:\\/2A:\\DEMO.ZE2", 16, false},
};

// What is left of the file: gone (-1), its first `keep` bytes, or whole with a count replaced.
struct Fault {
  const char* name;
  bool values;  // the values file, else the state file
  int keep;     // -1 gone, else bytes kept; 0 whole when a count is set
  int xCount = 0;
  int yCount = 0;
};

// For a 3 by 2 grid the state file is 523 bytes (record 385, colours to 411), the values 48.
const Fault kFaults[] = {
    {"StateGone", false, -1},         {"StateEmpty", false, 0},
    {"StateOneByte", false, 1},       {"StateRecordCut", false, 384},
    {"StateColoursCut", false, 410},  {"StateFirstPairCut", false, 413},
    {"StateLastByteCut", false, 522}, {"StateXCount51", false, 0, 51},
    {"StateXCount1", false, 0, 1},    {"StateYCountNegative", false, 0, 0, -1},
    {"ValuesGone", true, -1},         {"ValuesEmpty", true, 0},
    {"ValuesOneValue", true, 4},      {"ValuesLastByteCut", true, 47},
};

void Spoil(harness::Run& run, const Fault& f) {
  const std::string file = f.values ? map_scenario::kValuesFile : map_scenario::kStateFile;
  std::string bytes = run.Read(file);
  if (f.keep < 0) {
    fs::remove(run.root() + "/" + file);
    return;
  }
  if (f.xCount != 0 || f.yCount != 0) {
    const int at = f.xCount != 0 ? 8 : 10;
    const int count = f.xCount != 0 ? f.xCount : f.yCount;
    bytes[at] = static_cast<char>(count & 0xFF);
    bytes[at + 1] = static_cast<char>(count >> 8 & 0xFF);
  } else {
    bytes.resize(static_cast<size_t>(f.keep));
  }
  run.Write(file, bytes);
}

class ChildStartedOnBrokenFiles : public ::testing::TestWithParam<ChildCase> {};

// The child names the file on row 25, ends with 1 and leaves every file as it found it: the
// exchange folder byte for byte, nothing on the data drive, nothing printed.
TEST_P(ChildStartedOnBrokenFiles, NamesTheFileAndEndsWritingNothing) {
  const ChildCase& c = GetParam();
  for (const Fault& f : kFaults) {
    if (f.values && !c.readsValues) continue;
    SCOPED_TRACE(f.name);
    MapRun m;
    map_scenario::Exchange e =
        map_scenario::NewData({0, 10, 20}, {0, 10}, [](int i, int j) { return 1.0f * i + j; });
    e.record.requestCode = static_cast<int16_t>(c.request);
    map_scenario::WriteExchange(m.run, e);
    m.run.Write("b/~zemo_m.$$$",
                "\"    0   10   20\"\r\n\"    2    3    4\"\r\n\"    3    4    5\"\r\n");
    m.run.Write("a/DEMO.ZE2", "x");
    Spoil(m.run, f);
    const auto before = FilesUnder(m.run, "b");
    const auto drive = FilesUnder(m.run, "a");
    EXPECT_EQ(m.run.Start(c.program, "", {c.tail}), 1);
    const std::string file = f.values ? "~zemo_v.$$$" : "~zemo_c.$$$";
    EXPECT_EQ(m.TextRow(25), CentredLine("B:\\" + file + " が読めません  ...."));
    EXPECT_EQ(FilesUnder(m.run, "b"), before);
    EXPECT_EQ(FilesUnder(m.run, "a"), drive);
    EXPECT_EQ(m.run.Printer(), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ChildStartedOnBrokenFiles, ::testing::ValuesIn(kChildCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The save from a rows file that lost lines

struct RowsFault {
  const char* name;
  bool gone;
  size_t keep;  // bytes of the whole rows file kept
};

// The whole rows file of the 3 by 2 grid: 57 bytes, its lines ending at 18, 37 and 56.
const std::string kRowsFile =
    "\"    0   10   20\"\r\n\"    2    3    4\"\r\n\"    3    4    5\"\r\n";

const RowsFault kRowsFaults[] = {
    {"Gone", true, 0},          {"Empty", false, 0},
    {"HeaderOnly", false, 19},  {"SecondLineCut", false, 30},
    {"LastLineCut", false, 50}, {"LastLineEndCut", false, 56},
};

// Saving would write a data file with cells lost: the save is refused with the rows file's name,
// nothing reaches the data drive and the data stay unsaved.
TEST(SaveFromBrokenRows, IsRefusedAndNothingIsWritten) {
  for (const RowsFault& f : kRowsFaults) {
    SCOPED_TRACE(f.name);
    harness::Run run;
    map_scenario::Exchange e =
        map_scenario::NewData({0, 10, 20}, {0, 10}, [](int i, int j) { return 1.0f * i + j; });
    e.record.unsavedChanges = -1;
    e.record.lastDrive = 2;
    map_scenario::WriteExchange(run, e);
    if (!f.gone) run.Write("b/~zemo_m.$$$", kRowsFile.substr(0, f.keep));
    EXPECT_EQ(run.Start("zemof", "HILL{DEL}{DEL}{DEL}{DEL}{RET}{SNAP refused}{ESC}Y", {"B:\\/1"}),
              0);
    EXPECT_NE(run.SnapRow("refused", 25).find(Utf8(u8"B:\\~zemo_m.$$$ が読めません  ....")),
              std::string::npos)
        << run.SnapRow("refused", 25);
    EXPECT_FALSE(run.Exists("a/HILL.ZE2"));
    EXPECT_EQ(ReadState(run).record.unsavedChanges, -1);
  }
}

// The user empties the rows file from the command shell: back in the editor zemo2 writes it again
// from its own copy, the cells are all there, and a save holds every one of them.
TEST(RowsFileEmptiedFromTheShell, IsWrittenAgainAndTheSaveHoldsEveryCell) {
  harness::Run run;
  run.SetEnv("SHELL", "/bin/sh");
  const std::string script = NewFiveByFour() + "{F9}: >\"$TEMP\"/'~zemo_m.$$$'{RET}EXIT{RET}" +
                             "{SNAP back}{WAIT 2500}{SNAP editor}{F7}HILL{DEL}{DEL}{DEL}{DEL}{RET}";
  ASSERT_EQ(run.Start("zemo2", script, {"-"}), kScriptEnded);
  EXPECT_NE(run.SnapRow("back", 25).find(Utf8(u8"~zemo_m.$$$ が読めません  ....")),
            std::string::npos)
      << run.SnapRow("back", 25);
  EXPECT_NE(run.SnapText("editor").find("45   60   40"), std::string::npos)
      << run.SnapText("editor");
  const std::string saved = run.Read("a/HILL.ZE2");
  EXPECT_NE(saved.find("\r\n0,10,20,30,20,10,"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\r\n30,10,30,40,30,15,"), std::string::npos) << saved;
}

// A drawing program that cut the rows file short: before the save screen zemo2 writes it again
// from its own copy, so the real file program saves every cell.
TEST(RowsFileCutByAChild, IsWrittenAgainBeforeTheSave) {
  main_scenario::LoopRun loop;
  loop.AddChild("zemos", "spoil=m:40");
  fs::copy_file(harness::BinDir() + "/zemof", loop.run.root() + "/bin/zemof");
  const std::string script =
      NewFiveByFour() + "{S-F3}{F7}{SNAP mend}{WAIT 2500}HILL{DEL}{DEL}{DEL}{DEL}{RET}";
  ASSERT_EQ(loop.Start(script), kScriptEnded);
  EXPECT_NE(loop.run.SnapRow("mend", 25).find(Utf8(u8"~zemo_m.$$$ が読めません  ....")),
            std::string::npos)
      << loop.run.SnapRow("mend", 25);
  const std::string saved = loop.run.Read("a/HILL.ZE2");
  EXPECT_NE(saved.find("\r\n30,10,30,40,30,15,"), std::string::npos) << saved;
}

// The user deletes the values file from the command shell over a contour map: zemo2 writes it
// again from its grid before the next drawing, which then draws.
TEST(ValuesFileDeletedFromTheShell, IsWrittenAgainBeforeTheNextDrawing) {
  harness::Run run;
  run.SetEnv("SHELL", "/bin/sh");
  const std::string script =
      NewFiveByFour() + "{S-F3}m" + "rm \"$TEMP\"/'~zemo_v.$$$'{RET}EXIT{RET}" + "{S-F4}{SNAP map}";
  ASSERT_EQ(run.Start("zemo2", script, {"-"}), kScriptEnded);
  EXPECT_NE(run.SnapRow("map", 1).find(Utf8(u8"色分図")), std::string::npos)
      << run.SnapRow("map", 1);
  EXPECT_NE(run.SnapRow("map", 25).find(Utf8(u8"N:新規")), std::string::npos)
      << run.SnapRow("map", 25);
  EXPECT_EQ(run.Read("b/~zemo_v.$$$").size(), 6u * 5u * 4u);
}

}  // namespace
}  // namespace zemo
