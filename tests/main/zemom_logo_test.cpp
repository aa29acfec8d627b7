// The title logo as the title screen draws it: arcs and turtle outlines in colour 14, then turtle
// paints in 15 and 13 up to 14. A gap in an outline would let a paint
// run out of its letter into the logo's viewport.
#include <gtest/gtest.h>

#include <vector>

#include "main/zemom.h"
#include "platform/graphics.h"
#include "tests/platform/graphics_fixture.h"

namespace pc98 {
namespace {

constexpr int kLeft = 215, kTop = 100, kRight = 425, kBottom = 155;

class LogoTest : public GraphicsTest {
 protected:
  // Marks every dot of the viewport that the background reaches from the viewport's edge without
  // crossing colour 14: the dots outside every letter.
  static std::vector<std::vector<bool>> Outside() {
    std::vector<std::vector<bool>> out(kScreenHeight, std::vector<bool>(kScreenWidth));
    std::vector<std::pair<int, int>> todo;
    auto visit = [&](int x, int y) {
      if (x < kLeft || x > kRight || y < kTop || y > kBottom) return;
      if (out[y][x] || Dots()[y][x] == 14) return;
      out[y][x] = true;
      todo.push_back({x, y});
    };
    for (int x = kLeft; x <= kRight; ++x) {
      visit(x, kTop);
      visit(x, kBottom);
    }
    for (int y = kTop; y <= kBottom; ++y) {
      visit(kLeft, y);
      visit(kRight, y);
    }
    while (!todo.empty()) {
      auto [x, y] = todo.back();
      todo.pop_back();
      visit(x - 1, y);
      visit(x + 1, y);
      visit(x, y - 1);
      visit(x, y + 1);
    }
    return out;
  }
};

TEST_F(LogoTest, PaintsStayInsideTheLetters) {
  zemo::DrawTitleLogoOutlines();
  auto outside = Outside();
  zemo::PaintTitleLogo();
  int painted[16] = {};
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      uint8_t d = Dots()[y][x];
      ++painted[d];
      bool inView = x >= kLeft && x <= kRight && y >= kTop && y <= kBottom;
      if (!inView) {
        ASSERT_EQ(d, 0) << "drawn outside the viewport at " << x << "," << y;
      } else if (outside[y][x]) {
        ASSERT_EQ(d, 0) << "paint leaked out of a letter to " << x << "," << y;
      } else if (d != 14 && d != 0) {  // 0 inside: the counter of a letter, left unpainted
        ASSERT_EQ(d, x - kLeft >= 175 ? 13 : 15) << "at " << x << "," << y;
      }
    }
  }
  EXPECT_EQ(painted[14], 1434);
  EXPECT_EQ(painted[15], 4715);
  EXPECT_EQ(painted[13], 1248);
}

}  // namespace
}  // namespace pc98
