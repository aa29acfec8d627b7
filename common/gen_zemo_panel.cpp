// GEN_ZEMO: the title bar and the panels.
#include "common/gen_zemo_panel.h"

#include "platform/graphics.h"
#include "platform/text.h"

namespace zemo {

// ---- Title bar and panels ----

namespace {

// Draws the title bar and the panels straight onto the text screen. The title code indexes this
// table directly, and the longest title ends at column 28, clear of the name at column 30.
const char* const kTitles[] = {
    "",
    "  ぜもらくⅡ＿新規入力",
    "  ぜもらくⅡ＿データ更新",
    "  ぜもらくⅡ＿等値線",
    "  ぜもらくⅡ＿色分図",
    "  ぜもらくⅡ＿立体図",
    "  ぜもらくⅡ＿ファイル読込み",
    "  ぜもらくⅡ＿ファイル保存",
    "  ぜもらくⅡ＿ＲＤＳ(^_^)",
};

}  // namespace

void DrawTitleBar(int titleCode, std::string_view name, int colour, int nameColour) {
  pc98::SetScrollWindow(1, pc98::RowCount());
  const char* title = titleCode >= 1 && titleCode <= 8 ? kTitles[titleCode] : "";
  pc98::Locate(1, 1);
  pc98::SetColour(colour);
  pc98::Print(std::string(80, ' '));
  pc98::Locate(1, 1);
  pc98::Print(title);
  pc98::Locate(1, 30);
  pc98::SetColour(nameColour + pc98::kReverse);
  pc98::Print(name);
}

void DrawPanel(int row, int column, int lineCount, int width, const std::vector<std::string>& lines,
               int colour, int shadowColour) {
  // The erased box starts 2 dots left of and 1 dot above the first text cell: row 5, column 10
  // gives (70, 63) for the cell at (72, 64).
  const int x = 8 * column - 10;
  const int y = 16 * row - 17;
  pc98::BoxFill(x, y, x + 8 * width, y + 16 * lineCount, 0);
  pc98::SetScrollWindow(1, pc98::RowCount());
  for (int i = 1; i <= lineCount; ++i) {
    pc98::Locate(row + i - 1, column);
    pc98::SetColour(colour);
    // The shadow blank below lands wherever this line ends, so each line must be exactly width
    // columns.
    pc98::Print(lines.at(i - 1));
    if (i >= 2) {
      pc98::SetColour(shadowColour);
      pc98::Print(" ");
    }
  }
  // One column to the right, this row ends under the side shadow at column + width.
  pc98::Locate(row + lineCount, column + 1);
  pc98::Print(std::string(width, ' '));
}

}  // namespace zemo
