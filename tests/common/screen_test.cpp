// Row 25 (message, prompt, status), the title bar and the panels on a headless screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/gen2_line.h"
#include "common/gen_zemo_panel.h"
#include "platform/beep.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/pc98chars.h"
#include "platform/text.h"
#include "tests/harness/harness.h"

namespace zemo {

namespace {

// Draws on a simulated machine and then reads back its cells, attributes, cursor, beeps and
// virtual clock. That machine is shared by the tests, so SetUp brings keys, rows, scroll window,
// colour and text to a known state before each one. A key has to be queued before the call that
// waits for it. Where a call ends the program, or needs a key script not read before, it runs in a
// child process through EXPECT_EXIT.
class Screen : public ::testing::Test {
 protected:
  void SetUp() override {
    pc98::machine().poweredOff = 0;
    pc98::FlushKeys();
    pc98::SetRowMode(25);
    pc98::SetScrollWindow(1, 25);
    // Colour 7 is what the panel tests expect in cells that a panel leaves alone.
    pc98::SetColour(7);
    pc98::ClearScreen();
  }
  void TearDown() override { pc98::machine().poweredOff = 0; }

  // Columns count from 1 as on the screen, and a double-byte character takes two of them. The
  // default arguments give the whole row.
  static std::string Row(int row, int col = 1, int count = 80) {
    return harness::TextRow(pc98::machine(), row).substr(col - 1, count);
  }
  static int Attr(int row, int col) { return pc98::ReadCell(row, col).attr; }
  static std::string Blanks(int n) { return std::string(n, ' '); }
  // Virtual time, so a wait can be compared to the millisecond.
  static int64_t Now() { return pc98::machine().virtualMs.load(); }
};

// ---- Centring ----

TEST(CentredLine, StartColumns) {
  // The column is 40 less half the length, with ties going to the even number: 5 gives 40 - 2 =
  // 38, but 7 gives 40 - 4 = 36. Plain integer division would give 37 for 7.
  const struct {
    int length;
    int column;
  } cases[] = {{5, 38}, {6, 37}, {7, 36}, {73, 4}, {78, 1}, {0, 40}, {1, 40}, {3, 38}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    EXPECT_EQ(CentreColumn(c.length), c.column);
    const std::string text(c.length, 'x');
    const std::string line = CentredLine(text);
    ASSERT_EQ(line.size(), 80u);
    // An empty text leaves no x to find.
    EXPECT_EQ(line.find('x'), c.length == 0 ? std::string::npos : size_t(c.column - 1));
    EXPECT_EQ(line.substr(c.column - 1, c.length), text);
  }
}

TEST(CentredLine, LongTextsAreCutTo78Bytes) {
  const std::string long1(90, 'a');
  EXPECT_EQ(CentredLine(long1), std::string(78, 'a') + "  ");
  // A double-byte character across the 78th byte is left out whole.
  const std::string wide = std::string(77, 'a') + "漢" + "b";
  // The wide character would fill bytes 78 and 79, so the text stops at 77. Half of that rounds to
  // 38 and the line starts in column 2. The b behind the character does not move up.
  EXPECT_EQ(CentredLine(wide), " " + std::string(77, 'a') + "  ");
}

// ---- Prompt ----

// The prompt as it waits: with no key left the machine switches off and the program ends, and
// the screen shows the prompt then.
TEST_F(Screen, PromptCentredWithTheCursorOnItsLastCharacter) {
  // Lengths 5 and 7 round their halves in opposite directions, and 73 nearly fills the row.
  for (int length : {5, 6, 7, 73}) {
    SCOPED_TRACE(length);
    // Each length needs a fresh start, because the previous round ended with the machine switched
    // off and a prompt on row 25.
    SetUp();
    const std::string prompt = std::string(length - 1, 'p') + "N";
    // The call runs in a child process, yet the checks after it read the screen and cursor the
    // child left. They depend on the machine's state being shared between the two processes.
    EXPECT_EXIT(
        {
          std::string answer;
          AskKey(prompt, answer, 5);
        },
        ::testing::ExitedWithCode(pc98::kPowerOffStatus), "");
    const int column = CentreColumn(length);
    // The blanks on the right fill up to 80: length 5 in column 38 has 37 before it and 38 after.
    EXPECT_EQ(Row(25), Blanks(column - 1) + prompt + Blanks(81 - column - length));
    EXPECT_EQ(Attr(25, 1), 13) << "reverse across the whole row";
    EXPECT_EQ(Attr(25, 80), 13);
    EXPECT_EQ(pc98::CursorCol(), column + length - 1);
    EXPECT_EQ(pc98::CursorRow(), 25);
    EXPECT_EQ(pc98::machine().cursorFrom, 0);
    EXPECT_EQ(pc98::machine().cursorTo, 15);
    EXPECT_EQ(pc98::machine().cursorVisible, 1);
  }
}

TEST_F(Screen, PromptAnswersTheKeyUpperCased) {
  const struct {
    const char* name;
    std::string key, answer;
  } cases[] = {
      {"small letter", "y", "Y"},
      {"capital", "N", "N"},
      {"digit", "3", "3"},
      {"half-width kana", "\xDD", "\xDD"},
      {"double-byte character", "ｙ", "ｙ"},
      {"function key", pc98::SpecialKey(pc98::kF1), pc98::SpecialKey(pc98::kF1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The counter runs on from earlier tests, so the beeps are compared as a difference.
    const uint32_t beeps = pc98::BeepCount();
    pc98::QueueKey(c.key);
    // No case answers with a question mark, so an answer left unset fails.
    std::string answer = "?";
    // Small ASCII letters change. The kana byte, the double-byte letter and the function key's
    // code must come back as they were, so the conversion may not work on single bytes inside
    // them.
    AskKey("終了しますか (Y/N) ? N", answer, 5);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(pc98::BeepCount(), beeps + 1);
    EXPECT_EQ(Row(25), Blanks(80));
    EXPECT_EQ(Attr(25, 1), 1);
    EXPECT_EQ(pc98::machine().cursorVisible, 1) << "the cursor is left shown";
    EXPECT_EQ(pc98::CheckKey(), "") << "the key was taken";
  }
}

// ---- Message ----

TEST_F(Screen, MessageEndedByAKeyLeavesTheKeyQueued) {
  const uint32_t beeps = pc98::BeepCount();
  // Queued before the call, so the wait ends early and the time stays under two seconds.
  pc98::QueueKey("k");
  const int64_t start = Now();
  ShowMessage("データがありません  ....", 5);
  EXPECT_LT(Now() - start, 2000);
  EXPECT_EQ(pc98::BeepCount(), beeps + 2);
  EXPECT_EQ(Row(25), Blanks(80));
  // The message leaves the row with attribute 0 and the cursor hidden, where the prompt leaves 1
  // and a shown cursor.
  EXPECT_EQ(Attr(25, 40), 0);
  EXPECT_EQ(pc98::machine().cursorVisible, 0);
  // A message only looks at the key. The prompt takes it from the queue.
  EXPECT_EQ(pc98::CheckKey(), "k");
}

TEST_F(Screen, MessageEndsAfterTwoSeconds) {
  const int64_t start = Now();
  ShowMessage("abc", 4);
  EXPECT_EQ(Now() - start, 2000);
  EXPECT_EQ(Row(25), Blanks(80));
  EXPECT_EQ(Attr(25, 1), 0);
}

// The message as it stands during its wait, from a snapshot the key script takes at the wait.
// The script is read once per process, so this runs in a process of its own.
TEST_F(Screen, MessageShownReversedAndCentredDuringItsWait) {
  // In this style the child starts the test program anew instead of going on from a copy of this
  // process, so it has not read a script yet.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The process that runs the message finds the folder named by its parent.
  const char* named = std::getenv("PC98_SNAPSHOTS");
  // The child runs this test from its top and has a process id of its own, so a name made from
  // getpid would not match the parent's folder.
  const std::filesystem::path dir =
      named ? std::filesystem::path(named)
            : std::filesystem::temp_directory_path() / ("zemo-common-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string script = (dir / "keys.txt").string();
  // The temporary stream closes at the end of the statement, so the script is complete before the
  // child opens it.
  std::ofstream(script) << "{SNAP message}\n";
  setenv("PC98_KEYS", script.c_str(), 1);
  setenv("PC98_SNAPSHOTS", dir.string().c_str(), 1);
  pc98::machine().scriptPos = 0;
  EXPECT_EXIT(
      {
        ShowMessage("12345", 5);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  // Later tests in this process must not find the script or the folder.
  unsetenv("PC98_KEYS");
  unsetenv("PC98_SNAPSHOTS");
  pc98::machine().scriptPos = 0;

  std::ifstream text(dir / "message.txt");
  std::ifstream attr(dir / "message.attr");
  std::vector<std::string> lines, attrs;
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  for (std::string line; std::getline(attr, line);) attrs.push_back(line);
  ASSERT_EQ(lines.size(), 25u);
  ASSERT_EQ(attrs.size(), 25u);
  // The snapshot's line ends at the last character shown, without the blanks up to column 80.
  EXPECT_EQ(lines[24], Blanks(37) + "12345");
  // Two hex digits stand for each column, so offset 158 is column 80. 0D is the 13 that the prompt
  // test expects.
  EXPECT_EQ(attrs[24].substr(0, 2), "0D");
  EXPECT_EQ(attrs[24].substr(158, 2), "0D");
  std::filesystem::remove_all(dir);
}

// ---- Status ----

TEST_F(Screen, StatusTwiceDecoratesTwice) {
  std::string message = "計  算  中";
  ShowStatus(message, 2);
  // The caller's own string is changed: five bytes go on each side, which turns 10 bytes into 20.
  // Passing the same string again adds another pair, as the second call shows.
  EXPECT_EQ(message, "---  計  算  中  ---");
  EXPECT_EQ(Row(25), CentredLine(message));
  EXPECT_EQ(Row(25, CentreColumn(20), 20), "---  計  算  中  ---");
  EXPECT_EQ(Attr(25, 1), 18) << "blinking";
  EXPECT_EQ(pc98::machine().cursorVisible, 0);

  ShowStatus(message, 2);
  EXPECT_EQ(message, "---  ---  計  算  中  ---  ---");
  EXPECT_EQ(Row(25), CentredLine(message));
}

TEST_F(Screen, LongStatusIsCutToTheRow) {
  std::string message(80, 's');
  ShowStatus(message, 3);
  EXPECT_EQ(message.size(), 90u) << "the caller's text keeps all of it";
  // Of the 90 bytes the row takes 78: the five in front and 73 of the text. The closing dashes
  // fall off.
  EXPECT_EQ(Row(25), "---  " + std::string(73, 's') + "  ");
}

// ---- Title bar ----

TEST_F(Screen, TitleBar) {
  // The titles below are compared as bytes, so this file has to be compiled with the character set
  // that gives these two.
  EXPECT_EQ(std::string("Ⅱ"), "\x87\x55") << "the NEC row-13 character";
  const struct {
    int code;
    const char* title;
  } cases[] = {
      {0, ""},
      {1, "  ぜもらくⅡ＿新規入力"},
      {2, "  ぜもらくⅡ＿データ更新"},
      {3, "  ぜもらくⅡ＿等値線"},
      {4, "  ぜもらくⅡ＿色分図"},
      {5, "  ぜもらくⅡ＿立体図"},
      {6, "  ぜもらくⅡ＿ファイル読込み"},
      {7, "  ぜもらくⅡ＿ファイル保存"},
      {8, "  ぜもらくⅡ＿ＲＤＳ(^_^)"},
      {9, ""},
      {-1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    pc98::Locate(1, 1);
    // Fills the row first, so any column the title bar fails to write shows a #.
    pc98::Print(std::string(80, '#'));
    // A smaller window makes the return to rows 1 to 25 visible below.
    pc98::SetScrollWindow(3, 20);
    DrawTitleBar(c.code, "DEMO1   .ZE2", 15, 3);
    std::string expected = std::string(c.title) + Blanks(80 - std::string(c.title).size());
    // Offset 29 is column 30. The longest title takes 28 columns, so the 12-byte name does not
    // cover any of it.
    expected.replace(29, 12, "DEMO1   .ZE2");
    EXPECT_EQ(Row(1), expected);
    EXPECT_EQ(Attr(1, 1), 15);
    EXPECT_EQ(Attr(1, 29), 15);
    EXPECT_EQ(Attr(1, 30), 11);
    EXPECT_EQ(Attr(1, 41), 11);
    EXPECT_EQ(Attr(1, 42), 15);
    EXPECT_EQ(pc98::ScrollTop(), 1);
    EXPECT_EQ(pc98::ScrollBottom(), 25);
  }
}

// ---- Panels ----

TEST_F(Screen, OneLinePanelHasOnlyABottomShadowInThePanelColour) {
  // Column 16 is the first one to the right of a panel six wide from column 10, where a right
  // shadow would fall.
  pc98::Locate(5, 16);
  pc98::Print("#");
  DrawPanel(5, 10, 1, 6, {"ABCDEF"}, 11, 9);
  EXPECT_EQ(Row(5, 10, 7), "ABCDEF#") << "no right shadow";
  EXPECT_EQ(Attr(5, 10), 11);
  EXPECT_EQ(Row(6, 11, 6), Blanks(6));
  // The shadow takes the panel's 11 here. With three lines, as in the next test, it takes the last
  // argument, 9.
  EXPECT_EQ(Attr(6, 11), 11);
  EXPECT_EQ(Attr(6, 16), 11);
  EXPECT_EQ(Attr(6, 10), 7) << "the shadow starts one column right";
  EXPECT_EQ(Attr(6, 17), 7);
}

TEST_F(Screen, FramedPanelWithShadows) {
  using namespace pc98;
  const std::string h = kFrameHorizontal;
  // Each line is 8 bytes, the width passed to DrawPanel: two frame characters of two bytes and
  // four bytes between them.
  const std::vector<std::string> lines = {
      std::string(kFrameTopLeft) + h + h + kFrameTopRight,
      std::string(kFrameVertical) + "ab  " + kFrameVertical,
      std::string(kFrameBottomLeft) + h + h + kFrameBottomRight,
  };
  DrawPanel(10, 20, 3, 8, lines, 11, 9);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Row(10 + i, 20, 8), lines[i]);
    EXPECT_EQ(Attr(10 + i, 20), 11);
    EXPECT_EQ(Attr(10 + i, 28), i == 0 ? 7 : 9) << "right shadow from the second line";
  }
  // A frame character fills two cells, and this one must begin with its left half.
  EXPECT_EQ(ReadCell(10, 20).half, Half::kLeft);
  // The bottom shadow is as wide as the panel but one column to the right, so it covers columns 21
  // to 28.
  EXPECT_EQ(Row(13, 21, 8), Blanks(8));
  EXPECT_EQ(Attr(13, 21), 9);
  EXPECT_EQ(Attr(13, 28), 9);
  EXPECT_EQ(Attr(13, 29), 7);
}

TEST_F(Screen, PanelErasesTheGraphicsUnderIt) {
  pc98::SelectGraphicsMode();
  pc98::SetActivePage(0);
  // The whole page gets colour 5, so a dot that reads 0 was erased by the panel.
  pc98::BoxFill(0, 0, 639, 399, 5);
  // Row 5, column 10, 3 lines of width 6: dots (70, 63) to (118, 111).
  DrawPanel(5, 10, 3, 6, {"aaaaaa", "bbbbbb", "cccccc"}, 11, 9);
  // The four corners and a dot inside must be erased, and the dot just beyond each side must not.
  // Dot 119 keeps its colour although it still belongs to the panel's last column, 112 to 119.
  const struct {
    int x, y, index;
  } dots[] = {{70, 63, 0}, {118, 111, 0}, {94, 87, 0},   {118, 63, 0}, {70, 111, 0},
              {69, 63, 5}, {70, 62, 5},   {119, 111, 5}, {118, 112, 5}};
  for (const auto& d : dots) {
    SCOPED_TRACE(testing::Message() << d.x << "," << d.y);
    EXPECT_EQ(pc98::Point(d.x, d.y), d.index);
  }
  // Leaves no filled page behind for other tests on the same machine.
  pc98::ClearGraphics();
}

}  // namespace

}  // namespace zemo
