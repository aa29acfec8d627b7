// The solid program's pictures drawn in the test's own process: grids made from tables or from a
// shape, the view set up as the program sets it up, and the literal hidden-line erase, which
// outlines the front of the picture and flood-fills it for every cell, as the oracle of the
// program's own erase.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "common/gen_zemo_array.h"
#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "draw/zemod.h"
#include "main/zemoc2.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "tests/draw/map_fixture.h"
#include "tests/harness/exchange.h"
#include "tests/harness/harness.h"

namespace zemo {
namespace solid_test {

// The wire mesh with the hidden lines erased literally: after every cell the outline of the part
// in front of the cells drawn so far, and a flood fill with entry 0 from the front corner.
inline void LiteralWireMesh() {
  SolidView& v = solidView;
  const bool hidden = conditionRecord.solidHiddenLine == "Y";
  for (int p = v.P; p >= 2; --p) {
    for (int q = 2; q <= v.Q; ++q) {
      DrawMeshCell(p, q);
      if (hidden) {
        DrawHiddenOutline(p, q);
        pc98::Paint(static_cast<float>(v.seedShift) + v.X(1, v.Q), static_cast<float>(v.frontBaseY),
                    0, kSolidFrameEntry);
      }
    }
  }
  if (hidden) DrawMeshFrontEdges();
}

// The grid shapes of the equality proof.
enum class Shape { kFlat, kRidges, kSpikes, kRandom, kHill };

inline const char* ShapeName(Shape s) {
  switch (s) {
    case Shape::kFlat:
      return "Flat";
    case Shape::kRidges:
      return "Ridges";
    case Shape::kSpikes:
      return "Spikes";
    case Shape::kRandom:
      return "Random";
    default:
      return "Hill";
  }
}

inline std::vector<std::vector<float>> ShapeValues(Shape shape, int nx, int ny, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> unit(0, 1);
  std::vector<std::vector<float>> z(static_cast<size_t>(ny), std::vector<float>(nx, 0));
  for (int j = 0; j < ny; ++j) {
    for (int i = 0; i < nx; ++i) {
      float v = 0;
      switch (shape) {
        case Shape::kFlat:
          v = 5;
          break;
        case Shape::kRidges:
          v = 20 + 15 * std::sin(static_cast<float>(i) * 1.3f) + 3.0f * static_cast<float>(j % 3);
          break;
        case Shape::kSpikes:
          v = unit(random) < 0.15f ? 100 : 10;
          break;
        case Shape::kRandom:
          v = 100 * unit(random);
          break;
        default: {
          const float dx = (static_cast<float>(i) - (nx - 1) / 2.0f) / static_cast<float>(nx);
          const float dy = (static_cast<float>(j) - (ny - 1) / 2.0f) / static_cast<float>(ny);
          v = 10 + 60 * std::exp(-8 * (dx * dx + dy * dy));
          break;
        }
      }
      z[static_cast<size_t>(j)][static_cast<size_t>(i)] = v;
    }
  }
  return z;
}

class SolidTest : public MapTest {
 public:
  void SetUp() override {
    MapTest::SetUp();
    ConditionRecord& r = conditionRecord;
    r.solidDensity = "L";
    r.solidDimensionConversion = "Y";
    r.solidHiddenLine = "N";
    r.solidStyle = "W";
    r.solidColours = "12645  ";
    r.solidBoundaryColour = "0";
    r.solidHeightScale = 1;
    r.solidInterval = 10;
    r.solidDivisionCount = 9;
    colourTable = harness::kNormalColours;
  }

  // The view's conditions with the scale the program would take on first use.
  static void FitView(float angle, float elevation, std::string_view dimension) {
    ConditionRecord& r = conditionRecord;
    r.solidHorizontalAngle = angle;
    r.solidElevationAngle = elevation;
    r.solidDimensionConversion = dimension;
    r.solidScale = 0;
    float maxScale = 0;
    CalcSolidMaxScale("V", 0, maxScale, r.solidHeightScale, angle, elevation, r.solidBaseLevel,
                      dimension);
    r.solidScale = maxScale;
  }

  // The wire frame up to its mesh, as DrawSolidView sets it up.
  static void StartWireFrame() {
    ProjectGrid();
    SetWireFramePalette();
    SetPictureCoordinates();
    DrawBackOutline();
  }

  // Page 0 as palette indexes.
  static std::vector<uint8_t> Page() { return harness::PageDots(pc98::machine()); }
  static void SetPage(const std::vector<uint8_t>& dots) {
    harness::SetPageDots(pc98::machine(), dots);
  }

  // A cleared page 0, the record left as it is.
  static void SetUpPage() {
    pc98::SetActivePage(0);
    pc98::ResetWindow();
    pc98::ResetView();
    pc98::ClearGraphics();
  }

  // The screen column of a picture x, as the picture coordinates place it.
  static int ScreenX(float x) {
    return static_cast<int>(std::nearbyint(solidView.originX + static_cast<double>(x)));
  }

  // How many dots of page 0 hold the colour.
  static int CountAll(int colour) { return Count(0, 0, 639, 399, colour); }
};

}  // namespace solid_test
}  // namespace zemo
