// A clean graphics screen for each test, and the screen read back as rows of characters.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/machine.h"

namespace pc98 {

class GraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SelectGraphicsMode();
    for (int page : {1, 0}) {
      SetActivePage(page);
      ClearGraphics();
    }
    SetDisplayedPage(0);
  }

  static const uint8_t (&Dots())[kScreenHeight][kScreenWidth] {
    return machine().pages[machine().activePage & 1];
  }

  // The screen dots from (x, y), w by h, of the active page: "." for index 0, else its hex digit.
  static std::vector<std::string> Picture(int x, int y, int w, int h) {
    std::vector<std::string> rows;
    for (int r = y; r < y + h; ++r) {
      std::string row;
      for (int c = x; c < x + w; ++c) row.push_back(".123456789ABCDEF"[Dots()[r][c]]);
      rows.push_back(row);
    }
    return rows;
  }

  // The same, "#" for the dots of one colour and "." for any other.
  static std::vector<std::string> Marks(int x, int y, int w, int h, int colour) {
    std::vector<std::string> rows;
    for (int r = y; r < y + h; ++r) {
      std::string row;
      for (int c = x; c < x + w; ++c) row.push_back(Dots()[r][c] == colour ? '#' : '.');
      rows.push_back(row);
    }
    return rows;
  }

  static std::vector<std::string> Rows(std::initializer_list<const char*> rows) {
    return {rows.begin(), rows.end()};
  }

  static int CountColour(int colour) {
    int n = 0;
    for (const auto& row : Dots()) {
      for (uint8_t d : row) n += d == colour;
    }
    return n;
  }
};

}  // namespace pc98
