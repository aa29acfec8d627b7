// GEN_ZEMO: the title bar and the text panels.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zemo {

// Text row 1: the title of a ScreenContent code (none for other codes) and the data name.
void DrawTitleBar(int titleCode, std::string_view name, int colour, int nameColour);

// A boxed panel of ready-made lines (frames included) with its shadow, at row and column, over
// graphics erased to palette entry 0; lines[0] is the panel's first line.
void DrawPanel(int row, int column, int lineCount, int width, const std::vector<std::string>& lines,
               int colour, int shadowColour);

}  // namespace zemo
