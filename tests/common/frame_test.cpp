// The framed lines of the dialogs' panels: exact bytes and widths.
#include <gtest/gtest.h>

#include <string>

#include "common/gen_zemo_frame.h"
#include "platform/pc98chars.h"

namespace zemo {

namespace {

// Builds each panel edge and line and compares it with a byte string put together by hand, in one
// table-driven test. Widths count bytes, and a frame character takes two, so a line of width 12
// has 8 bytes between its verticals. Frames repeats a horizontal so that a row can state how many
// it expects.
std::string Frames(const char* frame, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += frame;
  return out;
}

TEST(PanelFrame, LinesAreFramedAndExactlyTheirWidth) {
  using pc98::kFrameBottomLeft, pc98::kFrameBottomRight, pc98::kFrameHorizontal;
  using pc98::kFrameTopLeft, pc98::kFrameTopRight, pc98::kFrameVertical;
  // The expected counts come from the width: in the first case 44 less two corners (4), two
  // horizontals (4) and the 22-byte title leaves 14, which is seven horizontals. In the third, 12
  // - 4 - 2 - 3 leaves 3, one horizontal and one blank.
  struct Case {
    const char* name;
    std::string line;
    std::string expected;
  } cases[] = {
      {"title after two horizontals, seven to the corner",
       zemo::PanelTopEdge(44, 2, " 色分図の作図条件設定 "),
       kFrameTopLeft + Frames(kFrameHorizontal, 2) + " 色分図の作図条件設定 " +
           Frames(kFrameHorizontal, 7) + kFrameTopRight},
      {"captions after one horizontal, two to the corner",
       zemo::PanelBottomEdge(30, 1, "[f･1]実行  [ESC]中止"),
       kFrameBottomLeft + Frames(kFrameHorizontal, 1) + "[f･1]実行  [ESC]中止" +
           Frames(kFrameHorizontal, 2) + kFrameBottomRight},
      {"an odd byte left over becomes a blank before the corner", zemo::PanelTopEdge(12, 1, "abc"),
       kFrameTopLeft + Frames(kFrameHorizontal, 1) + "abc" + Frames(kFrameHorizontal, 1) + " " +
           kFrameTopRight},
      {"a field line padded to the frame", zemo::PanelLine(12, " ab=[ ]"),
       kFrameVertical + std::string(" ab=[ ] ") + kFrameVertical},
      {"a field line cut at the frame", zemo::PanelLine(8, "abcdef"),
       kFrameVertical + std::string("abcd") + kFrameVertical},
      {"a double-byte character never split by the frame", zemo::PanelLine(8, "a基準"),
       kFrameVertical + std::string("a基 ") + kFrameVertical},
      {"the blank line of a hidden field", zemo::BlankPanelLine(10),
       kFrameVertical + std::string(6, ' ') + kFrameVertical},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.line, c.expected);
  }
}

}  // namespace

}  // namespace zemo
