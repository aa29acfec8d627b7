// GEN_ZEMO: the framed lines the dialogs' panels are made of.
#include "common/gen_zemo_frame.h"

#include <string>
#include <string_view>

#include "common/gen2_text.h"
#include "platform/pc98chars.h"

namespace zemo {
namespace {

// Builds panel lines as byte strings in which each frame character counts two bytes of the width.
// Both edges share Edge and differ only in their corners, while inner lines go through PanelLine.
constexpr int kFrameBytes = 2;

std::string Horizontals(int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += pc98::kFrameHorizontal;
  return out;
}

std::string Edge(const char* leftCorner, const char* rightCorner, int width, int lead,
                 std::string_view text) {
  std::string out = leftCorner + Horizontals(lead) + std::string(text);
  // The left corner is already in out. Width 20, lead 1 and a 5-byte title give 2 + 2 + 5 = 9, so
  // rest is 9: four horizontals, one blank, then the corner. Nothing is cut, so longer text widens
  // the line.
  const int rest = width - kFrameBytes - static_cast<int>(out.size());
  out += Horizontals(rest / kFrameBytes);
  if (rest % kFrameBytes != 0) out += ' ';
  return out + rightCorner;
}

}  // namespace

std::string PanelTopEdge(int width, int lead, std::string_view title) {
  return Edge(pc98::kFrameTopLeft, pc98::kFrameTopRight, width, lead, title);
}

std::string PanelBottomEdge(int width, int lead, std::string_view captions) {
  return Edge(pc98::kFrameBottomLeft, pc98::kFrameBottomRight, width, lead, captions);
}

std::string PanelLine(int width, std::string_view text) {
  return pc98::kFrameVertical + FitText(text, width - 2 * kFrameBytes) + pc98::kFrameVertical;
}

std::string BlankPanelLine(int width) {
  return PanelLine(width, "");
}

}  // namespace zemo
