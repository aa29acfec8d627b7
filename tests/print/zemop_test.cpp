// The print run in-process: the whole stream per printer type, the heading, the mode line, the
// blocks of the table with the tab rule, the comment lines, and the printers that fail.
#include "print/zemop.h"

#include <cstdio>

#include "common/gen2_text.h"
#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "common/gen_zemo_trap.h"
#include "main/zemoi_table.h"
#include "tests/print/zemop_fixture.h"

namespace zemo {
namespace {

using zemop_test::kEsc;
using zemop_test::Line;

// What each printer family sends around the same run, and where its table stands.
struct TypeCase {
  const char* name;
  int type;
  std::string reset;
  std::string textMode;
  std::string pitchOn;
  std::string pitchOff;
  // One-based print column where the table of the 3 by 2 grid starts. With AVE it has 4 columns of
  // 6 characters behind a 6-character label, so 53 is 68 - 30 / 2 and 65 is 80 - 30 / 2.
  int left;
  std::string figure;  // the hard copy of an empty frame at (0, 0) on a blank screen
  std::string end;
};

// gtest finds this through the argument's namespace and prints the case by name; without it a
// failure would show the struct's raw bytes.
void PrintTo(const TypeCase& c, std::ostream* os) {
  *os << c.name;
}

// The zero byte comes from a counted string because a "\0" inside a plain literal would end the
// text there.
const std::string kPcPr201Figure = kEsc + "N" + kEsc + "!" + kEsc + "T16" + kEsc + "D" + kEsc +
                                   "L039" + kEsc + "S0001" + std::string(1, '\0') + "\r\n" + kEsc +
                                   "M" + kEsc + "A" + kEsc + "L000";
// The explicit length 5 keeps the four zero bytes, which a conversion from a plain literal would
// drop.
const std::string kEscPFigure = kEsc + "l" + ")" + kEsc + "0" + kEsc + "*" + "\x27" +
                                std::string("\x01\0\0\0\0", 5) + "\r\n" + kEsc + "2" + kEsc + "l" +
                                "\x01";
// The data are 78 zero bytes, the same number that leads the command before them.
const std::string kLipsFigure = kEsc + "[0`" + kEsc + "[78;1;80&u" + kEsc + "[78;78.r" +
                                std::string(78, '\0') + kEsc + "[1`" + kEsc + "[2e";

// Must stay below the three figures: these strings are built at start-up in order of definition,
// and each entry copies a finished figure. Types 4 and 5 expect the same bytes as 1 and 2, since
// an empty frame on a blank screen has nothing to colour.
const TypeCase kTypeCases[] = {
    {"PcPr201", 1, kEsc + "c1", "\r\n" + kEsc + "N", kEsc + "Q", kEsc + "N", 53, kPcPr201Figure,
     kEsc + "c1"},
    {"EscP", 2, kEsc + "@", kEsc + "P", kEsc + "\x0f", "\x12", 53, kEscPFigure, kEsc + "@"},
    {"Lips", 3, kEsc + "P21;240;4" + kEsc + "\\" + kEsc + "<", kEsc + "[0 K", kEsc + "[100;50 B",
     kEsc + "[100;100 B", 65, kLipsFigure, kEsc + "P0J" + kEsc + "\\"},
    {"PcPr201Colour", 4, kEsc + "c1", "\r\n" + kEsc + "N", kEsc + "Q", kEsc + "N", 53,
     kPcPr201Figure, kEsc + "c1"},
    {"EscPColour", 5, kEsc + "@", kEsc + "P", kEsc + "\x0f", "\x12", 53, kEscPFigure, kEsc + "@"},
};

class PrintRun : public zemop_test::PrinterTest {
 protected:
  // 3 by 2 points at 0, 10, 20 and 0, 10 holding 10 to 60.
  static void SmallGrid() {
    // i and j count from 1, so the first cell is 10 * (1 + 0) = 10 and the last 10 * (3 + 3) = 60.
    MakeGrid({0, 10, 20}, {0, 10}, [](int i, int j) { return 10.0f * (i + 3 * (j - 1)); });
    // Root of the mean squared distance from 35: sqrt(1750 / 6) = 17.0783, which the statistics
    // line prints as 17.1.
    conditionRecord.gridStdDev = 17.0783f;
  }
  static void Comments() {
    conditionRecord.commentLine1 = "Title 1";
    conditionRecord.commentLine2 = "";
    conditionRecord.commentLine3 = "A longer comment line";
  }
  // The table in one block: label, three x columns and AVE, each entry 6 columns after the one
  // before. Row means stand at the right, (10 + 20 + 30) / 3 = 20, column means below, (10 + 40) /
  // 2 = 25. Of the two empty lines at the end, one closes the block and one the table.
  static std::string Table(int left) {
    return Line({{left, "(MODE = Input Value)"}}) +
           Line({{left, "( AVE = 35   STD = 17.1   MIN = 10   MAX = 60 )"}}) + "\r\n" +
           Line({{left, "Y`\xA4X"},
                 {left + 6, " 0"},
                 {left + 12, " 10"},
                 {left + 18, " 20"},
                 {left + 24, " AVE"}}) +
           Line({{left, " 0 "},
                 {left + 6, " 10 "},
                 {left + 12, " 20 "},
                 {left + 18, " 30 "},
                 {left + 24, " 20 "}}) +
           Line({{left, " 10 "},
                 {left + 6, " 40 "},
                 {left + 12, " 50 "},
                 {left + 18, " 60 "},
                 {left + 24, " 50 "}}) +
           Line({{left, "AVE"},
                 {left + 6, " 25 "},
                 {left + 12, " 35 "},
                 {left + 18, " 45 "},
                 {left + 24, " 35 "}}) +
           "\r\n" + "\r\n";
  }
  // Column 30 comes from the longest line, 21 characters: 40 - 21 / 2 = 29.5, rounded to the even
  // 30. The empty second line still takes a line.
  static std::string CommentLines() {
    return "\r\n" + Line({{30, "Title 1"}}) + Line({{30, ""}}) +
           Line({{30, "A longer comment line"}});
  }
};

// Takes the parameter through WithParamInterface because PrintRun already brings gtest's Test
// class; TestWithParam would add a second one.
class PrintRunPerType : public PrintRun, public ::testing::WithParamInterface<TypeCase> {};

// The file name, the table and the comment lines (no date): every step in the run's order.
TEST_P(PrintRunPerType, SendsEachStepInOrder) {
  const TypeCase& c = GetParam();
  SmallGrid();
  Comments();
  conditionRecord.printerType = static_cast<int16_t>(c.type);
  // File name, the flag that is set in each run, comments and table. The date is left out so that
  // the expected text is fixed.
  conditionRecord.printFlags = 1 + 4 + 16 + 32;
  conditionRecord.dataName = "NEW_FILE.ZE2";
  PrintJob();
  // The heading has 29 characters, so 41 - 29 / 2 = 26.5, which rounds to the even 26 and not to
  // 27.
  const std::string heading = Line({{26, "File Name = NEW_FILE.ZE2     "}}) + "\r\n";
  EXPECT_EQ(Printed(), c.reset + c.textMode + heading + c.pitchOn + Table(c.left) + c.pitchOff +
                           c.figure + CommentLines() + c.end);
  EXPECT_EQ(errorFlag, 0);
}

// Flags 4 and the default 7 less the date: heading, empty line, figure, end sequence.
TEST_P(PrintRunPerType, WithoutTableAndCommentsSendsHeadingFigureEnd) {
  const TypeCase& c = GetParam();
  SmallGrid();
  // The comment lines are filled although they are not asked for, so their absence from the stream
  // is the work of the flag.
  Comments();
  conditionRecord.printerType = static_cast<int16_t>(c.type);
  conditionRecord.printFlags = 4;
  PrintJob();
  EXPECT_EQ(Printed(), c.reset + c.textMode + Line({{41, ""}}) + "\r\n" + c.figure + c.end);
}

// The figure of an empty frame at (0, 0) at each figure size of the flags.
std::string FigureOf(int type, int flags) {
  // Only type 3 knows three sizes. Reduced is tested first, so it wins when both size flags are
  // set; types 1 and 4 ignore two thirds, and types 2 and 5 ignore both.
  const bool reduced = flags & kPrintReduced;
  if (type == 3) {
    if (reduced) {
      return kEsc + "[26`" + kEsc + "[78;1;240&u" + kEsc + "[78;78.r" + std::string(78, '\0') +
             kEsc + "[1`" + kEsc + "[2e";
    }
    if (flags & kPrintTwoThirds) {
      return kEsc + "[13`" + kEsc + "[78;1;120&u" + kEsc + "[78;78.r" + std::string(78, '\0') +
             kEsc + "[1`" + kEsc + "[2e";
    }
    return kLipsFigure;
  }
  if (type == 2 || type == 5) return kEscPFigure;
  if (!reduced) return kPcPr201Figure;
  // Unlike the full size, the reduced figure sends I0001 in place of S0001, with two zero bytes
  // instead of one.
  return kEsc + "N" + kEsc + "!" + kEsc + "T16" + kEsc + "D" + kEsc + "L039" + kEsc + "I0001" +
         std::string(2, '\0') + "\r\n" + kEsc + "M" + kEsc + "A" + kEsc + "L000";
}

// Every printer type with every combination of the flags the run looks at: the steps each asks
// for, in the run's order, and nothing else.
TEST_P(PrintRunPerType, EveryCombinationOfTheFlags) {
  const TypeCase& c = GetParam();
  const int bits[] = {kPrintFileName, kPrintDate,  kPrintReduced,
                      kPrintComments, kPrintTable, kPrintTwoThirds};
  // Read once for all 64 runs, so the expected date holds as long as the day does not change
  // during the test.
  const pc98::DateTime now = pc98::Now();
  char date[16];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", now.year, now.month, now.day);
  for (int combination = 0; combination < 64; ++combination) {
    // gtest calls SetUp once per test, but each round compares a whole stream, so the fixture is
    // set up again before the grid and comments are refilled.
    SetUp();
    SmallGrid();
    Comments();
    int flags = kPrintAlways;
    for (int k = 0; k < 6; ++k) {
      // Bit k of the counter switches bits[k] on: combination 5, bits 0 and 2, asks for the file
      // name and the reduced size.
      if (combination & (1 << k)) flags |= bits[k];
    }
    conditionRecord.printerType = static_cast<int16_t>(c.type);
    conditionRecord.printFlags = static_cast<int16_t>(flags);
    conditionRecord.dataName = "NEW_FILE.ZE2";
    PrintJob();
    std::string heading;
    if (flags & kPrintFileName) heading = "File Name = NEW_FILE.ZE2     ";
    if (flags & kPrintDate) heading += date;
    // Dividing by 2.0 keeps the half that the rounding needs: 29 characters give 26.5 and column
    // 26, while a whole-number division would give 27.
    const int column = static_cast<int>(RoundHalfEven(41 - heading.size() / 2.0));
    std::string expected = c.reset + c.textMode + Line({{column, heading}}) + "\r\n";
    if (flags & kPrintTable) expected += c.pitchOn + Table(c.left) + c.pitchOff;
    expected += FigureOf(c.type, flags);
    if (flags & kPrintComments) expected += CommentLines();
    expected += c.end;
    EXPECT_EQ(Printed(), expected) << "flags " << flags;
  }
}

// The case name becomes the end of the test's name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Types, PrintRunPerType, ::testing::ValuesIn(kTypeCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct HeadingCase {
  const char* name;
  int flags;
  const char* dataName;
  std::string expected;
};

TEST(Heading, NameAndDateAsFlagsAsk) {
  // HeadingText takes the day as an argument, so a fixed day tests the text without the clock.
  const pc98::DateTime day{2026, 3, 7, 10, 20, 30};
  const HeadingCase cases[] = {
      {"nothing", 4, "NEW_FILE.ZE2", ""},
      {"name", 5, "NEW_FILE.ZE2", "File Name = NEW_FILE.ZE2     "},
      {"date", 6, "NEW_FILE.ZE2", "2026-03-07"},
      {"both", 7, "NEW_FILE.ZE2", "File Name = NEW_FILE.ZE2     2026-03-07"},
      {"short base trimmed", 5, "AB      .ZE2", "File Name = AB.ZE2     "},
      {"blank base prints no name", 7, "        .ZE2", "2026-03-07"},
  };
  for (const HeadingCase& c : cases) {
    // A new record for each case, so no flag or name carries over from the one before.
    ConditionRecord r;
    r.printFlags = static_cast<int16_t>(c.flags);
    r.dataName = c.dataName;
    EXPECT_EQ(HeadingText(r, day), c.expected) << c.name;
  }
  ConditionRecord neverNamed;  // zero bytes until a name is assigned
  neverNamed.printFlags = 7;
  // A name of zero bytes counts as blank: the label goes with it and only the date is left, though
  // flag 1 is set.
  EXPECT_EQ(HeadingText(neverNamed, day), "2026-03-07");
}

TEST(Heading, ModeLineNamesTheAppliedConversion) {
  // ModeText returns only what follows "(MODE = ". Conversion 0 leaves the reference value out
  // even when one is set. A positive number has a blank in the place of its sign, so -3 follows
  // the equals sign directly.
  struct {
    int conversion;
    float reference;
    const char* expected;
  } cases[] = {
      {0, 50, "Input Value)"},
      {1, 50, "Differance [St'd Value = 50])"},
      {2, 12.5f, "Percentage [St'd Value = 12.5])"},
      {1, -3, "Differance [St'd Value =-3])"},
  };
  for (const auto& c : cases) {
    ConditionRecord r;
    r.appliedValueConversion = static_cast<int16_t>(c.conversion);
    r.appliedReferenceValue = c.reference;
    r.valueConversion = 2;  // the requested conversion does not count
    EXPECT_EQ(ModeText(r), c.expected) << c.conversion;
  }
}

TEST_F(PrintRun, HeadingIsCentredOnColumn41) {
  SmallGrid();
  conditionRecord.printFlags = 7;
  conditionRecord.dataName = "NEW_FILE.ZE2";
  PrintJob();
  const std::string text = HeadingText(conditionRecord, pc98::Now());
  // Guards the sum below: 29 characters of name part and 10 of date.
  ASSERT_EQ(text.size(), 39u);
  // 41 - 39 / 2 = 21.5, rounded to 22.
  EXPECT_NE(Printed().find("\r\n\x1bN" + Line({{22, text}}) + "\r\n"), std::string::npos);
}

TEST_F(PrintRun, CommentLinesCentredOnTheLongest) {
  SmallGrid();
  conditionRecord.commentLine1 = std::string(10, 'a');
  conditionRecord.commentLine2 = "";
  // The three trailing blanks must not count: with 33 characters the column would be 40 - 16.5 =
  // 23.5, rounded to 24, and the blanks would be printed too.
  conditionRecord.commentLine3 = std::string(30, 'c') + "   ";
  conditionRecord.printFlags = 4 + 16;
  PrintJob();
  // 40 - 30 / 2 = 25 for all three; the empty one prints as an empty line.
  const std::string expected = "\r\n" + Line({{25, std::string(10, 'a')}}) + Line({{25, ""}}) +
                               Line({{25, std::string(30, 'c')}}) + kEsc + "c1";
  const std::string stream = Printed();
  // Stops the test on a short stream, where the subtraction in the next line would wrap round and
  // substr would throw.
  ASSERT_GE(stream.size(), expected.size());
  EXPECT_EQ(stream.substr(stream.size() - expected.size()), expected);
}

TEST_F(PrintRun, ModeLineOfTheAppliedDifference) {
  SmallGrid();
  conditionRecord.printFlags = 4 + 32;
  conditionRecord.appliedValueConversion = 1;
  conditionRecord.appliedReferenceValue = 50;
  PrintJob();
  EXPECT_NE(Printed().find(Line({{53, "(MODE = Differance [St'd Value = 50])"}})),
            std::string::npos);
}

// The lines of the table between the statistics' empty line and the pitch off.
std::vector<std::string> TableLines(const std::string& stream, const std::string& pitchOff) {
  // The statistics line is the first whose ")" is followed by an empty line; the mode line's ")"
  // is followed by more text. The 5 skips the five characters searched for, so the stream must
  // hold a table.
  const size_t start = stream.find(")\r\n\r\n") + 5;
  // Searched from the table on, because for types 1 and 4 the same sequence also stands in the
  // text mode before the heading.
  const size_t end = stream.find(pitchOff, start);
  std::vector<std::string> lines;
  for (size_t at = start; at < end;) {
    // An empty line gives next equal to at and is kept as "", which the block test counts on.
    const size_t next = stream.find("\r\n", at);
    lines.push_back(stream.substr(at, next - at));
    at = next + 2;
  }
  return lines;
}

struct BlockCase {
  const char* name;
  int type;
  int columns;
  int left;
  // The AVE column counts as one, so the numbers add up to columns + 1.
  std::vector<int> blockColumns;  // table columns of each block
};

void PrintTo(const BlockCase& c, std::ostream* os) {
  *os << c.name;
}

class Blocks : public PrintRun, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(Blocks, SplitTheColumnsWithTheAveColumnLast) {
  const BlockCase& c = GetParam();
  std::vector<float> xs;
  // The x values run from 0, so table column k has the heading k - 1.
  for (int i = 0; i < c.columns; ++i) xs.push_back(static_cast<float>(i));
  MakeGrid(xs, {0, 1}, [](int i, int) { return static_cast<float>(i); });
  conditionRecord.printerType = static_cast<int16_t>(c.type);
  conditionRecord.printFlags = 4 + 32;
  PrintJob();
  const std::string pitchOff = PrinterSequence(c.type, PrinterStep::kPitchOff);
  const std::vector<std::string> lines = TableLines(Printed(), pitchOff);
  // Each block: header, 2 rows, AVE line, empty line; then the table's last empty line.
  ASSERT_EQ(lines.size(), 5 * c.blockColumns.size() + 1);
  // Counts table columns from 1 across all blocks; the AVE column is number columns + 1.
  int first = 1;
  for (size_t b = 0; b < c.blockColumns.size(); ++b) {
    const std::string& header = lines[5 * b];
    const std::string& ave = lines[5 * b + 3];
    const int n = c.blockColumns[b];
    const int last = first + n - 1;
    // The header's last entry stands in the block's last column.
    const std::string lastEntry = last == c.columns + 1 ? " AVE" : " " + std::to_string(last - 1);
    // Column n of a block starts at print column left + 6 * n, one less as an offset: 47 + 36 - 1
    // = 82 for the five-column case. The label's 6 characters stay blank in later blocks, so the
    // rule is the same there.
    EXPECT_EQ(header.rfind(lastEntry), static_cast<size_t>(c.left + 6 * n - 1)) << header;
    EXPECT_EQ(header.size(), c.left + 6 * n - 1 + lastEntry.size()) << header;
    // Only the first block has the row labels.
    EXPECT_EQ(ave.substr(0, c.left + 2),
              b == 0 ? std::string(c.left - 1, ' ') + "AVE" : std::string(c.left + 2, ' '));
    EXPECT_EQ(lines[5 * b + 4], "");
    first = last + 1;
  }
  // Shows that no column was lost or printed twice: 45 columns in blocks of 20, 20 and 6 end with
  // first at 47.
  EXPECT_EQ(first, c.columns + 2);
  EXPECT_EQ(lines.back(), "");
}

// A block takes up to 20 columns, 24 on type 3, AVE included. In these cases n columns in one
// block start at 68 - 3 * (n + 1), on type 3 at 80 - 3 * (n + 1), but never left of 9: n = 6 gives
// 47, n = 22 on type 3 gives 11, and n = 23 there would give 8, so 9.
INSTANTIATE_TEST_SUITE_P(
    Tables, Blocks,
    ::testing::Values(BlockCase{"FiveColumnsFromColumn47", 1, 5, 47, {6}},
                      BlockCase{"TwentyColumnsAndTheAveBlock", 1, 20, 9, {20, 1}},
                      BlockCase{"NineteenColumnsInOneBlock", 2, 19, 9, {20}},
                      BlockCase{"FortyFiveColumnsInThreeBlocks", 5, 45, 9, {20, 20, 6}},
                      BlockCase{"LipsTwentyFourAndTheAveBlock", 3, 24, 9, {24, 1}},
                      BlockCase{"LipsTwentyOneFromColumn11", 3, 21, 11, {22}},
                      BlockCase{"LipsTwentyTwoFromColumn9", 3, 22, 9, {23}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrintRun, AnEntryLongerThanSixPushesTheNextOntoANewLine) {
  MakeGrid({12345678, 2, 3}, {0, 1}, [](int, int) { return 1.0f; });
  conditionRecord.printFlags = 4 + 32;
  PrintJob();
  const std::vector<std::string> lines = TableLines(Printed(), kEsc + "N");
  ASSERT_GE(lines.size(), 2u);
  // " 1.23E+07" fills columns 59 to 67, past column 65 of the next entry.
  EXPECT_EQ(lines[0], Line({{53, "Y`\xA4X"}, {59, " 1.23E+07"}}).substr(0, 67));
  // The entries moved down keep their own columns and do not start again at the left. The cut at
  // 80 takes off the line end that Line adds.
  EXPECT_EQ(lines[1], Line({{65, " 2"}, {71, " 3"}, {77, " AVE"}}).substr(0, 80));
}

TEST_F(PrintRun, NoTableWithoutData) {
  // The table is asked for, but no grid was made, so the flag alone must not bring it.
  conditionRecord.printFlags = 4 + 32;
  PrintJob();
  EXPECT_EQ(Printed().find("(MODE"), std::string::npos);
}

// ---- Printers that fail

TEST_F(PrintRun, MissingPrinterGivesTheMessageAndNothingElse) {
  SmallGrid();
  setenv("PC98_PRINTER", (directory() + "/no such folder/printer.out").c_str(), 1);
  conditionRecord.printFlags = 4 + 16 + 32;
  // The counter runs on through the program, so only the difference tells the beeps of this print.
  const uint32_t beeps = pc98::BeepCount();
  PrintJob();
  EXPECT_EQ(errorFlag, -1);
  EXPECT_EQ(errorCode, pc98::kDeviceUnavailable);
  EXPECT_EQ(pc98::BeepCount() - beeps, 2u) << "the message";
  // The run stopped there: no status of a running print took row 25 after the message.
  EXPECT_EQ(RowText(25), std::string(80, ' '));
  EXPECT_FALSE(std::filesystem::exists(directory() + "/no such folder"));
}

// A command that stops reading after a few bytes, under a colour copy of the whole screen (more
// than a pipe holds): the copy fails, the end sequence still goes out, the run reports it.
TEST_F(PrintRun, PipeCommandThatStopsReadingIsReportedAtTheEnd) {
  SmallGrid();
  setenv("PC98_PRINTER", "|head -c 10 > /dev/null", 1);
  // Fills the screen so that the copy has real data; an empty frame sends only a few bytes, which
  // the pipe could take whole without an error.
  pc98::BoxFill(0, 0, 639, 399, 1);
  conditionRecord.screenContent = 4;
  conditionRecord.mapColours = "12645  ";
  conditionRecord.printerType = 5;
  conditionRecord.printFrameWidth = 639;
  conditionRecord.printFrameHeight = 399;
  conditionRecord.printFlags = 4;
  const uint32_t beeps = pc98::BeepCount();
  PrintJob();
  EXPECT_EQ(errorFlag, -1);
  EXPECT_EQ(pc98::BeepCount() - beeps, 2u) << "the message of an incomplete print";
}

TEST_F(PrintRun, PipeCommandGetsTheWholeStream) {
  SmallGrid();
  const std::string got = directory() + "/piped.out";
  // A file left from before could otherwise pass for this run's output.
  std::filesystem::remove(got);
  // The quotes keep a folder name with blanks in one piece for the shell.
  setenv("PC98_PRINTER", ("|cat > '" + got + "'").c_str(), 1);
  conditionRecord.printFlags = 4;
  const uint32_t beeps = pc98::BeepCount();
  PrintJob();
  EXPECT_EQ(errorFlag, 0);
  EXPECT_EQ(pc98::BeepCount(), beeps);
  // Read straight after PrintJob, so the run must have closed the pipe and waited for the command
  // to end, or the file could still be short.
  std::ifstream in(got, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  EXPECT_EQ(s.str(), kEsc + "c1" + "\r\n" + kEsc + "N" + Line({{41, ""}}) + "\r\n" +
                         kPcPr201Figure + kEsc + "c1");
}

}  // namespace
}  // namespace zemo
