#include "platform/host/compose.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "platform/host/font.h"
#include "platform/machine.h"
#include "platform/pc98chars.h"
#include "platform/text.h"

namespace pc98 {
namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kCyan = 0x00FFFF;

// A screen of graphics in palette entry 5 (a colour no text colour has) under a blank text plane.
class Compose : public ::testing::Test {
 protected:
  void SetUp() override {
    Machine& m = machine();
    std::memcpy(savedPalette_, m.palette, sizeof savedPalette_);
    savedCursor_ = {m.cursorVisible, m.cursorFrom, m.cursorTo};
    SetRowMode(25);
    SetColour(7);
    ClearScreen();
    SetCursorVisible(false);
    m.displayedPage = 0;
    m.palette[5] = 0x4A2;  // green 4, red 10, blue 2
    std::memset(m.pages, 5, sizeof m.pages);
    rgb_.assign(kScreenWidth * kScreenHeight, 0);
  }
  void TearDown() override {
    Machine& m = machine();
    std::memcpy(m.palette, savedPalette_, sizeof savedPalette_);
    SetCursorVisible(savedCursor_[0]);
    SetCursorShape(savedCursor_[1], savedCursor_[2]);
    std::memset(m.pages, 0, sizeof m.pages);
    m.displayedPage = 0;
    SetRowMode(25);
  }
  void Render(bool blinkOn = true, bool cursorOn = false) {
    ComposeScreen(machine(), rgb_.data(), blinkOn, cursorOn);
  }
  uint32_t At(int x, int y) const { return rgb_[static_cast<size_t>(y) * kScreenWidth + x]; }
  // True when every dot of the cell at (row, col), 1-based, of the given height is graphics.
  bool CellIsGraphics(int row, int col, int height = 16) const {
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < 8; ++x) {
        if (At((col - 1) * 8 + x, (row - 1) * height + y) != kGraphics) return false;
      }
    }
    return true;
  }
  void Put(int row, int col, const char* sjis, int attr) {
    SetColour(attr);
    Locate(row, col);
    Print(sjis);
  }

  static constexpr uint32_t kGraphics = 0xAA4422;
  std::vector<uint32_t> rgb_;
  uint16_t savedPalette_[16];
  std::array<uint8_t, 3> savedCursor_;  // visible, from, to
};

TEST(PaletteRgb, SpreadsEachFourBitsOverEight) {
  struct Case {
    uint16_t grb;
    uint32_t rgb;
  } cases[] = {{0x000, 0x000000}, {0xF00, 0x00FF00}, {0x0F0, 0xFF0000},
               {0x00F, 0x0000FF}, {0xFFF, 0xFFFFFF}, {0x123, 0x221133}};
  for (const Case& c : cases) EXPECT_EQ(PaletteRgb(c.grb), c.rgb) << std::hex << c.grb;
}

TEST_F(Compose, GraphicsShowThroughThePalette) {
  machine().pages[0][399][639] = 3;
  machine().palette[3] = 0x0F0;
  Render();
  EXPECT_EQ(At(0, 0), kGraphics);
  EXPECT_EQ(At(639, 399), kRed);
}

TEST_F(Compose, DisplayedPageIsTheOneShown) {
  machine().pages[1][10][20] = 0;
  machine().displayedPage = 1;
  Render();
  EXPECT_EQ(At(20, 10), 0u);
  EXPECT_EQ(At(21, 10), kGraphics);
}

TEST_F(Compose, BlankCellIsTransparent) {
  Put(3, 4, " ", 4);
  Render();
  EXPECT_TRUE(CellIsGraphics(3, 4));
}

TEST_F(Compose, GlyphDotsShowTheTextColourOverGraphics) {
  Put(2, 3, "A", 4);
  Render();
  const uint8_t* glyph = HalfGlyph('A');
  int set = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      bool dot = glyph[y] & (0x80 >> x);
      set += dot;
      EXPECT_EQ(At(16 + x, 16 + y), dot ? kRed : kGraphics) << x << "," << y;
    }
  }
  EXPECT_GT(set, 10);
}

TEST_F(Compose, ReverseCellPaintsTheColourAroundTransparentStrokes) {
  Put(1, 1, "A ", 3 + kReverse);
  Render();
  const uint8_t* glyph = HalfGlyph('A');
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      EXPECT_EQ(At(x, y), glyph[y] & (0x80 >> x) ? kGraphics : kCyan) << x << "," << y;
      EXPECT_EQ(At(8 + x, y), kCyan) << "reverse blank, " << x << "," << y;
    }
  }
}

TEST_F(Compose, BlinkingTextHidesWhenBlinkIsOff) {
  Put(1, 1, "A", 7 + kBlink);
  Put(1, 2, "A", 7 + kBlink + kReverse);
  Render(false);
  EXPECT_TRUE(CellIsGraphics(1, 1));
  EXPECT_TRUE(CellIsGraphics(1, 2));
  Render(true);
  EXPECT_FALSE(CellIsGraphics(1, 1));
  EXPECT_FALSE(CellIsGraphics(1, 2));
}

TEST_F(Compose, DoubleByteGlyphSpansBothCells) {
  const char kColour[] = "\x90\x46";  // "色"
  Put(1, 5, kColour, 7);
  Render();
  const uint16_t* glyph = FullGlyph(0x9046);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      EXPECT_EQ(At(32 + x, y), glyph[y] & (0x8000 >> x) ? kWhite : kGraphics) << x << "," << y;
    }
  }
}

TEST_F(Compose, HalfWithoutItsPartnerShowsNothing) {
  machine().text[0][0] = Cell{0x90, Half::kLeft, 7, 0};  // its right neighbour is a single cell
  machine().text[0][3] = Cell{0x46, Half::kRight, 7, 0};
  Render();
  EXPECT_TRUE(CellIsGraphics(1, 1));
  EXPECT_TRUE(CellIsGraphics(1, 4));
}

TEST_F(Compose, TwentyRowModePutsTheGlyphOnLinesTwoToSeventeen) {
  SetRowMode(20);
  Put(2, 1, "A", 7);
  Put(3, 1, " ", 7 + kReverse);
  Render();
  const uint8_t* glyph = HalfGlyph('A');
  for (int line = 0; line < 20; ++line) {
    uint8_t bits = line >= 2 && line < 18 ? glyph[line - 2] : 0;
    for (int x = 0; x < 8; ++x) {
      EXPECT_EQ(At(x, 20 + line), bits & (0x80 >> x) ? kWhite : kGraphics) << x << "," << line;
      EXPECT_EQ(At(x, 40 + line), kWhite) << "reverse fills all 20 lines, " << x << "," << line;
    }
  }
}

TEST_F(Compose, CursorInvertsItsLinesOnlyWhenShown) {
  Locate(2, 3);
  SetCursorShape(13, 15);
  SetCursorVisible(true);
  Render(true, true);
  for (int line = 0; line < 16; ++line) {
    uint32_t want = line >= 13 ? (kGraphics ^ 0xFFFFFF) : kGraphics;
    EXPECT_EQ(At(16, 16 + line), want) << line;
    EXPECT_EQ(At(23, 16 + line), want) << line;
  }
  Render(true, false);
  EXPECT_TRUE(CellIsGraphics(2, 3));
  SetCursorVisible(false);
  Render(true, true);
  EXPECT_TRUE(CellIsGraphics(2, 3));
}

// A frame of the line-drawing characters: its lines must join across the cells, also in 20-dot
// rows where the glyphs leave lines above and below.
class FrameJoins : public Compose, public testing::WithParamInterface<int> {};

TEST_P(FrameJoins, LinesRunUnbroken) {
  int rows = GetParam();
  int height = rows == 20 ? 20 : 16;
  SetRowMode(rows);
  std::string top =
      std::string(kFrameTopLeft) + kFrameHorizontal + kFrameHorizontal + kFrameTopRight;
  std::string middle = std::string(kFrameVertical) + "    " + kFrameVertical;
  std::string bottom =
      std::string(kFrameBottomLeft) + kFrameHorizontal + kFrameHorizontal + kFrameBottomRight;
  Put(1, 1, top.c_str(), 7);
  Put(2, 1, middle.c_str(), 7);
  Put(3, 1, middle.c_str(), 7);
  Put(4, 1, bottom.c_str(), 7);
  Render();
  // Find the frame's dots: the left line's column and the top line's row.
  int glyphTop = rows == 20 ? 2 : 0;
  int across = -1, down = -1;
  for (int y = 0; y < 16 && across < 0; ++y) {
    if (FullGlyph(0x86A3)[y]) across = y;
  }
  for (int x = 0; x < 16 && down < 0; ++x) {
    if (FullGlyph(0x86A5)[0] & (0x8000 >> x)) down = x;
  }
  ASSERT_GE(across, 0);
  ASSERT_GE(down, 0);
  int topY = glyphTop + across, bottomY = 3 * height + glyphTop + across;
  int leftX = down, rightX = 3 * 16 + down;
  for (int x = leftX; x <= rightX; ++x) {
    EXPECT_EQ(At(x, topY), kWhite) << "top line at x " << x;
    EXPECT_EQ(At(x, bottomY), kWhite) << "bottom line at x " << x;
  }
  for (int y = topY; y <= bottomY; ++y) {
    EXPECT_EQ(At(leftX, y), kWhite) << "left line at y " << y;
    EXPECT_EQ(At(rightX, y), kWhite) << "right line at y " << y;
  }
  EXPECT_EQ(At(leftX - 1, topY), kGraphics) << "nothing outside the corner";
  EXPECT_EQ(At(leftX, topY - 1), kGraphics) << "nothing outside the corner";
  EXPECT_EQ(At(leftX + 4, topY + 4), kGraphics) << "inside stays clear";
}

INSTANTIATE_TEST_SUITE_P(RowModes, FrameJoins, testing::Values(25, 20));

struct GlyphCase {
  const char* name;
  uint16_t code;  // a single byte below 100h
  bool drawn;
};

// Every source of glyphs gives its characters, and codes without a character stay blank.
const GlyphCase kGlyphs[] = {
    {"AsciiLetter", 'A', true},     {"HalfWidthKana", 0xB1, true},
    {"ControlByte", 0x01, false},   {"LoneLeadByte", 0x82, false},
    {"Hiragana", 0x82BA, true},     {"Kanji", 0x9046, true},
    {"NecRomanTwo", 0x8755, true},  {"NecSquareMetre", 0x8775, true},
    {"LineDrawing", 0x86B1, true},  {"FullWidthSpace", 0x8140, false},
    {"UserDefined", 0xF040, false}, {"BadTrail", 0x8220, false},
};

TEST(Font, GlyphsComeFromEachSource) {
  for (const GlyphCase& c : kGlyphs) {
    int dots = 0;
    for (int y = 0; y < kGlyphHeight; ++y) {
      dots += c.code < 0x100 ? __builtin_popcount(HalfGlyph(static_cast<uint8_t>(c.code))[y])
                             : __builtin_popcount(FullGlyph(c.code)[y]);
    }
    EXPECT_EQ(dots > 0, c.drawn) << c.name;
  }
}

TEST(Font, LineDrawingRunsToTheCellEdges) {
  const uint16_t* horizontal = FullGlyph(0x86A3);
  const uint16_t* vertical = FullGlyph(0x86A5);
  bool fullRow = false;
  for (int y = 0; y < kGlyphHeight; ++y) fullRow |= horizontal[y] == 0xFFFF;
  EXPECT_TRUE(fullRow);
  EXPECT_NE(vertical[0], 0);
  EXPECT_EQ(vertical[0], vertical[15]);
  EXPECT_TRUE(IsLineDrawing(0x86A2));
  EXPECT_TRUE(IsLineDrawing(0x86FC));
  EXPECT_FALSE(IsLineDrawing(0x849F));
}

}  // namespace
}  // namespace pc98
