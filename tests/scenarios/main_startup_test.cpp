// Start-up of the real zemo2 run headless: the usage text, the options of ZEMO and of the command
// line, the start-file prompts, the drive probe and the title screen.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/gen2_text.h"
#include "common/gen_zemo_record.h"
#include "tests/harness/exchange.h"
#include "tests/harness/harness.h"
#include "tests/scenarios/main_scenario.h"

namespace zemo {

namespace {

using main_scenario::kScriptEnded;
using main_scenario::NonBlankRows;
using main_scenario::ReadState;
using main_scenario::StateFile;
using main_scenario::Utf8;

struct UsageRow {
  int row;
  std::u8string_view text;
};

// The usage text below the banner, as the screen shows it (trailing blanks dropped).
constexpr UsageRow kUsageRows[] = {
    {3, u8""},
    {4, u8"   ZEMO2 -<ｵﾌﾟｼｮﾝ> [読込みﾌｧｲﾙ] で起動。 　例; A>ZEMO2 -DB-P\\DATA DEMO1.ZE2"},
    {5, u8"   読込みﾌｧｲﾙを指定せず､且つ全て規定値で起動する場合はﾀﾞﾐｰとして[-]を付ける。"},
    {6, u8""},
    {7, u8"     ＜オプションリスト　()内は規定値＞"},
    {8, u8""},
    {9, u8"     -R[n]   ﾌｧｲﾙﾘｽﾄ表示列数を設定｡ n=1,3又は5 （3列表示）"},
    {10, u8"　　 -D[d]   [d]にﾃﾞｰﾀﾌｧｲﾙのﾄﾞﾗｲﾌﾞを指定する｡  （Aドライブ）"},
    {11, u8"     -P[d]   [d]にﾃﾞｰﾀﾌｧｲﾙのﾃﾞｨﾚｸﾄﾘｰを指定する｡（ﾙｰﾄﾃﾞｨﾚｸﾄﾘｰ）"},
    {12, u8"     -S      ﾌｧｲﾙﾘｽﾄ表示順を日付降順とする｡    （ﾌｧｲﾙ名昇順）"},
    {13, u8"     -B      表示色をﾓﾉｸﾛ対応とする｡  （ｶﾗｰ）"},
    {14, u8"     -F      FEPの自動立上を行わない｡ （自動立上する）"},
    {15, u8"     -X      ﾀｲﾄﾙ画面をｽｷｯﾌﾟする　　　（ﾀｲﾄﾙ表示）"},
    {16, u8"     -I[n]   使用ﾌﾟﾘﾝﾀｰを指定する｡    （PC-PR201）"},
    {17, u8"             n=1でPC-PR201、   n=2でESC/P、 n=3でLIPS、"},
    {18, u8"             n=4でPC-PR201ｶﾗｰ、n=5でESC/Pｶﾗｰ"},
    {19, u8""},
    {20, u8"     ［読み込みファイル］"},
    {21, u8""},
    {22, u8"      拡張子を省略した場合は、[.ZE2]を自動的に付加します。ﾃﾞｨﾚｸﾄﾘｨ名を省略した"},
    {23, u8"      場合は、最初にｶﾚﾝﾄﾃﾞｨﾚｸﾄﾘｨ、次に、起動ｵﾌﾟｼｮﾝで指定したﾃﾞｰﾀﾃﾞｨﾚｸﾄﾘｨの順に"},
    {24, u8"　　　捜します。尚、読込みﾌｧｲﾙをｵﾌﾟｼｮﾝの前に指定するのも可。"},
};

// The attribute byte of a cell in a snapshot's attribute plane.
std::string AttrAt(const harness::Run& run, const std::string& snap, int row, int column) {
  const std::string attrs = run.SnapAttr(snap);
  size_t start = 0;
  for (int r = 1; r < row; ++r) start = attrs.find('\n', start) + 1;
  return attrs.substr(start + 2 * (column - 1), 2);
}

class UsageText : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(UsageText, ShownWhenNoOptionTextIsGivenAndEndsAfterAKey) {
  harness::Run run;
  run.KeepMachine();
  EXPECT_EQ(run.Start("zemo2", "{SNAP usage}x", GetParam()), 0);
  const std::string banner = run.SnapRow("usage", 2);
  EXPECT_NE(banner.find("ZEMO2"), std::string::npos) << banner;
  EXPECT_NE(banner.find("Ver 1.22"), std::string::npos) << banner;
  for (const UsageRow& row : kUsageRows) EXPECT_EQ(run.SnapRow("usage", row.row), Utf8(row.text));
  EXPECT_EQ(AttrAt(run, "usage", 4, 4), "0E");
  EXPECT_EQ(AttrAt(run, "usage", 5, 4), "0E");
  EXPECT_FALSE(run.Exists(StateFile()));
  EXPECT_EQ(NonBlankRows(run), "");  // the end clears the text screen
}

INSTANTIATE_TEST_SUITE_P(NoText, UsageText,
                         ::testing::Values(std::vector<std::string>{},
                                           std::vector<std::string>{"   "}));

TEST(Startup, LoneDashStartsWithDefaultsAndTheTitleScreen) {
  harness::Run run;
  EXPECT_EQ(run.Start("zemo2", "{SNAP title}{RET}", {"-"}), kScriptEnded);
  EXPECT_EQ(run.SnapRow("title", 10).find("Ver 1.22"), 36u);
  const auto s = ReadState(run);
  EXPECT_EQ(s.record.requestCode, 1);
  EXPECT_EQ(s.record.screenContent, 0);
  EXPECT_EQ(s.record.dataDrive, "A:");
  EXPECT_EQ(s.record.dataPath.Text(), "\\" + std::string(54, ' '));
  EXPECT_EQ(s.record.fileMask, "*.*  ");
  EXPECT_EQ(s.record.listByDate, 0);
  EXPECT_EQ(s.record.listColumns, 3);
  EXPECT_EQ(s.record.printerType, 1);
  EXPECT_EQ(s.record.printFlags, 7);
  EXPECT_EQ(s.record.monochrome, 0);
  EXPECT_EQ(s.record.fepFlag, 0);
  EXPECT_EQ(s.record.lastDrive, 3);  // C:, the host's root, is the highest drive that answers
  EXPECT_EQ(s.colours, harness::kNormalColours);
}

TEST(Startup, EnvironmentOptionsComeFirstAndBothApply) {
  harness::Run run;
  run.SetEnv("ZEMO", "-b -S0");
  EXPECT_EQ(run.Start("zemo2", "{SNAP first}", {"-x", "-s"}), kScriptEnded);
  const auto s = ReadState(run);
  EXPECT_EQ(s.record.monochrome, -1);
  EXPECT_EQ(s.colours, (ColourTable{15, 7, 7, 6, 6, 3, 3, 2, 14, 14, 12, 14, 6}));
  EXPECT_EQ(s.record.listByDate, 1);   // the command line's S wins over ZEMO's S0
  EXPECT_EQ(s.record.requestCode, 1);  // option X: no title screen
  EXPECT_EQ(run.SnapRow("first", 10).find("Ver 1.22"), std::string::npos);
}

TEST(Startup, OptionsTogetherReachTheRecord) {
  harness::Run run;
  EXPECT_EQ(run.Start("zemo2", "", {"-R5-I3-DB-F", "-S-X", "-P\\DATA\\SUB"}), kScriptEnded);
  const auto s = ReadState(run);
  EXPECT_EQ(s.record.listColumns, 5);
  EXPECT_EQ(s.record.printerType, 3);
  EXPECT_EQ(s.record.dataDrive, "B:");
  EXPECT_EQ(s.record.fepFlag, -1);
  EXPECT_EQ(s.record.listByDate, 1);
  EXPECT_EQ(s.record.requestCode, 1);
  EXPECT_EQ(s.record.dataPath.Text(), "\\DATA\\SUB\\" + std::string(45, ' '));
}

TEST(Startup, InvalidOptionShowsItsMessageAndEnds) {
  harness::Run run;
  run.KeepMachine();
  EXPECT_EQ(run.Start("zemo2", "{SNAP message}", {"-X", "-Q"}), 0);
  EXPECT_NE(run.SnapRow("message", 25).find(Utf8(u8"起動オプションが不正です")), std::string::npos);
  EXPECT_FALSE(run.Exists(StateFile()));
  EXPECT_EQ(NonBlankRows(run), "");
}

// ---- The start file

TEST(StartFile, MissingFileOffersToStartWithoutIt) {
  harness::Run run;
  EXPECT_EQ(run.Start("zemo2", "{SNAP prompt}x", {"-X", "NOFILE"}), kScriptEnded);
  EXPECT_NE(run.SnapRow("prompt", 25)
                .find(Utf8(u8"ﾃﾞｰﾀﾌｧｲﾙが読み込めません。(X:ぜもらく起動 Q:中止)?　X")),
            std::string::npos);
  const auto s = ReadState(run);
  EXPECT_EQ(s.record.requestCode, 1);
  EXPECT_EQ(s.record.dataName, "NOFILE  .ZE2");
}

TEST(StartFile, QuitAtThePromptEndsBeforeAnyExchangeFile) {
  harness::Run run;
  EXPECT_EQ(run.Start("zemo2", "q", {"-X", "NOFILE"}), 0);
  EXPECT_FALSE(run.Exists(StateFile()));
}

TEST(StartFile, NameWithADriveIsNotSearchedInTheDataDirectory) {
  harness::Run run;
  run.Write("a/DATA/DEMO1.ZE2", "x");
  EXPECT_EQ(run.Start("zemo2", "{SNAP prompt}x", {"-X", "-P\\DATA", "A:DEMO1"}), kScriptEnded);
  EXPECT_NE(run.SnapRow("prompt", 25).find(Utf8(u8"ﾃﾞｰﾀﾌｧｲﾙが読み込めません")), std::string::npos);
  EXPECT_EQ(ReadState(run).record.requestCode, 1);
}

// A name with a character that has no Shift-JIS form arrives without it ("CAFé" as "CAF"): it
// must not open the file that happens to bear the rest of the name. An option's value that lost
// one (a data directory "\DATé" as "\DAT") is an invalid option.
struct LostNameCase {
  const char* name;
  const char8_t* zemo;  // nullptr: not set
  std::vector<std::string> args;
  bool prompt;                 // the start-up prompt for a file that cannot be read
  bool found;                  // CAF.ZE2 became the start file all the same (named whole elsewhere)
  bool invalidOption = false;  // the invalid option's message, and the end
  const char* dataPath = "\\";
};

const LostNameCase kLostNameCases[] = {
    {"Argument", nullptr, {"-X", Utf8(u8"CAFé")}, true, false},
    {"ArgumentBeforeTheOptions", nullptr, {Utf8(u8"CAFé"), "-X"}, true, false},
    {"EnvironmentVariable", u8"-X CAFé", {"-"}, true, false},
    {"NothingLeftOfTheName", nullptr, {"-X", Utf8(u8"éü")}, true, false},
    // The command line comes after ZEMO and names the file whole.
    {"EnvironmentVariableThenTheCommandLine", u8"CAFé", {"-X", "CAF"}, true, true},
    {"TheSameNameWhole", nullptr, {"-X", "CAF"}, false, true},
    {"InTheDataPath", nullptr, {"-X", Utf8(u8"-P\\DATé"), "CAF"}, false, false, true},
    {"InsideTheDataPathOfZemo", u8"-P\\DéT", {"-X"}, false, false, true},
    {"InTheDataPathBeforeTheNextOption", nullptr, {Utf8(u8"-P\\DAT é-X")}, false, false, true},
    {"InTheDataDrive", nullptr, {"-X", Utf8(u8"-Dé")}, false, false, true},
    {"InTheNameAfterADataPath",
     nullptr,
     {"-X", "-P\\DAT", Utf8(u8"CAFé")},
     true,
     false,
     false,
     "\\DAT\\"},
};

class LostCharacters : public ::testing::TestWithParam<LostNameCase> {};

TEST_P(LostCharacters, StartFileCountsAsUnreadable) {
  const LostNameCase& c = GetParam();
  harness::Run run;
  run.Write("a/CAF.ZE2", "x");
  run.Write("a/DAT/CAF.ZE2", "x");
  if (c.zemo) run.SetEnv("ZEMO", Utf8(c.zemo));
  const int status = run.Start("zemo2", "{SNAP prompt}x", c.args);
  const std::string row = run.SnapRow("prompt", 25);
  if (c.invalidOption) {
    EXPECT_EQ(status, 0);
    EXPECT_NE(row.find(Utf8(u8"起動オプションが不正です")), std::string::npos) << row;
    EXPECT_FALSE(run.Exists(StateFile()));
    return;
  }
  EXPECT_EQ(row.find(Utf8(u8"ﾃﾞｰﾀﾌｧｲﾙが読み込めません。(X:ぜもらく起動 Q:中止)?　X")) !=
                std::string::npos,
            c.prompt)
      << row;
  const auto s = ReadState(run);
  EXPECT_EQ(s.record.requestCode, c.found ? 16 : 1);
  EXPECT_EQ(s.record.dataName == "CAF     .ZE2", c.found);
  EXPECT_EQ(TrimRight(s.record.dataPath.Text()), c.dataPath);
}

INSTANTIATE_TEST_SUITE_P(Table, LostCharacters, ::testing::ValuesIn(kLostNameCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A command line of nothing but such characters gave some text all the same: the prompt, not the
// usage text; Q at it ends before any exchange file.
TEST(StartFile, ArgumentOfLostCharactersOnlyPromptsAndQuitEnds) {
  harness::Run run;
  const std::vector<std::string> args = {Utf8(u8"ü")};
  EXPECT_EQ(run.Start("zemo2", "{SNAP prompt}q", args), 0);
  EXPECT_NE(run.SnapRow("prompt", 25).find(Utf8(u8"ﾃﾞｰﾀﾌｧｲﾙが読み込めません")), std::string::npos)
      << run.SnapText("prompt");
  EXPECT_FALSE(run.Exists(StateFile()));
}

// A start file that is no regular file is refused at once (a FIFO would wait for a writer for
// good, a device is no data file): the prompt for a file that cannot be read.
TEST(StartFile, NoRegularFileIsRefusedAtOnce) {
  const struct {
    const char* name;
    const char* how;
  } cases[] = {{"fifo", "fifo"}, {"link to a device", "device"}, {"folder", "folder"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    harness::Run run;
    const std::string path = run.root() + "/a/ODD.ZE2";
    std::filesystem::create_directories(run.root() + "/a");
    if (std::string(c.how) == "fifo") {
      ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    } else if (std::string(c.how) == "device") {
      std::filesystem::create_symlink("/dev/zero", path);
    } else {
      std::filesystem::create_directories(path);
    }
    EXPECT_EQ(run.Start("zemo2", "{SNAP prompt}x", {"-X", "ODD"}), kScriptEnded);
    EXPECT_NE(run.SnapRow("prompt", 25).find(Utf8(u8"ﾃﾞｰﾀﾌｧｲﾙが読み込めません")), std::string::npos)
        << run.SnapRow("prompt", 25);
    EXPECT_EQ(ReadState(run).record.requestCode, 1);
  }
}

TEST(StartFile, DiskNotReadyOffersRetryUntilQuit) {
  harness::Run run;
  run.SetEnv("PC98_DRIVE_D", run.root() + "/missing");
  EXPECT_EQ(run.Start("zemo2", "{SNAP first}r{SNAP again}q", {"-X", "D:DEMO"}), 0);
  for (const char* snap : {"first", "again"}) {
    EXPECT_NE(
        run.SnapRow(snap, 25).find(Utf8(u8"ﾃﾞｰﾀﾃﾞｨｽｸが準備されていません。(R:再試行 Q:中止)?  R")),
        std::string::npos)
        << snap;
  }
  EXPECT_FALSE(run.Exists(StateFile()));
}

TEST(DriveProbe, EmptyDriveStopsTheProbe) {
  harness::Run run;
  run.SetEnv("PC98_DRIVE_Q", run.root() + "/empty-floppy");
  EXPECT_EQ(run.Start("zemo2", "", {"-X"}), kScriptEnded);
  EXPECT_EQ(ReadState(run).record.lastDrive, 17);
}

// ---- The title screen

TEST(TitleScreen, MenuWrapsBothWaysAndItsEndItemEnds) {
  harness::Run run;
  run.KeepMachine();
  EXPECT_EQ(run.Start("zemo2",
                      "{SNAP one}{RIGHT}{SNAP two}{RIGHT}{RIGHT}{SNAP wrapped}{LEFT}"
                      "{SNAP back}x{RET}",
                      {"-"}),
            0);
  struct Case {
    const char* snap;
    int current;
  };
  for (const Case& c : {Case{"one", 1}, Case{"two", 2}, Case{"wrapped", 1}, Case{"back", 3}}) {
    for (int item = 1; item <= 3; ++item) {
      EXPECT_EQ(AttrAt(run, c.snap, 18, 13 * item + 10), item == c.current ? "0F" : "07")
          << c.snap << " item " << item;
    }
  }
  EXPECT_EQ(run.SnapRow("one", 18), std::string(23, ' ') + Utf8(u8"新規入力") +
                                        std::string(5, ' ') + Utf8(u8"ﾌｧｲﾙ読込") +
                                        std::string(6, ' ') + Utf8(u8"終　了"));
  EXPECT_FALSE(run.Exists(StateFile()));
  EXPECT_EQ(NonBlankRows(run), "");
}

TEST(TitleScreen, LoadItemGivesTheLoadRequest) {
  harness::Run run;
  run.Start("zemo2", "{RIGHT}{RET}", {"-"});
  EXPECT_EQ(ReadState(run).record.requestCode, 6);
}

bool Inside(int x, int y, int x1, int y1, int x2, int y2) {
  return x >= x1 && x <= x2 && y >= y1 && y <= y2;
}

TEST(TitleScreen, PaletteAndLogoPaintedInsideItsOutlines) {
  harness::Run run;
  run.Start("zemo2", "{SNAP title}", {"-"});
  const harness::Picture pic = run.SnapGraphics("title");
  ASSERT_EQ(pic.width, 640);
  ASSERT_GE(pic.palette.size(), 16u);
  const uint32_t expected[] = {0xFFFFFF, 0x777777, 0xAAAAAA, 0x0000FF, 0xFFFFFF, 0x0000AA};
  for (int e = 10; e <= 15; ++e) EXPECT_EQ(pic.palette[e], expected[e - 10]) << "entry " << e;

  int painted = 0, paintedOutside = 0, outline = 0, lastPaint = 0;
  for (int y = 0; y < pic.height; ++y) {
    for (int x = 0; x < pic.width; ++x) {
      const uint32_t d = pic.At(x, y);
      const bool logo = Inside(x, y, 215, 100, 425, 155);
      if (d == 15) (logo ? painted : paintedOutside)++;
      if (d == 14 && logo) ++outline;
      if (d == 13 && logo) ++lastPaint;
    }
  }
  EXPECT_GT(painted, 1000);
  EXPECT_EQ(paintedOutside, 0);
  EXPECT_GT(outline, 300);
  EXPECT_GT(lastPaint, 100);
  // The frames' insides keep their grey where the logo and the items leave them.
  EXPECT_EQ(pic.At(100, 40), 12u);
  EXPECT_EQ(pic.At(100, 330), 12u);
  EXPECT_EQ(pic.At(80, 20), 10u);    // light ring
  EXPECT_EQ(pic.At(559, 323), 11u);  // dark ring
}

// ---- A second main program on the same machine

// A zemo2 already runs on the machine (the test stands in for it): the new one says so and ends
// at once, leaving the screen's other rows and the exchange files alone.
TEST(SecondMainProgram, RefusesAndLeavesTheExchangeFiles) {
  harness::Run run;
  run.KeepMachine();
  run.machine()->mainProgramPid = static_cast<uint32_t>(getpid());
  run.Write(StateFile(), "state");
  run.Write("b/~zemo_m.$$$", "rows");
  pc98::Cell mark{};
  mark.byte = 'Z';
  mark.attr = 7;
  run.machine()->text[19][0] = mark;
  EXPECT_EQ(run.Start("zemo2", "", {"-X"}), 1);
  EXPECT_EQ(run.Read(StateFile()), "state");
  EXPECT_EQ(run.Read("b/~zemo_m.$$$"), "rows");
  EXPECT_EQ(run.machine()->text[19][0].byte, 'Z');
  std::string screen;
  for (int r = 0; r < pc98::kRows; ++r) {
    for (const pc98::Cell& cell : run.machine()->text[r]) screen += static_cast<char>(cell.byte);
  }
  EXPECT_NE(screen.find("［ぜもらくⅡ］は既に実行中です。"), std::string::npos)
      << "the refusal is on the text screen";
  EXPECT_EQ(run.machine()->mainProgramPid.load(), static_cast<uint32_t>(getpid()));
}

// The real case: zemo2 typed into the command shell of a running one.
TEST(SecondMainProgram, StartedFromTheCommandShellRefuses) {
  main_scenario::LoopRun loop;
  loop.run.SetEnv("SHELL", "/bin/sh");
  loop.AddChild("zemof", "rc=7,sc=4");
  const int status =
      loop.Start("{RIGHT}{RET}m../bin/zemo2 -X{RET}{SNAP refused}EXIT{RET}{SNAP menu}{F7}");
  EXPECT_EQ(status, kScriptEnded);
  EXPECT_NE(loop.run.SnapText("refused").find(
                Utf8(u8"［ぜもらくⅡ］は既に実行中です。\"EXIT\"で戻って下さい。")),
            std::string::npos)
      << loop.run.SnapText("refused");
  EXPECT_NE(loop.run.SnapRow("menu", 25).find(Utf8(u8"N:新規")), std::string::npos);
  // The running system's exchange files are still there: the save screen was handed the state.
  const auto calls = loop.Children();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].rfind("zemof B:\\/1 rc=7 sc=4", 0), 0u) << calls[1];
}

TEST(TitleScreen, MonochromeHasNoFrames) {
  harness::Run run;
  run.Start("zemo2", "{SNAP title}", {"-B"});
  const harness::Picture pic = run.SnapGraphics("title");
  for (uint32_t d : pic.dots) ASSERT_TRUE(d == 0 || d == 7 || d >= 13) << d;
}

}  // namespace

}  // namespace zemo
