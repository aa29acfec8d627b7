// The print dialog from the main menu as the user sees it: the panel row by row, the figure-size
// hint and selection following the printer, and what the dialog shows when it opens again.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/scenarios/main_scenario.h"

namespace zemo {
namespace {

using main_scenario::kScriptEnded;
using main_scenario::Utf8;

constexpr int kInner = 68;  // columns between the frame characters

// Columns a UTF-8 text takes on the text screen: ASCII and half-width kana one, the rest two.
int Columns(std::string_view utf8) {
  int columns = 0;
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    const bool halfWidthKana = length == 3 && lead == 0xEF &&
                               ((static_cast<unsigned char>(utf8[i + 1]) == 0xBD &&
                                 static_cast<unsigned char>(utf8[i + 2]) >= 0xA1) ||
                                static_cast<unsigned char>(utf8[i + 1]) == 0xBE);
    columns += (lead < 0x80 || halfWidthKana) ? 1 : 2;
    i += length;
  }
  return columns;
}

// A panel line: the text between the vertical frame characters, blank-padded to the inner width.
std::string Framed(const std::string& text) {
  return Utf8(u8"┃") + text + std::string(kInner - Columns(text), ' ') + Utf8(u8"┃");
}

std::string Horizontals(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += Utf8(u8"━");
  return s;
}

// What the dialog shows: the printer digit, the five selections (file name, date, table, figure
// size, comments) and the size hint of the printer, for the data and comment lines of new data.
std::vector<std::string> ExpectedPanel(char printer, const std::string& selections,
                                       std::u8string_view hint) {
  const auto flag = [&](std::u8string_view label, int k, std::u8string_view rest) {
    return Framed(Utf8(label) + "[" + selections[k] + "]" + Utf8(rest));
  };
  const std::string comment = std::string(46, ' ') + "] ";
  std::string hintField = Utf8(hint);
  hintField += std::string(33 - Columns(hintField), ' ');
  return {
      Utf8(u8"┏") + Horizontals(9) + Utf8(u8" 印刷条件設定 ") + Horizontals(18) + Utf8(u8"┓"),
      Framed(Utf8(u8" プリンター=[") + printer +
             Utf8(u8"]    1;PC-PR 　2;ESC/P  3;LIPS  4;PC-PRｶﾗｰ  5;ESC/Pｶﾗ-")),
      flag(u8" ﾌｧｲﾙ名印字=", 0, u8"　　0;しない　1;する"),
      flag(u8" 日付け印字=", 1, u8"    0;しない　1;する"),
      flag(u8" 表 　印 刷=", 2, u8"    0;しない　1;する"),
      Framed(Utf8(u8" 図印刷ｻｲｽﾞ=[") + selections[3] + "]   " + hintField),
      flag(u8" 説明文印字=", 4, u8"    0;しない　1;する"),
      Framed(Utf8(u8" ファイル名=[NEW_FILE.ZE2]　")),
      Framed(Utf8(u8"   説明文１=[Title 1") + comment),
      Framed(Utf8(u8"   説明文２=[Title 2") + comment),
      Framed(Utf8(u8"   説明文３=[Title 3") + comment),
      Utf8(u8"┗") + Horizontals(5) + "  " + Utf8(u8"[f･1]実行  [f･5]中止  [ESC]ｷｬﾝｾﾙ") + "  " +
          Horizontals(11) + Utf8(u8"┛"),
  };
}

// Rows 11 to 22 of a snapshot from column 6 on.
std::vector<std::string> Panel(const harness::Run& run, const std::string& snap) {
  std::vector<std::string> rows;
  for (int row = 11; row <= 22; ++row) {
    const std::string text = run.SnapRow(snap, row);
    rows.push_back(text.size() > 5 ? text.substr(5) : text);
  }
  return rows;
}

const std::u8string_view kPcPr201Hint = u8" 0;通常    1;1/2縮小";
const std::u8string_view kEscPHint = u8"(0; -- )   1;1/2縮小";
const std::u8string_view kLipsHint = u8" 0;通常    1;1/3縮小    2;2/3縮小";

struct PanelCase {
  const char* name;
  const char* keys;  // in the dialog, from its printer field
  char printer;
  const char* selections;
  std::u8string_view hint;
};

void PrintTo(const PanelCase& c, std::ostream* os) {
  *os << c.name;
}

const PanelCase kPanelCases[] = {
    // The start-up flags 7: file name and date.
    {"Opened", "", '1', "11000", kPcPr201Hint},
    {"LipsHint", "3", '3', "11000", kLipsHint},
    {"LipsTakesTwoThirds", "3{DOWN}{DOWN}{DOWN}{DOWN}2", '3', "11020", kLipsHint},
    // The shorter hint covers the longer one, and the size no longer allowed becomes 1.
    {"TwoThirdsBecomesReducedOnPcPr201", "3{DOWN}{DOWN}{DOWN}{DOWN}2{UP}{UP}{UP}{UP}1", '1',
     "11010", kPcPr201Hint},
    {"EscPColourMendsSizeZero", "5", '5', "11010", kEscPHint},
    // Refused keys change nothing on the panel: 0 in the size field of ESC/P, 2 in a flag field.
    {"RefusedKeysLeaveThePanel", "2{DOWN}2{DOWN}{DOWN}{DOWN}0", '2', "11010", kEscPHint},
    // Stored with f･5 and opened again: the reduced size that the record now holds.
    {"OpenedAgainAfterF5", "3{DOWN}{DOWN}{DOWN}{DOWN}2{UP}{UP}{UP}{UP}1{F5}p", '1', "11010",
     kPcPr201Hint},
};

class PrintDialogPanel : public ::testing::TestWithParam<PanelCase> {};

TEST_P(PrintDialogPanel, ShowsItsRowsAsTheKeysLeaveThem) {
  const PanelCase& c = GetParam();
  harness::Run run;
  const std::string script =
      main_scenario::NewFiveByFour() + "{S-F4}p" + c.keys + "{SNAP panel}{ESC}{SNAP after}";
  ASSERT_EQ(run.Start("zemo2", script, {"-"}), kScriptEnded);
  const std::vector<std::string> expected = ExpectedPanel(c.printer, c.selections, c.hint);
  const std::vector<std::string> shown = Panel(run, "panel");
  for (size_t k = 0; k < expected.size(); ++k) {
    EXPECT_EQ(shown[k], expected[k]) << "row " << 11 + k;
  }
  for (int row = 11; row <= 23; ++row) {
    EXPECT_EQ(run.SnapRow("after", row), "") << "the panel is cleared, row " << row;
  }
  EXPECT_NE(run.SnapRow("after", 25).find(Utf8(u8"P:印刷")), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Keys, PrintDialogPanel, ::testing::ValuesIn(kPanelCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zemo
