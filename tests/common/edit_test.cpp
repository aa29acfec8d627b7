// The field editor: its keys as one table, then the edit on the screen with its label and the
// input front end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/gen2_edit.h"
#include "common/gen2_fep.h"
#include "common/gen2_text.h"
#include "platform/frontend.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/text.h"
#include "tests/harness/harness.h"

namespace zemo {

namespace {

using pc98::SpecialKey;

// Keys are plain strings, so the table, the key queue and the key the editor hands back can be
// compared directly with ==.
const std::string kHome = SpecialKey(pc98::kHomeClr);
const std::string kHelp = SpecialKey(pc98::kHelp);
const std::string kLeft = SpecialKey(pc98::kLeft);
const std::string kRight = SpecialKey(pc98::kRight);
const std::string kIns = SpecialKey(pc98::kIns);
const std::string kDel = SpecialKey(pc98::kDel);
const std::string kF1 = SpecialKey(pc98::kF1);
const std::string kBs = "\x08";
const std::string kRet = "\r";
// The table counts each of these as two bytes: "abc" + W fills a field of width 5. The literals
// must therefore compile to a two-byte code; in UTF-8 each would take three bytes, and the
// expected fields and cursors would no longer fit.
const std::string W = "漢";  // a double-byte character
const std::string V = "字";  // another
constexpr int I = kInsertMode;
constexpr int O = kOverwriteMode;

// One edit from start to end. Two tests run each row, first through ApplyEditKey alone and then
// through EditLine on the screen; only the first of them checks the cursor.
struct EditCase {
  const char* name;
  std::string start;
  int width;
  int mode;
  std::vector<std::string> keys;  // RETURN is added when none of them ends the edit
  // Exactly width bytes with the padding blanks written out, because it is compared with the
  // screen row as well.
  std::string field;              // the whole field at the end
  // A byte offset counted from 0, so stepping over a wide character moves it by 2. It stays below
  // width even when the field is full.
  int cursor;
  std::string end;
  // The mode goes in by reference, so an INS during the edit outlasts it: one INS in overwrite
  // mode leaves insert mode behind.
  int modeAfter;
};

// Bytes decide the results. W typed over the "a" of "abcde" needs two bytes for one, so "bcd"
// moves right, "e" drops out and the cursor goes to 2. In "abc", HELP goes to offset 3 and W fills
// offsets 3 and 4; the next offset would be 5, outside the field, so the cursor stays at 4, on the
// second half of W. The rows that follow start from that position.
const EditCase kEditCases[] = {
    {"typing overwrites", "abc", 5, O, {"x"}, "xbc  ", 1, kRet, O},
    {"typing inserts", "abc", 5, I, {"x"}, "xabc ", 1, kRet, I},
    {"insert into a full field pushes the last out", "abcde", 5, I, {"x"}, "xabcd", 1, kRet, I},
    {"a pushed-out wide character leaves a blank", "abc" + W, 5, I, {"x"}, "xabc ", 1, kRet, I},
    {"wide over single shifts the rest right", "abcde", 5, O, {W}, W + "bcd", 2, kRet, O},
    {"single over wide shifts the rest left", W + "abc", 5, O, {"x"}, "xabc ", 1, kRet, O},
    {"wide inserted", "abc", 5, I, {W}, W + "abc", 2, kRet, I},
    {"wide at the last position cannot fit", "abcd", 5, O, {kHelp, W}, "abcd ", 4, kRet, O},
    {"wide at the last two bytes leaves the cursor on its second half",
     "abc",
     5,
     O,
     {kHelp, W},
     "abc" + W,
     4,
     kRet,
     O},
    {"right from a second half hands right back",
     "abc",
     5,
     O,
     {kHelp, W, kRight},
     "abc" + W,
     4,
     kRight,
     O},
    {"overwrite on a second half replaces the wide character",
     "abc",
     5,
     O,
     {kHelp, W, "x"},
     "abcx ",
     4,
     kRet,
     O},
    {"DEL on a second half deletes the wide character",
     "abc",
     5,
     O,
     {kHelp, W, kDel},
     "abc  ",
     4,
     kRet,
     O},
    {"BS on a second half deletes the wide character",
     "abc",
     5,
     O,
     {kHelp, W, kBs},
     "abc  ",
     3,
     kRet,
     O},
    {"typing stops at the last position", "abcde", 5, O, {kHelp, "x", "y"}, "abcdy", 4, kRet, O},
    {"longer start text is cut", "abcdefg", 5, O, {}, "abcde", 0, kRet, O},
    {"start text cut inside a wide character", "ab" + W + "cd", 3, O, {}, "ab ", 0, kRet, O},
    {"BS at offset 0 changes nothing", "abc", 5, O, {kBs}, "abc  ", 0, kRet, O},
    {"BS deletes the character before", "abc", 5, O, {kRight, kRight, kBs}, "ac   ", 1, kRet, O},
    {"BS over a wide character", W + "ab", 5, O, {kRight, kBs}, "ab   ", 0, kRet, O},
    {"DEL deletes the wide character under the cursor",
     "a" + W + "b",
     5,
     O,
     {kRight, kDel},
     "ab   ",
     1,
     kRet,
     O},
    {"DEL pads the end", "abcde", 5, I, {kDel}, "bcde ", 0, kRet, I},
    {"right steps over a wide character",
     "a" + W + "b",
     5,
     O,
     {kRight, kRight},
     "a" + W + "b ",
     3,
     kRet,
     O},
    {"left from behind a wide character lands on its first byte",
     "a" + W + "b",
     5,
     O,
     {kRight, kRight, kLeft},
     "a" + W + "b ",
     1,
     kRet,
     O},
    {"left at offset 0 hands left back", "abc", 5, O, {kLeft}, "abc  ", 0, kLeft, O},
    {"right from the last character hands right back",
     "abcde",
     5,
     O,
     {kHelp, kRight},
     "abcde",
     4,
     kRight,
     O},
    {"right from the last wide character hands right back",
     "abc" + W,
     5,
     O,
     {kHelp, kRight},
     "abc" + W,
     3,
     kRight,
     O},
    {"HELP goes behind the text", "ab", 5, O, {kHelp}, "ab   ", 2, kRet, O},
    {"HELP on a full field goes to the last byte", "abcde", 5, O, {kHelp}, "abcde", 4, kRet, O},
    {"HELP on a wide character at the end goes to its first byte",
     "abc" + W,
     5,
     O,
     {kHelp},
     "abc" + W,
     3,
     kRet,
     O},
    {"HELP behind a trailing wide blank", "ab\x81\x40", 5, O, {kHelp}, "ab\x81\x40 ", 2, kRet, O},
    {"HOME goes to offset 0", "abc", 5, O, {kRight, kRight, kHome}, "abc  ", 0, kRet, O},
    {"INS toggles the mode", "ab", 5, O, {kIns, "x"}, "xab  ", 1, kRet, I},
    {"INS toggles back", "ab", 5, I, {kIns, kIns, kIns, "x"}, "xb   ", 1, kRet, O},
    {"INS in a width-1 field", "a", 1, O, {kIns}, "a", 0, kRet, I},
    {"width 1 takes a single byte", "a", 1, O, {"x"}, "x", 0, kRet, O},
    {"width 1 cannot take a wide character", "a", 1, O, {W}, " ", 0, kRet, O},
    {"half-width kana are one byte", "", 5, I, {"\xB1", "\xB2"}, "\xB1\xB2   ", 2, kRet, I},
    {"control bytes and other special keys are ignored",
     "abc",
     5,
     O,
     {"\x01", "\x1C", SpecialKey(70), SpecialKey(0x4A)},
     "abc  ",
     0,
     kRet,
     O},
    {"wide characters typed in a row", "", 5, O, {W, V, W}, W + V + " ", 4, kRet, O},
    {"f1 ends the edit", "abc", 5, O, {"x", kF1, "y"}, "xbc  ", 1, kF1, O},
};

// The cursor stands in the middle of five blanks, because left at offset 0 and right at the last
// character would also end the edit. From offset 2 both can move, so only true end keys return
// true.
bool IsEndKey(const std::string& key) {
  FieldEdit probe{"     ", 2, 5};
  int mode = O;
  return ApplyEditKey(probe, key, mode);
}

// The keys of a case as the editor receives them: up to and including the first end key.
std::vector<std::string> KeysOf(const EditCase& c) {
  std::vector<std::string> keys;
  for (const std::string& key : c.keys) {
    keys.push_back(key);
    // Keys behind the end key are dropped: in the f1 row the "y" must not stay in the queue, where
    // the next row's edit would read it. A row whose end key also occurs earlier as a plain move
    // would be cut too soon.
    if (key == c.end) return keys;
  }
  // Without an end key the editor would go on waiting, so RETURN closes the rows that only move or
  // type.
  keys.push_back(kRet);
  return keys;
}

TEST(ApplyEditKey, Table) {
  for (const EditCase& c : kEditCases) {
    SCOPED_TRACE(c.name);
    // FitText does here what EditLine has to do for itself in the screen test: it cuts or pads the
    // start text to the width.
    FieldEdit edit{FitText(c.start, c.width), 0, c.width};
    int mode = c.mode;
    // Stays empty when no key ends the edit, which then fails against the row's end key.
    std::string end;
    for (const std::string& key : KeysOf(c)) {
      if (ApplyEditKey(edit, key, mode)) {
        end = key;
        break;
      }
    }
    EXPECT_EQ(edit.field, c.field);
    EXPECT_EQ(edit.cursor, c.cursor);
    EXPECT_EQ(end, c.end);
    EXPECT_EQ(mode, c.modeAfter);
  }
}

TEST(ApplyEditKey, KeysThatEndTheEdit) {
  std::vector<std::string> ends = {"\r",
                                   "\x1B",
                                   "\t",
                                   SpecialKey(pc98::kUp),
                                   SpecialKey(pc98::kDown),
                                   SpecialKey(pc98::kRollUp),
                                   SpecialKey(pc98::kRollDown)};
  // Covers ten plain and ten shifted function keys, whose codes follow one another from kF1 and
  // kShiftF1.
  for (int n = 0; n < 10; ++n) {
    ends.push_back(SpecialKey(pc98::kF1 + n));
    ends.push_back(SpecialKey(pc98::kShiftF1 + n));
  }
  for (const std::string& key : ends) {
    SCOPED_TRACE(testing::Message() << "key " << static_cast<int>(key.back()));
    EXPECT_TRUE(IsEndKey(key));
  }
  // The last two keys lie just outside the function key runs, one below kF1 and one above the
  // tenth shifted key, so a range check that is off by one shows up here.
  for (const std::string& key : {kLeft, kRight, kHome, kHelp, kIns, kDel, kBs, std::string("a"),
                                 SpecialKey(pc98::kF1 - 1), SpecialKey(pc98::kShiftF1 + 10)}) {
    EXPECT_FALSE(IsEndKey(key)) << "key " << static_cast<int>(key.back());
  }
}

class EditOnScreen : public ::testing::Test {
 protected:
  // The machine outlives each test, so the power flag, waiting keys, colour and screen all have to
  // be put back. One test also calls this by hand between its cases.
  void SetUp() override {
    pc98::machine().poweredOff = 0;
    pc98::FlushKeys();
    pc98::SetRowMode(25);
    pc98::SetColour(7);
    pc98::ClearScreen();
  }
  void TearDown() override { pc98::machine().poweredOff = 0; }

  // Columns count from 1 and string offsets from 0, hence col - 1. The count is in bytes, two for
  // a wide character.
  static std::string Row(int row, int col, int count) {
    return harness::TextRow(pc98::machine(), row).substr(col - 1, count);
  }
  static int Attr(int row, int col) { return pc98::ReadCell(row, col).attr; }
};

TEST_F(EditOnScreen, TableThroughTheEditor) {
  for (const EditCase& c : kEditCases) {
    SCOPED_TRACE(c.name);
    // All keys must be waiting before the edit starts, because EditLine returns only on an end key
    // and an empty queue switches the machine off.
    for (const std::string& key : KeysOf(c)) pc98::QueueKey(key);
    // EditLine takes no position: the field starts where the text cursor stands.
    pc98::Locate(10, 20);
    int mode = c.mode;
    std::string key;
    const std::string text = EditLine(c.start, c.width, key, 0, mode, 3, 15);
    // The returned text has lost its trailing blanks, "xbc  " coming back as "xbc", while the
    // screen keeps the full width.
    EXPECT_EQ(text, TrimRight(c.field));
    EXPECT_EQ(key, c.end);
    EXPECT_EQ(mode, c.modeAfter);
    EXPECT_EQ(Row(10, 20, c.width), c.field) << "the field stays on the screen";
    EXPECT_EQ(Attr(10, 20), 3) << "in the field's colour after the edit";
    EXPECT_FALSE(pc98::FrontEndOn());
  }
}

// While the editor waits for a key with none left, the machine switches off and the program
// ends: the screen shows the edit as it stands then.
TEST_F(EditOnScreen, LabelColoursCursorAndFrontEndDuringTheEdit) {
  // In these rows the colour during the edit is the field's colour with 8 flipped: 3 gives 11, 11
  // gives 3 and 2 gives 10. Any fepOn other than 0 switches the front end on, -1 as well as 1.
  const struct {
    const char* name;
    int fepOn;
    int mode;
    int width;
    int colour;
    const char* label;
    int editColour;
    int cursorFrom;
  } cases[] = {
      {"insert, front end on", -1, I, 5, 3, "<挿入> ", 11, 13},
      {"overwrite, front end off", 0, O, 5, 11, "<上書> ", 3, 0},
      {"width 1 shows no label", 1, O, 1, 2, "       ", 10, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture does this once per test, but each case needs an empty key queue, a clean screen
    // and the power flag reset.
    SetUp();
    pc98::Locate(1, 74);
    pc98::Print("       ");
    // In a field of width 1 the cursor is already on the last character, so right would end the
    // edit and EditLine would return instead of running out of keys.
    if (c.width > 1) pc98::QueueKey(kRight);
    // The edit runs in a child process, and the checks below read the screen it left. They depend
    // on the machine's state being shared between the two processes.
    EXPECT_EXIT(
        {
          pc98::Locate(7, 30);
          int mode = c.mode;
          std::string key;
          EditLine("ab", c.width, key, c.fepOn, mode, c.colour, 6);
        },
        ::testing::ExitedWithCode(pc98::kPowerOffStatus), "");
    EXPECT_EQ(Row(1, 74, 7), c.label);
    if (c.width > 1) {
      EXPECT_EQ(Attr(1, 74), 6);
    }
    EXPECT_EQ(Attr(7, 30), c.editColour);
    EXPECT_EQ(pc98::FrontEndOn(), c.fepOn != 0);
    EXPECT_EQ(pc98::CursorRow(), 7);
    EXPECT_EQ(pc98::CursorCol(), c.width > 1 ? 31 : 30) << "after one step right";
    EXPECT_EQ(pc98::machine().cursorFrom, c.cursorFrom);
    EXPECT_EQ(pc98::machine().cursorVisible, 1);
  }
}

TEST_F(EditOnScreen, EndsWithLabelClearedCursorHiddenAndFrontEndOff) {
  // Seven marks fill columns 74 to 80, the place of the label, so blanks found there afterwards
  // must come from the editor.
  pc98::Locate(1, 74);
  pc98::Print("XXXXXXX");
  pc98::QueueKey("z");
  pc98::QueueKey(kRet);
  pc98::Locate(5, 3);
  int mode = I;
  std::string key;
  // The start text is all blanks, so "z" is all that comes back, though the field on the screen is
  // padded to four. The front end is asked for here, which gives the last check something to
  // prove.
  EXPECT_EQ(EditLine("  ", 4, key, 1, mode, 2, 6), "z");
  EXPECT_EQ(Row(1, 74, 7), "       ");
  EXPECT_EQ(Attr(1, 74), 6);
  EXPECT_EQ(Row(5, 3, 4), "z   ");
  EXPECT_EQ(Attr(5, 3), 2);
  EXPECT_EQ(pc98::machine().cursorVisible, 0);
  EXPECT_FALSE(pc98::FrontEndOn());
}

TEST(SetFep, SwitchesTheFrontEndAndUpperCasesTheMode) {
  std::string mode = "on";
  SetFep(mode);
  EXPECT_EQ(mode, "ON");
  EXPECT_TRUE(pc98::FrontEndOn());
  // Tried while the front end is on, so a text wrongly taken for off would be noticed. The
  // argument is still turned into capitals.
  std::string other = "Maybe";
  SetFep(other);
  EXPECT_EQ(other, "MAYBE");
  EXPECT_TRUE(pc98::FrontEndOn()) << "another text changes nothing";
  SetFep("oFf");
  EXPECT_FALSE(pc98::FrontEndOn());
}

}  // namespace

}  // namespace zemo
