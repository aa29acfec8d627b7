// Random grids and map conditions for comparing drawings: coordinates with now and then a step
// too small to make a dot, values smooth, noisy or whole, levels, modes and styles, and a plot
// on the screen, partly off it or mostly off it.
#pragma once

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "main/zemoc2.h"
#include "tests/harness/exchange.h"

namespace zemo {

struct SetUpCase {
  int mode;
  int x0;
  int y0;
  int w;  // the plot's size in dots
  int h;
  double work;  // dots the renderer before solved: the case's cost
};

// A new grid of random size up to mostPoints by mostPoints points, all else cleared.
inline void NewRandomGrid(std::mt19937& rng, int mostPoints, int& nx, int& ny) {
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<>(lo, hi)(rng); };
  ConditionRecord& r = conditionRecord;
  r = ConditionRecord{};
  nx = pick(2, mostPoints);
  ny = pick(2, mostPoints);
  r.xPointCount = static_cast<int16_t>(nx);
  r.yPointCount = static_cast<int16_t>(ny);
  xCoord.Resize(1, nx);
  yCoord.Resize(1, ny);
  gridValue.Resize(nx, ny);
}

// Waves over the grid with noise, each value passed through shape, and their statistics.
template <class Shape>
void FillWaves(std::mt19937& rng, double fx, double fy, double noise, Shape shape) {
  ConditionRecord& r = conditionRecord;
  r.gridMax = -1e30f;
  r.gridMin = 1e30f;
  for (int i = 1; i <= r.xPointCount; ++i) {
    for (int j = 1; j <= r.yPointCount; ++j) {
      const double z = 50 + 40 * std::sin(i * fx) * std::cos(j * fy) +
                       std::uniform_real_distribution<>(-noise, noise)(rng);
      gridValue(i, j) = static_cast<float>(shape(z));
      r.gridMax = std::max(r.gridMax, gridValue(i, j));
      r.gridMin = std::min(r.gridMin, gridValue(i, j));
    }
  }
}

// A random grid and drawing conditions (they replace conditionRecord and the grid arrays).
inline SetUpCase RandomSetUp(std::mt19937& rng) {
  auto uniform = [&](double lo, double hi) {
    return std::uniform_real_distribution<>(lo, hi)(rng);
  };
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<>(lo, hi)(rng); };
  ConditionRecord& r = conditionRecord;
  int nx = 0, ny = 0;
  NewRandomGrid(rng, 14, nx, ny);
  auto axis = [&](RealArray& a, int n) {
    float at = 0;
    for (int k = 1; k <= n; ++k) {
      a(0, k) = at;
      a(1, k) = at;
      // Now and then a step too small to make a dot: a cell of no width.
      at += pick(0, 9) == 0 ? 0.001f : static_cast<float>(uniform(0.3, 3));
    }
  };
  axis(xCoord, nx);
  axis(yCoord, ny);
  // Values whole now and then, so that corners are equal (flat cells, levels along whole dot
  // columns and rows) and levels meet grid values exactly.
  const bool whole = pick(0, 2) == 0;
  const double fx = uniform(0.2, 1.5), fy = uniform(0.2, 1.5), noise = uniform(0, 20);
  FillWaves(rng, fx, fy, noise, [&](double z) { return whole ? std::round(z / 10) * 10 : z; });
  const float extent = std::max(xCoord(1, nx), yCoord(1, ny));
  const int kind = pick(0, 2);
  const double size = kind == 0   ? uniform(20, 380)
                      : kind == 1 ? uniform(380, 3000)
                                  : uniform(3000, 40000);
  r.mapScale = static_cast<float>(size / std::max(extent, 0.01f));
  const int w = static_cast<int>(std::lround(xCoord(1, nx) * r.mapScale));
  const int h = static_cast<int>(std::lround(yCoord(1, ny) * r.mapScale));
  SetUpCase c{};
  c.w = w;
  c.h = h;
  c.x0 = kind == 0 ? pick(0, std::max(0, 639 - w)) : pick(-w, 639);
  c.y0 = kind == 0 ? pick(0, std::max(0, 399 - h)) : pick(-h, 399);
  const int modes[] = {kContourPlain, kContourBoundaries, kContourBandBoundaries,
                       kContourLevelColours, kContourRelief};
  c.mode = modes[pick(0, 4)];
  const char* styles[] = {"N", "D", "F"};
  r.contourStyle = styles[pick(0, 2)];
  r.monochrome = static_cast<int16_t>(pick(0, 1));
  r.mapDivisionCount = static_cast<int16_t>(pick(2, 20));
  const char* colours[] = {"12645  ", "26     ", "1234567"};
  r.mapColours = colours[pick(0, 2)];
  const float intervals[] = {20, 10, 5, 2.5f, 1, 0.5f, 0.1f, 0.03f};
  r.mapInterval = intervals[pick(0, 7)];
  r.mapStartValue = static_cast<float>(std::round(uniform(-10, 60)));
  // The dots the renderer before solved: every crossing level at every column and row.
  const double levels = (r.gridMax - r.gridMin) / r.mapInterval + 1;
  c.work = levels * (w + nx) * (h + ny) / std::max(1, std::min(nx, ny)) * 2;
  return c;
}

// Relief lines with a tiny interval: hundreds to thousands of levels to a cell, so that runs of
// levels land on the same dots. Cells are small (now and then one dot or none wide or high, so
// that a scan has a single crossing), values now and then whole and intervals now and then
// binary, so that levels meet grid values exactly and run along whole dot columns and rows. The
// plot lies on the screen, now and then partly off it.
inline SetUpCase RandomReliefSetUp(std::mt19937& rng, bool alwaysBinary = false) {
  auto uniform = [&](double lo, double hi) {
    return std::uniform_real_distribution<>(lo, hi)(rng);
  };
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<>(lo, hi)(rng); };
  ConditionRecord& r = conditionRecord;
  int nx = 0, ny = 0;
  NewRandomGrid(rng, 7, nx, ny);
  // Binary set-ups put the crossings exactly on dot edges and half dots and make sums vanish at
  // inner steps: cells 1 to 16 dots, values quarters with eps a quarter, binary intervals.
  const bool binary = pick(0, 2) == 0 || alwaysBinary;
  r.mapScale = binary ? 1.0f : static_cast<float>(uniform(0.5, 4));
  // Steps in dots at the map scale: none, one, two or a few dots, or up to some 40.
  auto axis = [&](RealArray& a, int n) {
    float at = 0;
    for (int k = 1; k <= n; ++k) {
      a(0, k) = at;
      a(1, k) = at;
      const int kind = pick(0, 9);
      const double dots = binary      ? 1 << pick(0, 4)
                          : kind == 0 ? 0.01
                          : kind <= 3 ? pick(1, 3)
                                      : uniform(3, 40);
      at += static_cast<float>(dots / r.mapScale);
    }
  };
  axis(xCoord, nx);
  axis(yCoord, ny);
  const bool whole = pick(0, 2) == 0;
  const double fx = uniform(0.3, 1.5), fy = uniform(0.3, 1.5), noise = uniform(0, 10);
  FillWaves(rng, fx, fy, noise, [&](double z) {
    if (whole) z = std::round(z / 5) * 5;
    return binary ? 40 + std::clamp(std::round((z - 40) * 4) / 4, 0.0, 25.25) : z;
  });
  if (binary) {
    // The range 101 quarters: eps is a quarter.
    gridValue(1, 1) = r.gridMin = 40;
    gridValue(nx, ny) = r.gridMax = 65.25f;
  }
  const int w = static_cast<int>(std::lround(xCoord(1, nx) * r.mapScale));
  const int h = static_cast<int>(std::lround(yCoord(1, ny) * r.mapScale));
  SetUpCase c{};
  c.w = w;
  c.h = h;
  const bool onScreen = pick(0, 7) != 0;
  c.x0 = onScreen ? pick(0, std::max(0, 639 - w)) : pick(-w, 639);
  c.y0 = onScreen ? pick(0, std::max(0, 399 - h)) : pick(-h, 399);
  c.mode = kContourRelief;
  const char* styles[] = {"N", "D", "F"};
  r.contourStyle = styles[pick(0, 2)];
  r.monochrome = static_cast<int16_t>(pick(0, 1));
  const float intervals[] = {1.0f / 8, 1.0f / 32, 1.0f / 128, 0.1f, 0.03f, 0.01f, 0.003f};
  r.mapInterval = intervals[pick(0, binary ? 2 : 6)];
  r.mapStartValue = static_cast<float>(std::round(uniform(-10, 60)));
  const double levels = (r.gridMax - r.gridMin) / r.mapInterval + 1;
  c.work = levels * (w + nx) * (h + ny) / std::max(1, std::min(nx, ny)) * 2;
  return c;
}

// The hills of the map benchmarks on points by points points one unit apart, at scale 8 with
// levels 1e-4 apart from 20: values some 20 to 80, so that every cell crosses thousands of
// levels.
inline void SetHillsWithATenThousandthInterval(int points) {
  const std::vector<float> axis = harness::Steps(points, 1);
  harness::SetProgramGrid(axis, axis, [](int i, int j) {
    return 50 + 30 * std::sin(i / 7.0f) * std::cos(j / 5.0f) + 0.2f * i;
  });
  ConditionRecord& r = conditionRecord;
  r.mapScale = 8;
  r.mapInterval = 1e-4f;
  r.mapStartValue = 20;
}

// A 3 by 3 grid of coordinates 1E-37 apart (the coordinate dialog takes them: they are above 0),
// values 13 to 39: its largest map scale is infinite.
inline void SetTinyCoordinateGrid() {
  ConditionRecord& r = conditionRecord;
  r = ConditionRecord{};
  r.xPointCount = 3;
  r.yPointCount = 3;
  xCoord.Resize(1, 3);
  yCoord.Resize(1, 3);
  gridValue.Resize(3, 3);
  for (int k = 1; k <= 3; ++k) {
    xCoord(0, k) = xCoord(1, k) = yCoord(0, k) = yCoord(1, k) = (k - 1) * 1e-37f;
  }
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) gridValue(i, j) = static_cast<float>(i * 10 + j * 3);
  }
  r.gridMin = 13;
  r.gridMax = 39;
}

}  // namespace zemo
