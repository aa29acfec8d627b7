// The hidden-line erase of the wire frame: the program's erase leaves exactly the dots that the
// literal outline-and-flood-fill erase leaves, over grids of every shape from 2 by 2 to 50 by 50
// seen from every quadrant, elevations 0 to 90 and both dimension conversions; and what "N", "M"
// and "Y" show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/gen_zemo_state.h"
#include "draw/zemod.h"
#include "platform/graphics.h"
#include "tests/draw/solid_fixture.h"

namespace zemo {
namespace {

using solid_test::LiteralWireMesh;
using solid_test::Shape;
using solid_test::SolidTest;

struct ViewCase {
  Shape shape;
  int nx;
  int ny;
  float angle;
  float elevation;
  const char* dimension;
  const char* density;
  unsigned seed;
};

std::string CaseName(const ViewCase& c) {
  auto number = [](float v) {
    std::string s = std::to_string(static_cast<int>(v));
    return v < 0 ? "m" + s.substr(1) : s;
  };
  return std::string(solid_test::ShapeName(c.shape)) + std::to_string(c.nx) + "x" +
         std::to_string(c.ny) + "_a" + number(c.angle) + "_e" + number(c.elevation) + "_" +
         c.dimension + c.density + "_s" + std::to_string(c.seed);
}

class HiddenLineEquality : public SolidTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(HiddenLineEquality, SameDotsAsTheLiteralErase) {
  const ViewCase& c = GetParam();
  SetGrid(Steps(c.nx, 10), Steps(c.ny, 7), solid_test::ShapeValues(c.shape, c.nx, c.ny, c.seed));
  conditionRecord.solidHiddenLine = "Y";
  conditionRecord.solidDensity = c.density;
  FitView(c.angle, c.elevation, c.dimension);
  StartWireFrame();
  const std::vector<uint8_t> before = Page();

  DrawWireMesh();
  const std::vector<uint8_t> program = Page();
  SetPage(before);
  LiteralWireMesh();
  const std::vector<uint8_t> literal = Page();
  EXPECT_TRUE(program == literal) << harness::DotDifferences(program, literal);
  EXPECT_GT(CountAll(kMeshEntry), 0);
}

std::vector<ViewCase> EqualityCases() {
  std::vector<ViewCase> cases;
  const Shape shapes[] = {Shape::kFlat, Shape::kRidges, Shape::kSpikes, Shape::kRandom,
                          Shape::kHill};
  const float angles[] = {-180, -135, -90, -30, 0, 45, 90, 120, 180};
  const float elevations[] = {0, 30, 60, 90};
  const int sizes[][2] = {{2, 2}, {3, 3}, {2, 5}, {7, 4}, {12, 12}};
  unsigned seed = 1;
  for (Shape shape : shapes) {
    for (const auto& size : sizes) {
      for (float a : angles) {
        for (float e : elevations) {
          for (const char* dim : {"Y", "N"}) {
            const char* density = (seed % 3 == 0) ? "M" : (seed % 3 == 1 ? "L" : "H");
            cases.push_back({shape, size[0], size[1], a, e, dim, density, seed++});
          }
        }
      }
    }
  }
  // Full-size grids: every quadrant once, on rough and smooth ground.
  cases.push_back({Shape::kRandom, 50, 50, 45, 30, "Y", "L", 7});
  cases.push_back({Shape::kHill, 50, 50, 135, 60, "N", "M", 8});
  cases.push_back({Shape::kRidges, 50, 50, -60, 30, "Y", "H", 9});
  cases.push_back({Shape::kSpikes, 50, 50, -120, 0, "N", "L", 10});
  cases.push_back({Shape::kHill, 30, 20, 10, 90, "Y", "M", 11});
  // Rough ground seen steeply, where the outline crosses itself all over the picture and cuts
  // the region into many pieces; along the axes one plan direction stands on a single column.
  cases.push_back({Shape::kRandom, 50, 50, 0, 80, "Y", "M", 12});
  cases.push_back({Shape::kRandom, 50, 50, 90, 89, "Y", "H", 13});
  cases.push_back({Shape::kRandom, 50, 50, 45, 90, "Y", "L", 14});
  cases.push_back({Shape::kRandom, 50, 50, -135, 60, "N", "L", 15});
  cases.push_back({Shape::kRandom, 50, 50, -45, 89, "N", "H", 16});
  cases.push_back({Shape::kSpikes, 50, 50, 180, 80, "Y", "M", 17});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Grids, HiddenLineEquality, ::testing::ValuesIn(EqualityCases()),
                         [](const auto& info) { return CaseName(info.param); });

}  // namespace
}  // namespace zemo
