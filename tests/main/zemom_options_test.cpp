// Start-up's pure steps: start values, the exchange directory, the option table, the data path
// and the start file's names, and the children's command lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "main/zemom.h"
#include "tests/harness/exchange.h"

namespace zemo {

namespace {

struct OptionCase {
  const char* name;
  const char* text;
  bool valid;
  const char* rest;  // what remains for the start file, trimmed
  int listColumns = 3;
  int printerType = 1;
  const char* dataDrive = "A:";
  const char* dataPath = "\\";
  int listByDate = 0;
  int monochrome = 0;
  int fepFlag = 0;
  bool skipTitle = false;
};

std::string Trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

const OptionCase kOptionCases[] = {
    {"SAlone", "-S", true, "", 3, 1, "A:", "\\", 1},
    {"SFollowedBy1", "-S1", true, "", 3, 1, "A:", "\\", 1},
    {"SFollowedBy0ConsumesIt", "-S0", true, "", 3, 1, "A:", "\\", 0},
    {"SOtherCharacterIsConsumed", "-SZ DEMO", true, "DEMO", 3, 1, "A:", "\\", 0},
    {"SThenNextOption", "-S-X", true, "", 3, 1, "A:", "\\", 1, 0, 0, true},
    {"SThenBlank", "-S DEMO", true, "DEMO", 3, 1, "A:", "\\", 1},
    {"RFive", "-R5", true, "", 5},
    {"ROne", "-R1", true, "", 1},
    {"RSevenGivesThree", "-R7", true, "", 3},
    {"RWithoutDigit", "-RX", true, "", 3},
    {"IFour", "-I4", true, "", 3, 4},
    {"IFiveGivesOne", "-I5", true, "", 3, 1},
    {"DriveLetter", "-DB", true, "", 3, 1, "B:"},
    {"DriveWithoutLetter", "-X -D", false, ""},
    {"PathThenName", "-P\\DATA DEMO1", true, "DEMO1", 3, 1, "A:", "\\DATA\\"},
    {"PathRunsToTheNextDash", "-P\\DATA DEMO1 -X", true, "", 3, 1, "A:", "\\DATA DEMO1\\", 0, 0, 0,
     true},
    {"PathGetsBothBackslashes", "-PDATA", true, "", 3, 1, "A:", "\\DATA\\"},
    {"PathEmpty", "-P", true, "", 3, 1, "A:", "\\"},
    {"DashInsideAName", "-DB MY-DATA", true, "MY   TA", 3, 1, "A:"},
    {"UsageExample", "-DB-P\\DATA DEMO1.ZE2", true, "DEMO1.ZE2", 3, 1, "B:", "\\DATA\\"},
    {"MonochromeFepNoTitle", "-B-F-X", true, "", 3, 1, "A:", "\\", 0, -1, -1, true},
    {"NameBeforeTheOptions", "DEMO -R1", true, "DEMO", 1},
    {"UnknownLetter", "-Q", false, ""},
    {"BlankAfterDash", "- X", false, ""},
    {"DashAtTheEnd", "DEMO -", false, ""},
};

class Options : public ::testing::TestWithParam<OptionCase> {
 protected:
  void SetUp() override { SetStartValues(); }
};

TEST_P(Options, TakeOptions) {
  const OptionCase& c = GetParam();
  std::string work = c.text;
  bool skipTitle = false;
  ASSERT_EQ(TakeOptions(work, skipTitle), c.valid);
  if (!c.valid) return;
  const ConditionRecord& r = conditionRecord;
  EXPECT_EQ(Trimmed(work), c.rest);
  EXPECT_EQ(r.listColumns, c.listColumns);
  EXPECT_EQ(r.printerType, c.printerType);
  EXPECT_EQ(r.dataDrive, c.dataDrive);
  EXPECT_EQ(Trimmed(r.dataPath.Text()), c.dataPath);
  EXPECT_EQ(r.listByDate, c.listByDate);
  EXPECT_EQ(r.monochrome, c.monochrome);
  EXPECT_EQ(r.fepFlag, c.fepFlag);
  EXPECT_EQ(skipTitle, c.skipTitle);
  EXPECT_EQ(colourTable[1], c.monochrome ? 7 : 3);
}

INSTANTIATE_TEST_SUITE_P(Table, Options, ::testing::ValuesIn(kOptionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Offsets where characters with no Shift-JIS form were lost: one in an option's letter or value
// makes the option invalid; one elsewhere is left to the start file.
struct LostCase {
  const char* name;
  const char* text;
  std::vector<size_t> lostAt;
  bool valid;
  const char* rest = "";
  const char* dataPath = "\\";
};

const LostCase kLostCases[] = {
    {"PathAtItsEnd", "-P\\DAT", {6}, false},
    {"InsidePath", "-P\\DATA DEMO1", {3}, false},
    {"PathJustBeforeTheBlank", "-P\\DATA DEMO1", {7}, false},
    {"PathBeforeTheNextDash", "-P\\DATA -X", {8}, false},
    {"NameAfterThePath", "-P\\DATA DEMO1", {8}, true, "DEMO1", "\\DATA\\"},
    {"NameBeforeTheOptions", "CAF -X", {3}, true, "CAF"},
    {"DriveLetter", "-D", {2}, false},
    {"ColumnsDigit", "-R", {2}, false},
    {"AfterTheColumnsDigit", "-R3", {3}, true},
    {"OrderCharacter", "-S", {2}, false},
    {"AfterAnOptionWithoutValue", "-X", {2}, true},
    {"TheLetter", "-", {1}, false},
    {"TheLetterBeforeAnother", "-X", {1}, false},
};

class LostInOptions : public ::testing::TestWithParam<LostCase> {
 protected:
  void SetUp() override { SetStartValues(); }
};

TEST_P(LostInOptions, TakeOptions) {
  const LostCase& c = GetParam();
  std::string work = c.text;
  bool skipTitle = false;
  ASSERT_EQ(TakeOptions(work, skipTitle, c.lostAt), c.valid);
  if (!c.valid) return;
  EXPECT_EQ(Trimmed(work), c.rest);
  EXPECT_EQ(Trimmed(conditionRecord.dataPath.Text()), c.dataPath);
}

INSTANTIATE_TEST_SUITE_P(Table, LostInOptions, ::testing::ValuesIn(kLostCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StartValues, RecordColoursAndNoStartFile) {
  startFile = "A:\\OLD.ZE2";
  conditionRecord = ConditionRecord{};
  SetStartValues();
  const ConditionRecord& r = conditionRecord;
  EXPECT_EQ(r.dataDrive, "A:");
  EXPECT_EQ(r.dataPath.Text(), "\\" + std::string(54, ' '));
  EXPECT_EQ(r.fileMask, "*.*  ");
  EXPECT_EQ(r.listByDate, 0);
  EXPECT_EQ(r.listColumns, 3);
  EXPECT_EQ(r.printerType, 1);
  EXPECT_EQ(r.printFlags, 7);
  EXPECT_EQ(r.monochrome, 0);
  EXPECT_EQ(r.fepFlag, 0);
  EXPECT_EQ(colourTable, harness::kNormalColours);
  EXPECT_TRUE(startFile.empty());
}

struct TempDirCase {
  const char* name;
  const char* temp;
  const char* tmp;
  const char* expected;
};

const TempDirCase kTempDirCases[] = {
    {"TempAsItIs", "B:\\", "C:\\X", "B:\\"},
    {"TempGetsItsBackslash", "C:\\WORK", "", "C:\\WORK\\"},
    {"EmptyTempFallsToTmp", "", "C:\\TMP", "C:\\TMP\\"},
    {"BlankTempFallsToTmp", "   ", "D:\\", "D:\\"},
    {"BlankTmpCountsAsEmpty", "", "   ", "A:\\"},
    {"NeitherGivesTheFirstDrive", "", "", "A:\\"},
};

class TempDir : public ::testing::TestWithParam<TempDirCase> {};

TEST_P(TempDir, ChooseTempDir) {
  EXPECT_EQ(ChooseTempDir(GetParam().temp, GetParam().tmp), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, TempDir, ::testing::ValuesIn(kTempDirCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DataPath, NormalisedToFitItsField) {
  EXPECT_EQ(NormalisedDataPath(""), "\\");
  EXPECT_EQ(NormalisedDataPath("DATA"), "\\DATA\\");
  EXPECT_EQ(NormalisedDataPath("\\DATA\\"), "\\DATA\\");
  EXPECT_EQ(NormalisedDataPath("\\DATA   "), "\\DATA\\");
  // The second byte of a double-byte character is no directory separator.
  EXPECT_EQ(NormalisedDataPath("\\\x83\x5C"), "\\\x83\x5C\\");
  const std::string longPath = NormalisedDataPath(std::string(60, 'A'));
  EXPECT_EQ(longPath.size(), 55u);
  EXPECT_EQ(longPath, "\\" + std::string(53, 'A') + "\\");
  // A cut never leaves half a double-byte character.
  std::string wide = "\\";
  for (int i = 0; i < 30; ++i) wide += "\x88\x9F";
  const std::string cut = NormalisedDataPath(wide);
  EXPECT_LE(cut.size(), 55u);
  EXPECT_EQ(cut, "\\" + wide.substr(1, 52) + "\\");
}

TEST(StartFileNames, ExtensionBareNameAndDataName) {
  EXPECT_EQ(WithDefaultExtension("DEMO1"), "DEMO1.ZE2");
  EXPECT_EQ(WithDefaultExtension("DEMO1.DAT"), "DEMO1.DAT");
  EXPECT_EQ(WithDefaultExtension("..\\DEMO"), "..\\DEMO.ZE2");
  EXPECT_EQ(WithDefaultExtension("B:DEMO"), "B:DEMO.ZE2");

  EXPECT_EQ(BareName("B:\\DATA\\DEMO1.ZE2"), "DEMO1.ZE2");
  EXPECT_EQ(BareName("B:DEMO1.ZE2"), "DEMO1.ZE2");
  EXPECT_EQ(BareName("DEMO1.ZE2"), "DEMO1.ZE2");
  EXPECT_EQ(BareName("\x83\x5C.ZE2"), "\x83\x5C.ZE2");

  EXPECT_EQ(DataNameOf("DEMO1.ZE2"), "DEMO1   .ZE2");
  EXPECT_EQ(DataNameOf("LONGNAME12.ZE2"), "LONGNAME.ZE2");
  EXPECT_EQ(DataNameOf("A.B"), "A       .B");
  EXPECT_EQ(DataNameOf("A.LONG"), "A       .LON");
}

TEST(CommandLines, ChildNameBlankExchangeDirectoryAndSwitch) {
  tempDir = "B:\\";
  startFile = "A:\\DATA\\DEMO1.ZE2";
  EXPECT_EQ(FileProgramCommand('0'), "ZEMOF.EXE B:\\/0");
  EXPECT_EQ(FileProgramCommand('1'), "ZEMOF.EXE B:\\/1");
  EXPECT_EQ(FileProgramCommand('2'), "ZEMOF.EXE B:\\/2A:\\DATA\\DEMO1.ZE2");
  EXPECT_EQ(MapProgramCommand(), "ZEMOS.EXE B:\\");
  EXPECT_EQ(SolidProgramCommand(), "ZEMOD.EXE B:\\");
  EXPECT_EQ(PrintProgramCommand(), "ZEMOP.EXE B:\\");
}

}  // namespace

}  // namespace zemo
