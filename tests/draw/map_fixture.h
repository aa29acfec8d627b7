// A clean screen and condition record for each drawing test, grids made from coordinate and value
// tables, and the screen read back dot by dot.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "draw/zemosd.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "tests/harness/exchange.h"
#include "tests/harness/harness.h"

namespace zemo {

class MapTest : public ::testing::Test {
 public:
  void SetUp() override {
    pc98::SelectGraphicsMode();
    for (int page : {1, 0}) {
      pc98::SetActivePage(page);
      pc98::ClearGraphics();
    }
    pc98::SetDisplayedPage(0);
    harness::ResetState();
  }

  // The grid over the coordinates, values[j - 1][i - 1] the value of X point i and Y point j,
  // with its statistics.
  static void SetGrid(const std::vector<float>& xs, const std::vector<float>& ys,
                      const std::vector<std::vector<float>>& values) {
    harness::SetProgramGrid(xs, ys, values);
  }

  static std::vector<float> Steps(int count, float step) { return harness::Steps(count, step); }

  // The dot of page 0 at a screen position, without window and viewport.
  static int Dot(int x, int y, int page = 0) { return harness::Dot(pc98::machine(), x, y, page); }

  // The screen dots from (x, y), w by h: "." for index 0, else its hex digit.
  static std::vector<std::string> Picture(int x, int y, int w, int h) {
    std::vector<std::string> rows;
    for (int r = y; r < y + h; ++r) {
      std::string row;
      for (int c = x; c < x + w; ++c) row.push_back(".123456789ABCDEF"[Dot(c, r)]);
      rows.push_back(row);
    }
    return rows;
  }

  // How many dots of the rectangle (x1, y1)-(x2, y2), both corners included, hold the colour.
  static int Count(int x1, int y1, int x2, int y2, int colour) {
    return harness::CountDots(pc98::machine(), x1, y1, x2, y2, colour);
  }

  // The text that glyphs of a font (entry 10 for the 8x14 font, 11 for the 8x8 font) spell from
  // (x, y) over count cells: " " for an empty cell, "?" for dots that spell no glyph.
  static std::string ReadGlyphs(int x, int y, int count, int glyphSet) {
    GlyphImageArray font;
    LoadGlyphFont(glyphSet, font);
    const bool tall = glyphSet == kGlyphSet8x14;
    const int rows = tall ? 14 : 8;
    const int stride = tall ? kGlyphStride8x14 : kGlyphStride8x8;
    const int entry = tall ? 10 : 11;
    std::string text;
    for (int cell = 0; cell < count; ++cell) {
      std::vector<int> bytes;
      bool empty = true;
      for (int r = 0; r < rows; ++r) {
        int b = 0;
        for (int c = 0; c < 8; ++c) b |= (Dot(x + 8 * cell + c, y + r) == entry) << (7 - c);
        empty = empty && b == 0 && Count(x + 8 * cell, y + r, x + 8 * cell + 7, y + r, 0) == 8;
        bytes.push_back(b);
      }
      char found = empty ? ' ' : '?';
      for (int g = 0; g < kGlyphCount && !empty && found == '?'; ++g) {
        bool same = true;
        for (int r = 0; r < rows; ++r) {
          const auto word = static_cast<uint16_t>(font[g * stride + 3 + 2 * r]);
          same = same && (word >> 8) == bytes[r];
        }
        if (same) found = static_cast<char>('(' + g);
      }
      text.push_back(found);
    }
    return text;
  }

  // The dots of the rectangle that are not 0.
  static int Painted(int x1, int y1, int x2, int y2) {
    return (x2 - x1 + 1) * (y2 - y1 + 1) - Count(x1, y1, x2, y2, 0);
  }
};

// The palette index a fillTile gives dot (x, y) of the screen.
inline int TileDot(const std::string& tile, int x, int y) {
  int index = 0;
  for (int p = 0; p < 4; ++p) {
    const auto byte = static_cast<unsigned char>(tile[4 * (y % 4) + p]);
    index |= (byte >> (7 - x % 8) & 1) << p;
  }
  return index;
}

}  // namespace zemo
