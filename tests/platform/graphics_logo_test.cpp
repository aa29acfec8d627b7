// The title logo, drawn from its data the way the title screen draws it: arcs and turtle outlines
// in colour 14, then turtle paints in 15 and 13 up to 14. A gap in an outline would let a paint
// run out of its letter into the logo's viewport.
#include <gtest/gtest.h>

#include <vector>

#include "platform/graphics.h"
#include "tests/platform/graphics_fixture.h"

namespace pc98 {
namespace {

struct LogoArc {
  double x, y, r, start, end;  // angles in half turns
};

const LogoArc kLogoArcs[] = {
    {30, 15, 10, 1.5, 2},   {15, 30, 5, 0.5, 1},    {15, 40, 5, 1, 1.5},    {35, 50, 5, 1.5, 0.5},
    {10, 45, 10, 1, 1.5},   {10, 25, 10, 0.5, 1},   {25, 10, 5, 1.5, 2},    {50, 5, 5, 1.5, 0.5},
    {70, 25, 10, 1, 0.5},   {55, 45, 10, 0, 1},     {75, 50, 5, 1.5, 0.5},  {90, 50, 5, 1, 0},
    {125, 5, 5, 1.5, 0.5},  {125, 20, 5, 1.5, 0.5}, {110, 45, 10, 0.5, 2},  {120, 45, 10, 0, 0.5},
    {125, 50, 5, 1, 2},     {140, 5, 5, 1.5, 0.5},  {160, 25, 10, 1, 0.5},  {145, 45, 10, 0, 1},
    {165, 50, 5, 1.5, 0.5}, {205, 5, 5, 1.5, 0.5},  {205, 50, 5, 1.5, 0.5},
};

const char* const kLogoOutlines[] = {
    "C14S4R40D15BG10L15BG5D10BF5R20BD10L25BH10U20BE10R15Be5L30U10",
    "BR45R5D10L5U10",
    "BF25L25U10R25BM-15,+30R20BD10L30U10",
    "BM+40,+5U50R10D50BM+15,-5U20L10U10R10U5L10U10R25BD10L5D5R5BD10L5D25U25L10BU10R10U5L10BM+20,+"
    "35D5BM+5,-50R5D10L5U10",
    "BF25L25U10R25BM-15,+30R20BD10L30U10",
    "BM+70,-45L30D10R5D35L5D10R30BU10U35BL10L5D35R5U35",
};

const char* const kLogoPaints[] = {
    "P15,14 BR45P15,14 BR5P15,14",
    "BM-5,+15P15,14 BD30P15,14",
    "BM+40,-45P15,14 BR15P15,14 BF10P15,14 BG10P15,14",
    "BD25P15,14 BR20P15,14 BM+15,-45P15,14 BR5P15,14",
    "BM-5,+15P15,14 BD30P15,14",
    "BM+40,-45P13,14",
};

constexpr int kLeft = 215, kTop = 100, kRight = 425, kBottom = 155;

class LogoTest : public GraphicsTest {
 protected:
  static void DrawOutlines() {
    View(kLeft, kTop, kRight, kBottom);
    Window(0, 0, 210, 55);
    for (const LogoArc& a : kLogoArcs)
      Circle(a.x, a.y, a.r, 14, a.start * 3.14159, a.end * 3.14159);
    PSet(0, 0);
    for (const char* s : kLogoOutlines) ASSERT_TRUE(Draw(s)) << s;
  }

  static void DrawPaints() {
    PSet(2, 2);
    for (const char* s : kLogoPaints) ASSERT_TRUE(Draw(s)) << s;
    ResetWindow();
    ResetView();
  }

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
  DrawOutlines();
  auto outside = Outside();
  DrawPaints();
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
