/*
 * Draws on the shared machine, has WriteSnapshot save it under a name prefix and reads the files
 * back: the text as UTF-8, the attributes as hex digits, the displayed graphics page as an indexed
 * PNG and the composed screen as a PNG. The fixture gives each test a blank 25-row screen and a
 * temporary directory of its own, and afterwards puts the machine's palette and cursor back and
 * blanks its pages.
 */
#include "platform/snapshot.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/host/compose.h"
#include "platform/machine.h"
#include "platform/pc98chars.h"
#include "platform/text.h"
#include "tests/harness/harness.h"

namespace pc98 {
namespace {

namespace fs = std::filesystem;

// "  ぜもらくⅡ＿色分図" in Shift-JIS.
const char kTitle[] = "  \x82\xBA\x82\xE0\x82\xE7\x82\xAD\x87\x55\x81\x51\x90\x46\x95\xAA\x90\x7D";
const char kTitleUtf8[] = "  ぜもらくⅡ＿色分図";

class Snapshot : public ::testing::Test {
 protected:
  void SetUp() override {
    SetRowMode(25);
    SetColour(7);
    ClearScreen();
    Machine& m = machine();
    // The machine outlives the test, so what a test changes here would carry over into the next
    // one.
    std::memcpy(savedPalette_, m.palette, sizeof savedPalette_);
    savedCursor_ = {m.cursorVisible, m.cursorFrom, m.cursorTo};
    m.displayedPage = 0;
    std::memset(m.pages, 0, sizeof m.pages);
    std::string templ = (fs::temp_directory_path() / "snapshot-test-XXXXXX").string();
    // mkdtemp writes the real name over the X's in place, so templ is only worth keeping after it
    // has succeeded.
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    dir_ = templ;
  }
  void TearDown() override {
    fs::remove_all(dir_);
    Machine& m = machine();
    std::memcpy(m.palette, savedPalette_, sizeof savedPalette_);
    SetCursorVisible(savedCursor_[0]);
    SetCursorShape(savedCursor_[1], savedCursor_[2]);
    std::memset(m.pages, 0, sizeof m.pages);
    m.displayedPage = 0;
    ClearScreen();
  }

  std::string Slurp(const std::string& file) const {
    std::ifstream in(dir_ + "/" + file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // A newline at the end of the text adds no empty line, so 25 ended lines give 25 entries.
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // The colour and the cursor stay as this leaves them.
  void Put(int row, int col, const std::string& sjis, int attr) {
    SetColour(attr);
    Locate(row, col);
    Print(sjis);
  }

  std::string dir_;
  uint16_t savedPalette_[16];
  std::array<uint8_t, 3> savedCursor_;  // visible, from, to
};

TEST_F(Snapshot, TextHasTwentyFiveLinesWithDoubleByteCharactersOnce) {
  Put(1, 1, kTitle, 7);
  Put(3, 10, "x", 7);
  machine().text[4][0] = Cell{0x07, Half::kSingle, 7, 0};  // a control byte shows as a blank
  // The y in the second column shows that the blank before it keeps its place: the line reads "
  // y".
  machine().text[4][1] = Cell{'y', Half::kSingle, 7, 0};
  WriteSnapshot(dir_, "s");
  std::string text = Slurp("s.txt");
  EXPECT_EQ(text, TextPlaneUtf8());
  std::vector<std::string> lines = Lines(text);
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[0], kTitleUtf8);
  // Blanks at the end of a row are not written, so an untouched row is an empty line.
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "         x");
  EXPECT_EQ(lines[4], " y");
  EXPECT_EQ(lines[24], "");
  EXPECT_EQ(text.back(), '\n');
}

TEST_F(Snapshot, FrameCharactersReadAsBoxDrawing) {
  Put(2, 3, std::string(kFrameTopLeft) + kFrameHorizontal + kFrameTopRight, 7);
  // The two blanks fill the two columns that the horizontal takes in the rows above and below.
  Put(3, 3, std::string(kFrameVertical) + "  " + kFrameVertical, 7);
  Put(4, 3, std::string(kFrameBottomLeft) + kFrameHorizontal + kFrameBottomRight, 7);
  WriteSnapshot(dir_, "frame");
  std::vector<std::string> lines = Lines(Slurp("frame.txt"));
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[1], "  ┏━┓");
  EXPECT_EQ(lines[2], "  ┃  ┃");
  EXPECT_EQ(lines[3], "  ┗━┛");
}

TEST_F(Snapshot, AttributesAreTwoHexDigitsPerCell) {
  Put(1, 1, "a", 4);
  Put(1, 2, "b", 7 + kReverse + kBlink);
  Put(25, 80, "c", 2 + kReverse);
  WriteSnapshot(dir_, "a");
  std::vector<std::string> lines = Lines(Slurp("a.attr"));
  ASSERT_EQ(lines.size(), 25u);
  for (const std::string& line : lines) ASSERT_EQ(line.size(), 160u);
  // 7 + kReverse + kBlink is 7 + 8 + 16 = 31, hex 1F; the third cell still has the 07 of the
  // cleared screen.
  EXPECT_EQ(lines[0].substr(0, 6), "041F07");
  EXPECT_EQ(lines[24].substr(158), "0A");
}

TEST_F(Snapshot, GraphicsPictureIsIndexedWithTheCurrentPalette) {
  Machine& m = machine();
  m.pages[1][0][0] = 9;
  m.pages[1][399][639] = 15;
  m.pages[0][0][0] = 3;  // not displayed
  m.displayedPage = 1;
  m.palette[9] = 0x5A3;
  Put(1, 1, "X", 7);  // text stays out of the graphics picture
  WriteSnapshot(dir_, "g");
  harness::Picture pic = harness::ReadPng(dir_ + "/g-graphics.png");
  ASSERT_EQ(pic.width, 640);
  ASSERT_EQ(pic.height, 400);
  ASSERT_EQ(pic.palette.size(), 16u);
  for (int n = 0; n < 16; ++n) EXPECT_EQ(pic.palette[n], PaletteRgb(m.palette[n])) << n;
  EXPECT_EQ(pic.At(0, 0), 9u);
  EXPECT_EQ(pic.At(639, 399), 15u);
  EXPECT_EQ(pic.At(1, 0), 0u);
}

TEST_F(Snapshot, ComposedPictureShowsBlinkingTextAndNoCursor) {
  Put(1, 1, kTitle, 6 + kBlink);
  Locate(2, 1);
  SetCursorVisible(true);
  SetCursorShape(0, 15);
  WriteSnapshot(dir_, "c");
  harness::Picture pic = harness::ReadPng(dir_ + "/c.png");
  ASSERT_EQ(pic.width, 640);
  ASSERT_EQ(pic.height, 400);
  std::vector<uint32_t> want(640 * 400);
  ComposeScreen(machine(), want.data(), true, false);
  EXPECT_EQ(pic.dots, want);
  // The cursor stands at row 2, column 1, and rows are 16 dots high, so a cursor block would begin
  // at dot 0,16.
  EXPECT_EQ(pic.At(0, 16), 0u) << "no cursor block";
}

TEST_F(Snapshot, LeavesNoTemporaryFiles) {
  WriteSnapshot(dir_, "t");
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
  // Directory order is unspecified. Sorted, "t-graphics.png" comes first because '-' is below '.'.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"t-graphics.png", "t.attr", "t.png", "t.txt"}));
}

}  // namespace
}  // namespace pc98
