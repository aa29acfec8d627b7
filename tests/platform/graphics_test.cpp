/*
 * Checks the drawing statements by drawing on a cleared page and comparing the dots read back with
 * literal pictures, colour counts or single Point reads. The fixture clears both pages and leaves
 * page 0 active before each test, but a loop over a case table has to clear between its cases.
 * Viewport, window, last point, foreground and turtle settings persist from one statement to the
 * next, so the order is viewport, window, drawing, then usually a reset before reading. That reset
 * matters for Point, which counts from the viewport's corner, while Picture, Marks and CountColour
 * read the active page in screen dots.
 */
#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "tests/platform/graphics_fixture.h"

namespace pc98 {
namespace {

constexpr double kPi = std::numbers::pi;

// ---- Pages, palette, dots ----------------------------------------------------------------------

TEST_F(GraphicsTest, ClearingTouchesOnlyTheActivePage) {
  // The pages hold different colours at the same dot, so a clear that hit the wrong page shows up.
  // Point reads the active page, hence the switch back to page 1 before looking for the 9.
  SetActivePage(1);
  PSet(3, 4, 9);
  SetActivePage(0);
  PSet(3, 4, 5);
  ClearGraphics();
  EXPECT_EQ(Point(3, 4), 0);
  SetActivePage(1);
  EXPECT_EQ(Point(3, 4), 9);
  EXPECT_EQ(ActivePage(), 1);
}

TEST_F(GraphicsTest, CopyPageCopiesTheWholePicture) {
  PSet(0, 0, 1);
  PSet(639, 399, 2);
  CopyPage(0, 1);
  // The size is that of one page's array, so every dot of the two pages is compared, not just the
  // two corners set above.
  EXPECT_EQ(std::memcmp(machine().pages[0], machine().pages[1], sizeof machine().pages[0]), 0);
  SetDisplayedPage(1);
  EXPECT_EQ(DisplayedPage(), 1);
  EXPECT_EQ(ActivePage(), 0);
}

TEST_F(GraphicsTest, PaletteHoldsTwelveBitValues) {
  // Entry 3 is put back at the end so that this test leaves the palette as it found it.
  int saved = Palette(3);
  SetPalette(3, 0xA5F);
  EXPECT_EQ(Palette(3), 0xA5F);
  EXPECT_EQ(machine().palette[3], 0xA5F);
  // Only the low twelve bits are kept: 0x1FFF reads back as 0xFFF.
  SetPalette(3, 0x1FFF);
  EXPECT_EQ(Palette(3), 0xFFF);
  SetPalette(3, saved);
}

TEST_F(GraphicsTest, PointIsMinusOneOnlyOutsideTheScreen) {
  PSet(639, 399, 12);
  EXPECT_EQ(Point(639, 399), 12);
  EXPECT_EQ(Point(0, 0), 0);
  // Each pair lies one step past an edge of the 640 by 400 screen, whose last dot is (639, 399).
  for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {640, 0}, {0, 400}}) {
    EXPECT_EQ(Point(x, y), -1) << x << "," << y;
  }
  View(100, 100, 200, 200);  // outside the viewport but on the screen still reads
  // The position counts from the viewport's corner: 100 + 539 = 639 and 100 + 299 = 399, the dot
  // set above.
  EXPECT_EQ(Point(539, 299), 12);
}

TEST_F(GraphicsTest, StatementsWithoutAColourUseTheForeground) {
  PSet(1, 1);
  EXPECT_EQ(Point(1, 1), 7);
  // The new foreground applies to later statements only; the dot already drawn in 7 stays 7 in the
  // picture.
  SetForeground(4);
  Line(0, 2, 2, 2);
  EXPECT_EQ(Picture(0, 0, 3, 3), Rows({"...", ".7.", "444"}));
}

// ---- Lines and boxes ---------------------------------------------------------------------------

struct LineCase {
  const char* name;
  double x1, y1, x2, y2;
  // One bit a dot, starting with bit 15 at the line's first point. 0xC3F0 begins 1100 0011, which
  // gives "##....##" over eight dots; 0xE000 drawn from x = 7 leftwards sets dots 7, 6 and 5.
  uint16_t style;
  std::vector<std::string> expected;  // the 8 by 4 dots from (0, 0)
};

const LineCase kLineCases[] = {
    {"solid shallow slope", 0, 0, 7, 3, kSolid, {"##......", "..##....", "....##..", "......##"}},
    {"style runs from the first point",
     0,
     1,
     7,
     1,
     0xC3F0,
     {"........", "##....##", "........", "........"}},
    {"style runs from the first point backwards",
     7,
     1,
     0,
     1,
     0xC3F0,
     {"........", "##....##", "........", "........"}},
    {"style from the right end",
     7,
     2,
     0,
     2,
     0xE000,
     {"........", "........", ".....###", "........"}},
    {"dash AAAAh every other dot",
     0,
     0,
     7,
     0,
     0xAAAA,
     {"#.#.#.#.", "........", "........", "........"}},
    {"vertical with style", 2, 0, 2, 3, 0x9000, {"..#.....", "........", "........", "..#....."}},
    {"steep", 0, 0, 1, 3, kSolid, {"#.......", "#.......", ".#......", ".#......"}},
    {"single dot", 5, 2, 5, 2, kSolid, {"........", "........", ".....#..", "........"}},
    {"single dot, style bit 15 clear",
     5,
     2,
     5,
     2,
     0x7FFF,
     {"........", "........", "........", "........"}},
};

TEST_F(GraphicsTest, LinesCarryTheirStyle) {
  for (const LineCase& c : kLineCases) {
    SCOPED_TRACE(c.name);
    ClearGraphics();
    Line(c.x1, c.y1, c.x2, c.y2, 3, c.style);
    EXPECT_EQ(Marks(0, 0, 8, 4, 3), c.expected);
    // The last point is the end the statement named, even when the style leaves that dot undrawn.
    EXPECT_EQ(LastX(), c.x2);
    EXPECT_EQ(LastY(), c.y2);
  }
}

TEST_F(GraphicsTest, ZeroStyleBitsLeaveTheDotsAsTheyWere) {
  BoxFill(0, 0, 7, 0, 5);
  // The style's first four bits are set, so dots 0 to 3 turn to 2. The clear bits skip their dots
  // instead of writing index 0, and the 5s survive.
  Line(0, 0, 7, 0, 2, 0xF000);
  EXPECT_EQ(Picture(0, 0, 8, 1), Rows({"22225555"}));
}

TEST_F(GraphicsTest, StyleRestartsWithEveryStatement) {
  Line(0, 0, 2, 0, 1, 0xA000);
  // The style is 1010 and then zeros. The first line sets dots 0 and 2; this one begins again at
  // bit 15 on dot 2 and sets dots 2 and 4. Had the style run on from the first line, dot 4 would
  // stay empty.
  LineTo(5, 0, 1, 0xA000);  // starts on the last dot again
  EXPECT_EQ(Picture(0, 0, 6, 1), Rows({"1.1.1."}));
}

// The dots of a segment are those of its reverse, whatever the slope and the rounding ties.
TEST_F(GraphicsTest, LinesGiveTheSameDotsInEitherDirection) {
  // The segments cover shallow, steep, level, upright and diagonal slopes. (0, 0) to (4, 1) has an
  // exact tie, since at x = 2 the line is at y = 0.5, and both directions must settle it the same
  // way. No end lies beyond x = 40 or y = 30, so the 41 by 31 picture holds every segment whole.
  const int ends[][4] = {{0, 0, 4, 1},   {0, 0, 4, 3},   {3, 9, 0, 0},   {0, 5, 10, 0},
                         {1, 1, 22, 8},  {30, 2, 2, 13}, {7, 0, 0, 7},   {5, 5, 5, 30},
                         {0, 20, 37, 1}, {12, 0, 0, 30}, {2, 2, 32, 17}, {40, 3, 0, 9}};
  for (const auto& e : ends) {
    SCOPED_TRACE(testing::Message() << e[0] << "," << e[1] << " to " << e[2] << "," << e[3]);
    ClearGraphics();
    Line(e[0], e[1], e[2], e[3], 1);
    auto forward = Picture(0, 0, 41, 31);
    ClearGraphics();
    Line(e[2], e[3], e[0], e[1], 1);
    EXPECT_EQ(Picture(0, 0, 41, 31), forward);
    Line(e[0], e[1], e[2], e[3], 0);  // the hidden-line eraser: covers every dot
    EXPECT_EQ(CountColour(1), 0);
  }
}

TEST_F(GraphicsTest, BoxStyleRunsOnAroundTheSides) {
  // Top from x1 to x2, right from y1 to y2, bottom back to x1, left back up, each dot once:
  // the ten dots take the style's bits 1010101010 in that order.
  Box(0, 0, 3, 2, 6, 0xAAAA);
  EXPECT_EQ(Picture(0, 0, 4, 3), Rows({"6.6.", "...6", "6.6."}));
  ClearGraphics();
  // From the other corner the sides start there.
  Box(3, 2, 0, 0, 6, 0xC000);
  EXPECT_EQ(Picture(0, 0, 4, 3), Rows({"....", "....", "..66"}));
  EXPECT_EQ(LastX(), 0);
  EXPECT_EQ(LastY(), 0);
  ClearGraphics();
  Box(0, 0, 4, 3, 6);
  EXPECT_EQ(Picture(0, 0, 5, 4), Rows({"66666", "6...6", "6...6", "66666"}));
}

TEST_F(GraphicsTest, BoxFillIncludesBothCorners) {
  // The corners may come in either order; the filled area is x 1 to 3 by y 0 to 2, nine dots.
  BoxFill(3, 2, 1, 0, 9);
  EXPECT_EQ(Picture(0, 0, 5, 4), Rows({".999.", ".999.", ".999.", "....."}));
}

// ---- Window, viewport, clipping, rounding ------------------------------------------------------

struct ClipCase {
  const char* name;
  double x1, y1, x2, y2;
  // The region leaves a margin of two dots on each side of the 4 by 4 viewport, so a line cut too
  // late shows. Example: -5 to 2 at y = 1 is screen x 5 to 12 at y = 11, of which 10 to 12 remain,
  // columns 2 to 4 of row 3.
  std::vector<std::string> expected;  // screen dots (8, 8) to (15, 15), viewport (10, 10)-(13, 13)
};

// Positions count from the viewport's corner: (0, 0) is screen dot (10, 10).
const ClipCase kClipCases[] = {
    {"cut at the left edge",
     -5,
     1,
     2,
     1,
     {"........", "........", "........", "..###...", "........", "........", "........",
      "........"}},
    {"cut at the right edge",
     2,
     2,
     9,
     2,
     {"........", "........", "........", "........", "....##..", "........", "........",
      "........"}},
    {"cut at the top edge",
     1,
     -4,
     1,
     1,
     {"........", "........", "...#....", "...#....", "........", "........", "........",
      "........"}},
    {"cut at the bottom edge",
     2,
     2,
     2,
     8,
     {"........", "........", "........", "........", "....#...", "....#...", "........",
      "........"}},
    {"cut at both ends",
     -3,
     -3,
     9,
     9,
     {"........", "........", "..#.....", "...#....", "....#...", ".....#..", "........",
      "........"}},
    {"wholly outside",
     -6,
     -1,
     -1,
     -1,
     {"........", "........", "........", "........", "........", "........", "........",
      "........"}},
};

TEST_F(GraphicsTest, LinesAreCutAtEachViewportEdge) {
  for (const ClipCase& c : kClipCases) {
    SCOPED_TRACE(c.name);
    ClearGraphics();
    View(10, 10, 13, 13);
    Line(c.x1, c.y1, c.x2, c.y2, 4);
    EXPECT_EQ(Marks(8, 8, 8, 8, 4), c.expected);
  }
}

// A clipped line keeps the dots the whole line has inside the viewport.
TEST_F(GraphicsTest, ClippedLineKeepsTheDotsOfTheWholeLine) {
  // Drawn first without clipping, as the reference. The line enters the later viewport through its
  // bottom edge, about 66 dots along, and leaves through the right edge, so both the rounding and
  // the style must be counted from the real start and not from the cut.
  Line(3, 50, 300, 7, 1, 0xF39C);
  ResetView();
  View(40, 10, 200, 40);
  ResetWindow();
  auto whole = Picture(0, 0, 320, 60);
  ClearGraphics();
  Window(0, 0, 160, 30);  // one to one on the viewport: the same screen dots
  // Taking off the viewport's corner (40, 10) puts the ends back on the same screen dots as the
  // first line.
  Line(3 - 40, 50 - 10, 300 - 40, 7 - 10, 1, 0xF39C);
  auto clipped = Picture(0, 0, 320, 60);
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 320; ++x) {
      bool inside = x >= 40 && x <= 200 && y >= 10 && y <= 40;
      ASSERT_EQ(clipped[y][x], inside ? whole[y][x] : '.') << x << "," << y;
    }
  }
}

TEST_F(GraphicsTest, ViewportBoundsBoxesFillsAndDots) {
  View(10, 10, 13, 13);
  // Only (0, 0) to (1, 1) of this fill lies inside, four dots. Of the box after it, the two sides
  // that start at (2, 2) show three dots before the viewport cuts them.
  BoxFill(-2, -2, 1, 1, 5);
  Box(2, 2, 6, 6, 6);
  PSet(-1, 0, 7);
  PSet(3, 0, 7);
  EXPECT_EQ(Picture(8, 8, 7, 7),
            Rows({".......", ".......", "..55.7.", "..55...", "....66.", "....6..", "......."}));
  ClearGraphics();
  // No outline is drawn here: the viewport's own edge holds the paint, which fills its 4 by 4 = 16
  // dots.
  Paint(1, 1, 3);
  EXPECT_EQ(CountColour(3), 16);
}

struct RoundCase {
  double position;
  int dot;
};

TEST_F(GraphicsTest, PositionsRoundHalvesToEven) {
  // The title logo's window: (0, 0)-(210, 55) on the viewport (215, 100)-(425, 155).
  const RoundCase cases[] = {{0, 215},    {0.5, 216},  {1.5, 216}, {2.5, 218},  {2.4999, 217},
                             {-0.5, 214}, {-1.5, 214}, {3.5, 218}, {0.25, 215}, {209.5, 424}};
  // The window is one to one, so a position lands at 215 plus itself, and it is that sum which is
  // rounded. 0.5 gives 215.5, whose even neighbour is 216; rounding the position first would give
  // 0 and so 215. Likewise 1.5 gives 216.5 and also lands on 216.
  for (const RoundCase& c : cases) {
    SCOPED_TRACE(c.position);
    ClearGraphics();
    View(215, 100, 425, 155);
    Window(0, 0, 210, 55);
    PSet(c.position, 10, 1);
    ResetWindow();
    ResetView();
    // The two negative halves round to 214, one dot left of the viewport, so nothing may be drawn
    // for them. Both resets come first so that Point takes screen dots.
    EXPECT_EQ(Point(c.dot, 110), c.dot >= 215 && c.dot <= 425 ? 1 : 0);
    EXPECT_EQ(CountColour(1), c.dot >= 215 && c.dot <= 425 ? 1 : 0);
  }
}

TEST_F(GraphicsTest, HalvesRoundToEvenOnTheScreenToo) {
  // With no offset to add, the even neighbour is that of the position itself. The last value is
  // just past a half, no longer a tie, and goes up to 5.
  const RoundCase cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {4.5000001, 5}};
  for (const RoundCase& c : cases) {
    SCOPED_TRACE(c.position);
    ClearGraphics();
    PSet(c.position, 1, 1);
    EXPECT_EQ(Point(c.dot, 1), 1);
    EXPECT_EQ(CountColour(1), 1);
  }
}

TEST_F(GraphicsTest, WindowMapsOntoTheViewport) {
  View(100, 50, 300, 150);
  Window(0, 0, 20, 10);  // ten dots per unit
  PSet(1, 1, 3);
  PSet(20, 10, 3);
  Line(0, 5, 2, 5, 4);
  ResetView();
  ResetWindow();
  EXPECT_EQ(Point(110, 60), 3);
  EXPECT_EQ(Point(300, 150), 3);
  EXPECT_EQ(Point(100, 100), 4);
  EXPECT_EQ(Point(120, 100), 4);
  // Two units are 20 dots, from 100 to 120, and both ends are drawn, which makes 21.
  EXPECT_EQ(CountColour(4), 21);
  // y grows downward whichever way round the corners are given
  Window(20, 10, 0, 0);
  EXPECT_EQ(Point(1, 0), 0);
  EXPECT_EQ(Point(0, 0), 0);
}

TEST_F(GraphicsTest, FarAndInvalidPositionsAreClippedSafely) {
  Line(-1e12, 5, 1e12, 5, 1);  // cut to the screen row, not wrapped or dropped
  EXPECT_EQ(CountColour(1), kScreenWidth);
  ClearGraphics();
  Line(std::nan(""), 5, 10, 5, 1);  // not a number: nothing
  PSet(std::nan(""), 0, 1);
  BoxFill(0, 0, std::nan(""), 9, 1);
  Circle(std::nan(""), 0, 5, 1);
  Paint(std::nan(""), 0, 1, 15);
  Box(-1e9, -1e9, 1e9, 1e9, 1);  // every side off the screen
  Circle(320, 200, 1e9, 1);
  // Everything since the clear was drawn in colour 1, so one count answers for all of those calls.
  EXPECT_EQ(CountColour(1), 0);
  CircleFill(320, 200, 1e9, 2);  // held to a radius that still covers the screen
  EXPECT_EQ(CountColour(2), kScreenWidth * kScreenHeight);
  ClearGraphics();
  Circle(0, 0, 0, 3);                    // a radius of none is the centre
  // The radius still holds across: 5 - 3 = 2 to 5 + 3 = 8, seven dots on row 5.
  Circle(5, 5, 3, 3, 0, 2 * kPi, 1e-9);  // no height: a line across
  EXPECT_EQ(Picture(0, 0, 9, 6),
            Rows({"3........", ".........", ".........", ".........", ".........", "..3333333"}));
}

TEST_F(GraphicsTest, WindowWithoutWidthIsIgnored) {
  Window(0, 0, 10, 10);
  // Both x values are the same, which would leave no width to scale by. The earlier window must
  // stay in force, so that (10, 10) still maps to the far corner (639, 399).
  Window(5, 0, 5, 10);
  PSet(10, 10, 1);
  ResetWindow();
  EXPECT_EQ(Point(639, 399), 1);
}

// A plot larger than the screen keeps its scale and place: positions land where the whole
// viewport puts them, and only the dots on the screen are drawn.
TEST_F(GraphicsTest, ViewportOffTheScreenKeepsItsMapping) {
  // Example: a viewport from -100 with a one-to-one window puts x = 100 on screen column 0 and x =
  // 99 on column -1, which is off. Cutting the viewport to the screen before mapping would shift
  // or stretch these positions.
  struct Case {
    const char* name;
    int vx1, vy1, vx2, vy2;
    bool window;  // a window one to one on the viewport
    double x, y;
    int screenX, screenY;  // -1: the dot lies off the screen
  } cases[] = {
      {"left part off, window", -100, 0, 539, 100, true, 100, 50, 0, 50},
      {"left part off, dot off", -100, 0, 539, 100, true, 99, 50, -1, -1},
      {"right and bottom off, window", 600, 390, 700, 450, true, 39, 9, 639, 399},
      {"right and bottom off, dot off", 600, 390, 700, 450, true, 40, 9, -1, -1},
      {"top left off, no window", -10, -20, 20, 20, false, 10, 20, 0, 0},
      {"wholly off", 700, 0, 800, 100, true, 0, 0, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearGraphics();
    View(c.vx1, c.vy1, c.vx2, c.vy2);
    if (c.window) Window(0, 0, c.vx2 - c.vx1, c.vy2 - c.vy1);
    PSet(c.x, c.y, 1);
    ResetWindow();
    ResetView();
    EXPECT_EQ(CountColour(1), c.screenX < 0 ? 0 : 1);
    if (c.screenX >= 0) {
      EXPECT_EQ(Point(c.screenX, c.screenY), 1);
    }
  }
  // Nothing reaches the screen through a viewport wholly off it.
  View(700, 0, 800, 100);
  BoxFill(-1000, -1000, 1000, 1000, 3);
  Paint(0, 0, 4, 15);
  CircleFill(0, 0, 5000, 5);
  // Counted from the viewport's corner this is 700 - 700 = 0, a real screen dot. It must still be
  // dropped because it lies outside the viewport, so a test against the screen alone is not
  // enough.
  PSetDot(-700, 0, 6);
  ResetView();
  EXPECT_EQ(CountColour(0), kScreenWidth * kScreenHeight);
}

// ---- Paint -------------------------------------------------------------------------------------

TEST_F(GraphicsTest, PaintStopsAtTheBorderAndPaintsEveryOtherColour) {
  Box(0, 0, 6, 4, 15);
  PSet(2, 2, 3);  // other colours inside are painted over
  PSet(4, 2, 5);  // the paint colour itself does not stop the fill
  // The wall takes the full height of the inside, rows 1 to 3, and so cuts it in two. The seed is
  // in the left part; the right part stays as it was, with the 5 at (4, 2) coming from the PSet
  // above.
  Line(3, 1, 3, 3, 15);
  PSet(8, 2, 3);  // outside stays
  Paint(1, 1, 5, 15);
  EXPECT_EQ(Picture(0, 0, 9, 5),
            Rows({"FFFFFFF..", "F55F..F..", "F55F5.F.3", "F55F..F..", "FFFFFFF.."}));
}

TEST_F(GraphicsTest, PaintIsFourConnected) {
  // Neighbouring dots of this diagonal touch only at their corners. A fill that also stepped
  // diagonally would slip between them into the lower right.
  Line(0, 6, 6, 0, 15);  // a diagonal border holds a 4-connected fill
  Paint(0, 0, 2, 15);
  EXPECT_EQ(Picture(0, 0, 8, 8), Rows({"222222F.", "22222F..", "2222F...", "222F....", "22F.....",
                                       "2F......", "F.......", "........"}));
}

TEST_F(GraphicsTest, PaintSeededOnTheBorderPaintsNothing) {
  Box(0, 0, 6, 4, 15);
  Paint(0, 0, 5, 15);
  Paint(3, 2, 15);  // painting in the border colour itself, seeded inside, fills
  EXPECT_EQ(CountColour(5), 0);
  // The outline of the 7 by 5 box has 20 dots and the inside 15, so 35 shows that the second paint
  // filled it.
  EXPECT_EQ(CountColour(15), 35);
  Paint(10, 10, 4, 0);  // the empty screen is all border: nothing
  EXPECT_EQ(CountColour(4), 0);
}

TEST_F(GraphicsTest, PaintFillsTheWholeScreen) {
  Paint(320, 200, 5, 15);
  EXPECT_EQ(CountColour(5), kScreenWidth * kScreenHeight);
}

// A serpentine through the whole screen: a walk of 640 turns, no recursion to run out of.
TEST_F(GraphicsTest, PaintFollowsASerpentineOverTheScreen) {
  // Walls stand on the odd columns, each with a one-dot gap, by turns at the bottom (x = 1, 5,
  // ...) and at the top (x = 3, 7, ...). The paint therefore has to run the full height of each
  // even column to reach the next one.
  for (int x = 1; x < kScreenWidth; x += 2) {
    if (x % 4 == 1) {
      Line(x, 0, x, 398, 15);
    } else {
      Line(x, 1, x, 399, 15);
    }
  }
  Paint(0, 399, 6, 15);
  // The 320 even columns of 400 dots, plus one gap in each of the 320 walls: 128000 + 320.
  EXPECT_EQ(CountColour(6), kScreenWidth / 2 * kScreenHeight + kScreenWidth / 2);
  EXPECT_EQ(CountColour(0), 0);
}

std::string Tile(std::initializer_list<int> bytes) {
  std::string t;
  // Bytes are appended one at a time because tiles contain zeros, at which a string built from a
  // plain literal would end.
  for (int b : bytes) t.push_back(static_cast<char>(b));
  return t;
}

struct TileCase {
  const char* name;
  // Sixteen bytes: four rows, each with one byte for planes 0 to 3 in turn, bit 7 being the
  // leftmost dot. The row 0xAA, 0x55, 0, 0 sets plane 0 in dot 0 and plane 1 in dot 1, giving
  // indexes 1, 2, 1, 2 and so on.
  std::string tile;
  std::vector<std::string> dots;  // the tile's 8 by 4 indexes
};

const TileCase kTileCases[] = {
    {"planes 0 and 1 checkered",
     Tile({0xAA, 0x55, 0, 0, 0x55, 0xAA, 0, 0, 0xAA, 0x55, 0, 0, 0x55, 0xAA, 0, 0}),
     {"12121212", "21212121", "12121212", "21212121"}},
    {"one plane a dot",
     Tile({0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01, 0xFF, 0, 0, 0, 0x01, 0x01, 0x01, 0x01}),
     {"12480000", "00001248", "11111111", "0000000F"}},
    {"graded tile 17",
     Tile({0x77, 0x77, 0x88, 0, 0xFF, 0xFF, 0, 0, 0xDD, 0xDD, 0x22, 0, 0xFF, 0xFF, 0, 0}),
     {"43334333", "33333333", "33433343", "33333333"}},
};

TEST_F(GraphicsTest, TileFillFollowsThePlanesAlignedToTheScreen) {
  for (const TileCase& c : kTileCases) {
    SCOPED_TRACE(c.name);
    ClearGraphics();
    Box(3, 2, 21, 12, 14);  // the inside starts at (4, 3), mid-tile
    Paint(10, 7, c.tile, 14);
    for (int y = 3; y <= 11; ++y) {
      for (int x = 4; x <= 20; ++x) {
        // The expected dot depends on the screen position alone, not on the box or the seed: the
        // first inside dot (4, 3) takes row 3, column 4 of the tile.
        char want = c.dots[y % 4][x % 8];
        // Picture shows index 0 as ".", while the tables write it as "0".
        ASSERT_EQ(Picture(x, y, 1, 1)[0][0], want == '0' ? '.' : want) << x << "," << y;
      }
    }
    EXPECT_EQ(Point(3, 3), 14);
    EXPECT_EQ(Point(2, 3), 0);
  }
}

TEST_F(GraphicsTest, TileFillSpreadsThroughDotsItPaintsInTheBorderColour) {
  // Index 1 dots of the tile equal the border colour: the fill still covers the region.
  std::string tile = kTileCases[0].tile;
  Box(0, 0, 9, 5, 1);
  Paint(4, 2, tile, 1);
  EXPECT_EQ(CountColour(2), 16);
  // The outline of the 10 by 6 box has 28 dots. The tile splits the 32 inside evenly, 16 in colour
  // 2 and 16 in colour 1. A fill that took its own fresh 1s for border would stop early and miss
  // these counts.
  EXPECT_EQ(CountColour(1), 28 + 16);
}

TEST_F(GraphicsTest, TileOfAnotherSizePaintsNothing) {
  Box(0, 0, 6, 4, 15);
  // One byte short of a tile. All its bits are set, so any dot painted from it would be colour 15
  // and push the count above the outline's 20.
  Paint(3, 2, std::string(15, '\xFF'), 15);
  EXPECT_EQ(CountColour(15), 20);
}

// ---- Circles -----------------------------------------------------------------------------------

const std::vector<std::string> kCircle5 = {
    "...#####...", "..#.....#..", ".#.......#.", "#.........#", "#.........#", "#.........#",
    "#.........#", "#.........#", ".#.......#.", "..#.....#..", "...#####..."};

struct ArcCase {
  const char* name;
  // Radians, with 0 to the right and a half pi straight up. A start greater than the end passes
  // through 0, and a minus sign keeps the angle but adds a line from the centre to that end of the
  // arc.
  double start, end;
  std::vector<std::string> expected;  // 11 by 11 around the centre (5, 5)
};

const ArcCase kArcCases[] = {
    {"whole circle", 0, 2 * kPi, kCircle5},
    {"right half, wrapping through 0",
     1.5 * kPi,
     0.5 * kPi,
     {".....###...", "........#..", ".........#.", "..........#", "..........#", "..........#",
      "..........#", "..........#", ".........#.", "........#..", ".....###..."}},
    {"upper half",
     0,
     kPi,
     {"...#####...", "..#.....#..", ".#.......#.", "#.........#", "#.........#", "#.........#",
      "...........", "...........", "...........", "...........", "..........."}},
    {"ends at the logo's rounded half turns",
     1.5 * 3.14159,
     2 * 3.14159,
     {"...........", "...........", "...........", "...........", "...........", "..........#",
      "..........#", "..........#", ".........#.", "........#..", ".....###..."}},
    {"negative ends draw the radii",
     -kPi,
     -1.5 * kPi,
     {"...........", "...........", "...........", "...........", "...........", "######.....",
      "#....#.....", "#....#.....", ".#...#.....", "..#..#.....", "...###....."}},
    {"negative end only",
     0,
     -0.5 * kPi,
     {".....###...", ".....#..#..", ".....#...#.", ".....#....#", ".....#....#", ".....#....#",
      "...........", "...........", "...........", "...........", "..........."}},
    {"start equals end: one dot",
     0.5 * kPi,
     0.5 * kPi,
     {".....#.....", "...........", "...........", "...........", "...........", "...........",
      "...........", "...........", "...........", "...........", "..........."}},
};

TEST_F(GraphicsTest, ArcsRunCounterClockwiseAndWrapThroughZero) {
  for (const ArcCase& c : kArcCases) {
    SCOPED_TRACE(c.name);
    ClearGraphics();
    Circle(5, 5, 5, 2, c.start, c.end);
    EXPECT_EQ(Marks(0, 0, 11, 11, 2), c.expected);
    // An arc leaves the last point at its centre, not at the end of the arc.
    EXPECT_EQ(LastX(), 5);
    EXPECT_EQ(LastY(), 5);
  }
}

TEST_F(GraphicsTest, CircleWithoutAnglesIsWhole) {
  Circle(5, 5, 5, 2);
  EXPECT_EQ(Marks(0, 0, 11, 11, 2), kCircle5);
}

TEST_F(GraphicsTest, AspectSquashesTheCircle) {
  Circle(5, 2, 5, 2, 0, 2 * kPi, 0.4);  // 5 across, 2 down
  EXPECT_EQ(Marks(0, 0, 11, 5, 2),
            Rows({"..#######..", "##.......##", "#.........#", "##.......##", "..#######.."}));
  ClearGraphics();
  // The height keeps the radius of 5 and the width becomes 5 / 2.5 = 2 either side of the centre.
  Circle(2, 5, 5, 2, 0, 2 * kPi, 2.5);  // above 1 the radius is the height
  EXPECT_EQ(Marks(0, 0, 5, 11, 2), Rows({".###.", ".#.#.", "#...#", "#...#", "#...#", "#...#",
                                         "#...#", "#...#", "#...#", ".#.#.", ".###."}));
}

TEST_F(GraphicsTest, FilledDiscIsTheDotsWithinRSquaredPlusR) {
  CircleFill(2, 2, 2, 3);
  // For radius 2 the limit is 2 * 2 + 2 = 6: the dot (2, 1) off the centre has 5 and is in, the
  // corner (2, 2) has 8 and is out.
  EXPECT_EQ(Picture(0, 0, 5, 5), Rows({".333.", "33333", "33333", "33333", ".333."}));
  for (int r : {1, 3, 7, 20}) {
    SCOPED_TRACE(r);
    ClearGraphics();
    CircleFill(100, 100, r, 3);
    int want = 0;
    // The loops go one dot past the radius so that the ring just outside is checked to be empty;
    // the count after them catches strays farther away.
    for (int dy = -r - 1; dy <= r + 1; ++dy) {
      for (int dx = -r - 1; dx <= r + 1; ++dx) {
        bool in = dx * dx + dy * dy <= r * r + r;
        want += in;
        ASSERT_EQ(Point(100 + dx, 100 + dy), in ? 3 : 0) << dx << "," << dy;
      }
    }
    EXPECT_EQ(CountColour(3), want);
    // The outline is the edge of the disc: painting inside it gives the disc.
    ClearGraphics();
    Circle(100, 100, r, 3);
    // No border colour is given, and the outline in the paint's own colour stops it.
    Paint(100, 100, 3);
    EXPECT_EQ(CountColour(3), want);
  }
}

TEST_F(GraphicsTest, LargeCirclesCloseSoPaintStaysInside) {
  for (int r : {10, 37, 150, 199}) {
    SCOPED_TRACE(r);
    ClearGraphics();
    Circle(320, 200, r, 14);
    Paint(320, 200, 15, 14);
    // A single gap in the outline would let the paint out to the corner of the screen. The bounds
    // that follow are a loose bracket around pi * r * r, the lower one allowing for the dots taken
    // by the outline; for r = 10 they are 260 and 400.
    EXPECT_EQ(Point(0, 0), 0);
    EXPECT_GT(CountColour(15), 3 * r * r - 4 * r);
    EXPECT_LT(CountColour(15), 4 * r * r);
  }
}

// ---- Turtle ------------------------------------------------------------------------------------

struct TurtleCase {
  const char* name;
  const char* commands;
  std::vector<std::string> expected;  // 8 by 6 dots from (0, 0)
  // The last point may lie outside the picture, even off the screen. In the diagonals case E1 goes
  // from (0, 5) to (1, 4), G1 comes back and H1 ends at (-1, 4).
  double lastX, lastY;
};

const TurtleCase kTurtleCases[] = {
    {"moves draw",
     "R3D2",
     {"####....", "...#....", "...#....", "........", "........", "........"},
     3,
     2},
    {"B moves without drawing",
     "BR2D2",
     {"..#.....", "..#.....", "..#.....", "........", "........", "........"},
     2,
     2},
    {"N comes back",
     "NR3D2",
     {"####....", "#.......", "#.......", "........", "........", "........"},
     0,
     2},
    {"diagonals",
     "F2E2BM0,5E1G1H1",
     {"#...#...", ".#.#....", "..#.....", "........", ".#......", "#......."},
     -1,
     4},
    {"absolute M",
     "M5,1M5,3",
     {"###.....", "...###..", ".....#..", ".....#..", "........", "........"},
     5,
     3},
    {"relative M",
     "BM+2,+1M+3,-1M-1,+3",
     {"....##..", "..##.#..", "....#...", "....#...", "........", "........"},
     4,
     3},
    {"S scales a unit by n/4",
     "S8R2S2D4",
     {"#####...", "....#...", "....#...", "........", "........", "........"},
     4,
     2},
    {"lower case and blanks",
     "r 3 d 2 bl1 u 1",
     {"####....", "..##....", "..##....", "........", "........", "........"},
     2,
     1},
    {"count of two digits across a blank",
     "R1 0",
     {"########", "........", "........", "........", "........", "........"},
     10,
     0},
    {"no count is one",
     "RDRD",
     {"##......", ".##.....", "..#.....", "........", "........", "........"},
     2,
     2},
    {"C sets the colour",
     "R2C5D2",
     {"##5.....", "..5.....", "..5.....", "........", "........", "........"},
     2,
     2},
};

TEST_F(GraphicsTest, TurtleStringsDraw) {
  for (const TurtleCase& c : kTurtleCases) {
    SCOPED_TRACE(c.name);
    // Each case needs a fresh start, since the C and S commands of one string would otherwise
    // carry over into the next.
    SelectGraphicsMode();
    ClearGraphics();
    SetForeground(1);
    EXPECT_TRUE(Draw(c.commands));
    auto picture = Picture(0, 0, 8, 6);
    for (auto& row : picture) {
      // Foreground dots become "#", while a colour set by C keeps its digit and so stands out in
      // the expected rows.
      for (char& ch : row) ch = ch == '1' ? '#' : ch;
    }
    EXPECT_EQ(picture, c.expected);
    EXPECT_EQ(LastX(), c.lastX);
    EXPECT_EQ(LastY(), c.lastY);
  }
}

TEST_F(GraphicsTest, TurtleStartsAtTheLastPointAndKeepsColourAndScale) {
  PSet(4, 4, 9);
  // S8 makes a unit 8 / 4 = 2 dots, so R1 covers (4, 4) to (6, 4), painting over the 9 at its
  // start.
  EXPECT_TRUE(Draw("C3S8R1"));
  EXPECT_TRUE(Draw("D1"));  // colour 3 and two dots a unit carry over
  EXPECT_EQ(Picture(4, 4, 3, 3), Rows({"333", "..3", "..3"}));
  SelectGraphicsMode();
  PSet(0, 0, 0);
  EXPECT_TRUE(Draw("BD1R1"));  // back to the foreground and one dot a unit
  EXPECT_EQ(Point(1, 1), 7);
}

TEST_F(GraphicsTest, TurtlePaints) {
  Box(0, 0, 6, 4, 14);
  PSet(2, 2, 0);
  // From (2, 2) the first move reaches (3, 2) inside the box, and the paint fills its 15 dots. The
  // second reaches (11, 2) outside and fills all the screen but the box's 7 by 5 = 35 dots.
  EXPECT_TRUE(Draw("BR1P15,14 BR8P13,14"));
  EXPECT_EQ(CountColour(15), 15);
  EXPECT_EQ(CountColour(13), kScreenWidth * kScreenHeight - 35);
  EXPECT_EQ(LastX(), 11);
  EXPECT_EQ(LastY(), 2);
}

TEST_F(GraphicsTest, TurtleStopsAtWhatItDoesNotKnow) {
  // Each string opens with a good R2 and then breaks: an unknown letter, an M lacking its second
  // number, an S or C without a number, a P without a border.
  const char* bad[] = {"R2Q3R2", "R2M3", "R2M+3,R2", "R2S", "R2C", "R2P5"};
  for (const char* s : bad) {
    SCOPED_TRACE(s);
    SelectGraphicsMode();
    ClearGraphics();
    EXPECT_FALSE(Draw(s));
    // What was drawn before the error stays, (0, 0) to (2, 0). Had the R2 after the unknown
    // command run as well, there would be five dots.
    EXPECT_EQ(CountColour(7), 3);  // only the first R2
  }
}

TEST_F(GraphicsTest, TurtleUsesTheWindow) {
  View(100, 100, 200, 200);
  Window(0, 0, 50, 50);  // two dots a unit
  PSet(0, 0, 0);
  Draw("R2D1");
  ResetWindow();
  ResetView();
  EXPECT_EQ(Picture(100, 100, 6, 3), Rows({"77777.", "....7.", "....7."}));
}

// ---- Paste and planes --------------------------------------------------------------------------

// The glyph "1" of the 8x8 font, drawn in palette entry 11: planes b, b, 0, b.
std::vector<int16_t> GlyphOne() {
  const int rows[] = {0x08, 0x18, 0x28, 0x08, 0x08, 0x08, 0x3E, 0x00};
  std::vector<int16_t> image = {8, 8};
  for (int b : rows) {
    // A row of eight dots takes one byte a plane, packed two to a word with the lower plane in the
    // low byte. Row 0x08 becomes 0x0808 for planes 0 and 1, then 0x0800 for planes 2 and 3.
    image.push_back(static_cast<int16_t>(b | b << 8));
    image.push_back(static_cast<int16_t>(b << 8));
  }
  image.push_back(0);
  return image;
}

TEST_F(GraphicsTest, PasteWithOrSetsThePlaneBits) {
  BoxFill(0, 0, 9, 1, 4);
  // Index 4 combined with 11 gives 15, shown as F. Where the glyph has no dot the 4 stays, unlike
  // in the PSET mode below, which writes the glyph's empty dots as 0.
  Paste(1, 0, GlyphOne(), PasteMode::kOr);
  EXPECT_EQ(Picture(0, 0, 10, 8), Rows({"44444F4444", "4444FF4444", "...B.B....", ".....B....",
                                        ".....B....", ".....B....", "...BBBBB..", ".........."}));
}

TEST_F(GraphicsTest, PasteWithPsetReplacesItsDotsOnly) {
  BoxFill(0, 0, 9, 8, 4);
  Paste(1, 0, GlyphOne(), PasteMode::kPset);
  EXPECT_EQ(Picture(0, 0, 10, 9),
            Rows({"4....B...4", "4...BB...4", "4..B.B...4", "4....B...4", "4....B...4",
                  "4....B...4", "4..BBBBB.4", "4........4", "4444444444"}));
  // A 3 by 3 dot image in entry 13 (planes 0, 2 and 3) replaces 3 by 3 dots.
  const int16_t dot[] = {
      3,      3,      0x00A0, static_cast<int16_t>(0xA0A0), 0x00E0, static_cast<int16_t>(0xE0E0),
      0x0040, 0x4040, 0};
  // Each plane row still fills a whole byte, of which the top three bits count: 0xA0 is 101, 0xE0
  // is 111, 0x40 is 010. The gaps in the image are written as 0 too, so the glyph's dot at (7, 6)
  // disappears.
  Paste(6, 6, dot, PasteMode::kPset);
  EXPECT_EQ(Picture(5, 5, 5, 5), Rows({"B...4", "BD.D4", ".DDD4", "4.D.4", "....."}));
}

TEST_F(GraphicsTest, PasteIsClippedToTheViewport) {
  View(3, 2, 6, 5);
  Window(0, 0, 3, 3);
  Paste(-2, -2, GlyphOne(), PasteMode::kOr);  // the glyph's (2, 2) lands on the corner
  ResetWindow();
  ResetView();
  EXPECT_EQ(Picture(0, 0, 8, 7), Rows({"........", "........", "...B.B..", ".....B..", ".....B..",
                                       ".....B..", "........"}));
  // An image that holds fewer rows than it says pastes the ones it has.
  const int16_t shortImage[] = {8, 8, static_cast<int16_t>(0xFFFF), static_cast<int16_t>(0xFFFF)};
  // Two words hold just one row of four planes, all bits set, so a single row of eight dots in
  // colour 15 is expected although the header says eight rows.
  Paste(20, 20, shortImage, PasteMode::kPset);
  EXPECT_EQ(CountColour(15), 8);
}

TEST_F(GraphicsTest, PlanesReadAsTheHardwareLaysThemOut) {
  // With dot x in colour x, each plane shows one bit of the count, leftmost dot in bit 7: plane 0
  // reads 01010101 = 0x55, plane 1 reads 00110011 = 0x33, and plane 3 is clear for dots 0 to 7 and
  // set for 8 to 15.
  for (int x = 0; x < 16; ++x) PSet(x, 0, x);
  PSet(639, 399, 9);
  struct {
    uint16_t segment;
    int offset;
    uint8_t byte;
  } const cases[] = {
      {kPlane0, 0, 0x55},     {kPlane1, 0, 0x33},     {kPlane2, 0, 0x0F},     {kPlane3, 0, 0x00},
      {kPlane0, 1, 0x55},     {kPlane1, 1, 0x33},     {kPlane2, 1, 0x0F},     {kPlane3, 1, 0xFF},
      {kPlane0, 31999, 0x01}, {kPlane1, 31999, 0x00}, {kPlane3, 31999, 0x01}, {kPlane0, 80, 0x00},
      {0xA000, 0, 0x00},      {kPlane0, 32000, 0x00}, {kPlane0, -1, 0x00},
  };
  // A row is 80 bytes, so the dot (639, 399) is bit 0 of byte 399 * 80 + 79 = 31999, and colour 9
  // sets it in planes 0 and 3. Another segment, or an offset outside 0 to 31999, reads as 0.
  for (const auto& c : cases) {
    EXPECT_EQ(PlaneByte(c.segment, c.offset), c.byte)
        << std::hex << c.segment << ":" << std::dec << c.offset;
  }
  SetActivePage(1);
  EXPECT_EQ(PlaneByte(kPlane3, 1), 0x00);  // the active page's planes
}

}  // namespace
}  // namespace pc98

namespace pc98 {
namespace {

// A dot counted from the viewport's corner, kept inside the viewport, and the last point left as
// it was.
TEST_F(GraphicsTest, DotFromTheViewportCornerIsClipped) {
  // The viewport is 4 by 3 dots, so its far corner (3, 2) is screen dot (13, 22), and each undrawn
  // case lies one dot past an edge.
  View(10, 20, 13, 22);
  PSet(0, 0, 1);  // the last point is now the viewport's corner
  struct Case {
    const char* name;
    int x, y;
    bool drawn;
  } cases[] = {{"corner", 0, 0, true},       {"far corner", 3, 2, true},
               {"left of it", -1, 0, false}, {"right of it", 4, 0, false},
               {"above", 0, -1, false},      {"below", 0, 3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearGraphics();
    PSetDot(c.x, c.y, 5);
    // The count takes in a region well beyond the viewport, so a dot that landed beside it is
    // noticed as well as a missing one.
    int set = 0;
    for (const std::string& row : Picture(0, 0, 40, 40))
      set += static_cast<int>(std::count(row.begin(), row.end(), '5'));
    EXPECT_EQ(set, c.drawn ? 1 : 0);
    if (c.drawn) {
      EXPECT_EQ(Dots()[20 + c.y][10 + c.x], 5);
    }
  }
  EXPECT_EQ(LastX(), 0);
  EXPECT_EQ(LastY(), 0);
  ResetView();
}

}  // namespace
}  // namespace pc98
