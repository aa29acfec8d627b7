// The grid editor's data-table print: the stream of each printer family, the empty entries of
// the cells and means not entered, and a printer that is not there.
#include "common/gen2_number.h"
#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "common/gen_zemo_trap.h"
#include "main/zemoi_table.h"
#include "platform/beep.h"
#include "platform/printer.h"
#include "tests/main/zemoi_fixture.h"
#include "tests/print/printed_lines.h"

namespace zemo {
namespace zemoi_test {
namespace {

// Kept apart from the text that follows it: in a single literal the hexadecimal escape would also
// swallow following characters such as the c and 1 of "c1".
const std::string kEscape = "\x1b";

using printed_lines::Line;

// The printer's output goes to a file beside the exchange directory, not inside it, so the
// clearing in GridTest::SetUp does not reach it and SetUp here removes it. The printer is closed
// first so that no print of an earlier test is still open.
class TablePrint : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    pc98::ClosePrinter();
    std::filesystem::remove(PrinterFile());
  }
  // The grid of a table print is no grid for the tests after it.
  void TearDown() override {
    pc98::ClosePrinter();
    // GridTest sets this variable once for the whole suite, so the test that points it at a
    // missing folder would otherwise spoil the tests after it.
    setenv("PC98_PRINTER", PrinterFile().c_str(), 1);
    conditionRecord = ConditionRecord{};
  }
  static std::string PrinterFile() { return exchangeDir() + ".prn"; }
  static std::string Printed() { return printed_lines::PrinterStream(PrinterFile()); }
  // 3 by 3 points with the corners entered and the middle row empty.
  static void CornerGrid() {
    // ComputeStatistics has to follow MakeGrid, since it turns the cell texts into values and
    // means. FillMissingCells is not called, so the empty cells stay missing and print as the
    // mark.
    MakeGrid({{"1", "", "3"}, {"", "", ""}, {"7", "", "9"}});
    ComputeStatistics();
  }
};

// The expected stream is reset, before, the table and after, in that order. The table begins at
// column left, and its further columns follow six apart.
struct FamilyCase {
  const char* name;
  int type;
  std::string reset;
  std::string before;  // text mode and the table pitch
  int left;
  std::string after;  // pitch off and the end
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FamilyCase; failures then show the name.
void PrintTo(const FamilyCase& c, std::ostream* os) {
  *os << c.name;
}

class TablePrintPerType : public TablePrint, public ::testing::WithParamInterface<FamilyCase> {};

TEST_P(TablePrintPerType, EnteredCellsBetweenTheControlSequences) {
  const FamilyCase& c = GetParam();
  CornerGrid();
  conditionRecord.printerType = static_cast<int16_t>(c.type);
  PrintDataTable();
  const int l = c.left;
  const std::string mark = "  ･   ";
  // The corners 1, 3, 7 and 9 have the mean 5 and the deviation sqrt(140 / 4 - 25), about 3.162,
  // which three significant digits make 3.16.
  const std::string stats =
      "( AVE = 5   STD =" + PrintedNumber(RoundSignificant(conditionRecord.enteredStdDev, 3)) +
      "  MIN = 1   MAX = 9 )";
  // The whole stream is compared, control sequences included. Means cover entered cells only: the
  // top row gives (1 + 3) / 2 = 2, while the middle row and column have no entries and show the
  // mark.
  EXPECT_EQ(
      Printed(),
      c.reset + c.before + Line({{l, "(MODE = Input Value)"}}) + Line({{l, stats}}) + "\r\n" +
          Line(
              {{l, "Y`\xA4X"}, {l + 6, " 0"}, {l + 12, " 10"}, {l + 18, " 20"}, {l + 24, " AVE"}}) +
          Line({{l, " 0 "}, {l + 6, " 1 "}, {l + 12, mark}, {l + 18, " 3 "}, {l + 24, " 2 "}}) +
          Line({{l, " 10 "}, {l + 6, mark}, {l + 12, mark}, {l + 18, mark}, {l + 24, mark}}) +
          Line({{l, " 20 "}, {l + 6, " 7 "}, {l + 12, mark}, {l + 18, " 9 "}, {l + 24, " 8 "}}) +
          Line({{l, "AVE"}, {l + 6, " 4 "}, {l + 12, mark}, {l + 18, " 6 "}, {l + 24, " 5 "}}) +
          "\r\n" + "\r\n" + c.after);
  EXPECT_EQ(errorFlag, 0);
}

// The case names become part of the test names, so they may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Families, TablePrintPerType,
    ::testing::Values(FamilyCase{"PcPr201", 1, kEscape + "c1",
                                 "\r\n" + kEscape + "N" + kEscape + "Q", 53,
                                 kEscape + "N" + kEscape + "c1"},
                      FamilyCase{"EscP", 2, kEscape + "@", kEscape + "P" + kEscape + "\x0f", 53,
                                 "\x12" + kEscape + "@"},
                      FamilyCase{"Lips", 3, kEscape + "P21;240" + kEscape + "\\" + kEscape + "<",
                                 kEscape + "[0 K" + kEscape + "[100;50 B", 65,
                                 kEscape + "[100;100 B" + kEscape + "P0J" + kEscape + "\\"},
                      FamilyCase{"PcPr201Colour", 4, kEscape + "c1",
                                 "\r\n" + kEscape + "N" + kEscape + "Q", 53,
                                 kEscape + "N" + kEscape + "c1"},
                      FamilyCase{"EscPColour", 5, kEscape + "@", kEscape + "P" + kEscape + "\x0f",
                                 53, "\x12" + kEscape + "@"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TablePrint, LongCellValuesFollowTheTabRule) {
  // The top row's mean is (12345 - 9999 + 3) / 3 = 783, taken from the full values and not from
  // the rounded 12300 and -10000 that are printed.
  MakeGrid({{"12345", "-9999", "3"}, {"7", "8", "9"}}, {0.00012345f, 1, 2});
  ComputeStatistics();
  conditionRecord.printerType = 1;
  PrintDataTable();
  const std::string stream = Printed();
  // " .000123" from column 59 runs past column 65: the next header entry starts a new line.
  EXPECT_NE(stream.find(Line({{53, "Y`\xA4X"}, {59, " .000123"}}) +
                        Line({{65, " 1"}, {71, " 2"}, {77, " AVE"}})),
            std::string::npos);
  // Printed numbers of 7 bytes (12300 and -10000 with their blanks) do the same.
  EXPECT_NE(stream.find(Line({{53, " 0 "}, {59, " 12300 "}}) + Line({{65, "-10000 "}}) +
                        Line({{71, " 3 "}, {77, " 783 "}})),
            std::string::npos);
}

TEST_F(TablePrint, MissingPrinterGivesTheMessageOnly) {
  CornerGrid();
  // The folder in this path does not exist, so the printer file cannot be opened.
  setenv("PC98_PRINTER", (exchangeDir() + "/no such folder/printer.out").c_str(), 1);
  const uint32_t beeps = pc98::BeepCount();
  PrintDataTable();
  EXPECT_EQ(errorFlag, -1);
  EXPECT_EQ(errorCode, pc98::kDeviceUnavailable);
  EXPECT_EQ(pc98::BeepCount() - beeps, 2u);
  EXPECT_EQ(ScreenRow(25), std::string(80, ' ')) << "no status after the message";
}

TEST_F(TablePrint, StatusStaysOnRow25WhileItPrints) {
  CornerGrid();
  PrintDataTable();
  // The row is read after PrintDataTable has returned, so the status must outlast a successful
  // print, whereas the failed one above leaves row 25 blank.
  EXPECT_NE(ScreenRow(25).find("---  印刷中([ESC]で中止)  ---"), std::string::npos);
}

}  // namespace
}  // namespace zemoi_test
}  // namespace zemo
