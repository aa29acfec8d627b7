// GEN_ZEMO: the lines of the framed panels the dialogs draw.
#pragma once

#include <string>
#include <string_view>

namespace zemo {

// The lines of a framed panel, each exactly width bytes (the frame characters take two each).
// An edge is its corner, lead horizontal characters, the text, and horizontal characters up to
// the other corner (a blank fills an odd byte left over).
std::string PanelTopEdge(int width, int lead, std::string_view title);
std::string PanelBottomEdge(int width, int lead, std::string_view captions);
// A vertical frame character at each end of text fitted between them.
std::string PanelLine(int width, std::string_view text);
// The line that stands for a hidden line of the panel.
std::string BlankPanelLine(int width);

}  // namespace zemo
