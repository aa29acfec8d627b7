// The solid program's projection and placement, the wire frame with its densities and hidden-line
// modes, the front walls, the height scale and the corner labels.
#include <gtest/gtest.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/gen2_number.h"
#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "draw/zemod.h"
#include "draw/zemosd.h"
#include "platform/graphics.h"
#include "tests/draw/solid_fixture.h"

namespace zemo {
namespace {

using solid_test::SolidTest;

using ProjectionTest = SolidTest;

// Coordinates 0, 10, 20 on both axes seen from 45 degrees straight from above at scale 5.
TEST_F(ProjectionTest, ThreeByThreeFromAboveIsPlacedAsWorkedOut) {
  SetGrid({0, 10, 20}, {0, 10, 20}, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
  ConditionRecord& r = conditionRecord;
  r.solidHorizontalAngle = 45;
  r.solidElevationAngle = 0;
  r.solidScale = 5;
  ProjectGrid();
  const SolidView& v = solidView;
  EXPECT_NEAR(v.alpha, 0.7853975f, 1e-6);
  EXPECT_NEAR(v.beta, 0.7853975f, 1e-6);
  EXPECT_EQ(v.ce, 1);
  EXPECT_EQ(v.se, 0);
  EXPECT_EQ(v.pictureWidth, 141);
  EXPECT_EQ(v.frontBaseY, 71);
  EXPECT_EQ(v.backBaseY, -71);
  EXPECT_EQ(v.rightBaseY, 0);
  EXPECT_EQ(v.topY, -71);
  EXPECT_EQ(v.pictureHeight, 162);
  EXPECT_EQ(v.originX, 250);  // 249.5 goes to the even 250
  EXPECT_EQ(v.originY, 190);
  EXPECT_FLOAT_EQ(r.printFrameX, 164.5f);
  EXPECT_FLOAT_EQ(r.printFrameY, 99);
  EXPECT_FLOAT_EQ(r.printFrameWidth, 311);
  EXPECT_FLOAT_EQ(r.printFrameHeight, 202);
  // Row 1 of the viewing table: the plan is the data as it stands.
  EXPECT_EQ(v.viewQuadrant, 1);
  EXPECT_EQ(v.cornerLabels[kLeftLabel], "(0,0)");
  EXPECT_EQ(v.cornerLabels[kFrontLabel], "(0,20)");
  EXPECT_EQ(v.cornerLabels[kRightLabel], "(20,20)");
  // The surface style moves the picture left by half of the legend's room.
  r.solidStyle = "S";
  ProjectGrid();
  // labelShift -1 at 45 degrees, so R' = 6: 320 - 70.5 - (6 - 5 + 48) / 2 = 225.
  EXPECT_EQ(solidView.labelShift, -1);
  EXPECT_EQ(solidView.originX, 225);
  EXPECT_EQ(solidView.legendX, 225 + 141 + 8 * 6 + 4);
  EXPECT_FLOAT_EQ(r.printFrameX, 164.5f) << "centred whatever the shift";
}

struct AngleCase {
  const char* name;
  float angle;
  int quadrant;
  float alpha;
  float beta;
  int P;  // on a grid of 4 X points by 3 Y points
};

void PrintTo(const AngleCase& c, std::ostream* os) {
  *os << c.name;
}

class AngleRows : public SolidTest, public ::testing::WithParamInterface<AngleCase> {};

TEST_P(AngleRows, FoldTheAngleAndPickTheRow) {
  const AngleCase& c = GetParam();
  SetGrid({0, 10, 20, 30}, {0, 5, 10}, {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}});
  conditionRecord.solidHorizontalAngle = c.angle;
  conditionRecord.solidElevationAngle = 0;
  conditionRecord.solidScale = 4;
  ProjectGrid();
  EXPECT_EQ(solidView.viewQuadrant, c.quadrant);
  EXPECT_NEAR(solidView.alpha, c.alpha, 2e-4);
  EXPECT_NEAR(solidView.beta, c.beta, 2e-4);
  EXPECT_EQ(solidView.P, c.P);
  EXPECT_EQ(solidView.Q, 7 - c.P);
}

INSTANTIATE_TEST_SUITE_P(Angles, AngleRows,
                         ::testing::Values(AngleCase{"A180", 180, 0, 1.570795f, 0, 3},
                                           AngleCase{"Am180", -180, 0, 1.570795f, 0, 3},
                                           AngleCase{"A90", 90, 1, 1.570795f, 0, 4},
                                           AngleCase{"Am90", -90, 3, 1.570795f, 0, 4},
                                           AngleCase{"A0", 0, 1, 0, 1.570795f, 4},
                                           AngleCase{"A120", 120, 0, 0.5236f, 1.0472f, 3},
                                           AngleCase{"Am30", -30, 2, 1.0472f, 0.5236f, 3}),
                         [](const auto& info) { return info.param.name; });

// The quarter-turn angles fold exactly onto 1.570795, so that beta is exactly 0.
TEST_F(ProjectionTest, QuarterTurnsFoldExactly) {
  SetGrid({0, 10}, {0, 10}, {{1, 2}, {3, 4}});
  conditionRecord.solidScale = 4;
  for (float a : {90.0f, 180.0f, -90.0f, -180.0f}) {
    conditionRecord.solidHorizontalAngle = a;
    ProjectGrid();
    EXPECT_EQ(solidView.alpha, 1.570795f) << a;
    EXPECT_EQ(solidView.beta, 0) << a;
  }
}

// Each quadrant's plan point (1, 1) is the data point the table names, and its value is there.
TEST_F(ProjectionTest, ViewingTableMapsTheCornersOfTheData) {
  // Values 10 i + j at X point i, Y point j.
  SetGrid({0, 10, 30}, {0, 4}, {{11, 21, 31}, {12, 22, 32}});
  conditionRecord.solidScale = 1;
  struct Row {
    float angle;
    float left, front, right, back;  // pointZ at (1, 1), (1, Q), (P, Q), (P, 1)
    float umax, vmax;
  };
  const Row rows[] = {{135, 31, 11, 12, 32, 4, 30},
                      {45, 11, 12, 32, 31, 30, 4},
                      {-45, 12, 32, 31, 11, 4, 30},
                      {-135, 32, 31, 11, 12, 30, 4}};
  for (const Row& row : rows) {
    conditionRecord.solidHorizontalAngle = row.angle;
    ProjectGrid();
    SolidView& v = solidView;
    EXPECT_EQ(v.Z(1, 1), row.left) << row.angle;
    EXPECT_EQ(v.Z(1, v.Q), row.front) << row.angle;
    EXPECT_EQ(v.Z(v.P, v.Q), row.right) << row.angle;
    EXPECT_EQ(v.Z(v.P, 1), row.back) << row.angle;
    EXPECT_EQ(v.Umax, row.umax) << row.angle;
    EXPECT_EQ(v.Vmax, row.vmax) << row.angle;
    EXPECT_EQ(v.X(1, 1), 0) << row.angle;
  }
}

// Dimension conversion "N" keeps the plan's true lengths and draws the heights at full length.
TEST_F(ProjectionTest, DimensionConversionNFoldsTheElevationIntoThePlanAngles) {
  SetGrid({0, 10}, {0, 10}, {{0, 0}, {0, 0}});
  conditionRecord.solidScale = 1;
  conditionRecord.solidHorizontalAngle = 30;
  conditionRecord.solidElevationAngle = 45;
  conditionRecord.solidDimensionConversion = "N";
  ProjectGrid();
  EXPECT_NEAR(solidView.alpha, std::atan(std::tan(0.5236f) * 0.7071f), 1e-4);
  EXPECT_EQ(solidView.ce, 1);
  EXPECT_EQ(solidView.se, 1);
  conditionRecord.solidDimensionConversion = "Y";
  ProjectGrid();
  EXPECT_NEAR(solidView.alpha, 0.5236f, 1e-4);
  EXPECT_NEAR(solidView.ce, 0.7071f, 1e-4);
}

// -180 draws exactly the picture of 180, at the same scale.
TEST_F(ProjectionTest, MinusOneEightyDrawsAsOneEighty) {
  SetGrid(Steps(5, 10), Steps(4, 10), solid_test::ShapeValues(solid_test::Shape::kRandom, 5, 4, 3));
  ConditionRecord& r = conditionRecord;
  r.solidScale = 6;
  r.solidElevationAngle = 30;
  r.solidHiddenLine = "Y";
  std::vector<uint8_t> pictures[2];
  for (int i = 0; i < 2; ++i) {
    SetUpPage();
    r.solidHorizontalAngle = i == 0 ? 180 : -180;
    DrawSolidView();
    pictures[i] = Page();
  }
  EXPECT_TRUE(pictures[0] == pictures[1]) << harness::DotDifferences(pictures[0], pictures[1]);
}

// ---- The wire frame

using WireFrameTest = SolidTest;

// A 30 by 30 square seen straight from above at scale 1 (angle 0: p across, q down).
void SquareFromAbove(const char* density, const char* hidden) {
  MapTest::SetGrid({0, 30}, {0, 30}, {{0, 0}, {0, 0}});
  ConditionRecord& r = conditionRecord;
  r.solidHorizontalAngle = 0;
  r.solidElevationAngle = 0;
  r.solidScale = 1;
  r.solidDensity = density;
  r.solidHiddenLine = hidden;
  SolidTest::StartWireFrame();
  DrawWireMesh();
}

struct DensityCase {
  const char* density;
  int lines;  // hatching lines across the cell in each direction
};

class Hatching : public SolidTest, public ::testing::WithParamInterface<DensityCase> {};

TEST_P(Hatching, LinesPerDensity) {
  const DensityCase& c = GetParam();
  for (const char* hidden : {"N", "Y"}) {
    SetUpPage();
    SquareFromAbove(c.density, hidden);
    const SolidView& v = solidView;
    const int x0 = v.originX;
    const int y0 = v.originY;
    // Across the middle row and down the middle column, inside the square's edges.
    // Row and column 15 lie between the hatching lines of both densities.
    EXPECT_EQ(Count(x0 + 1, y0 + 15, x0 + 29, y0 + 15, kMeshEntry), c.lines) << c.density << hidden;
    EXPECT_EQ(Count(x0 + 15, y0 + 1, x0 + 15, y0 + 29, kMeshEntry), c.lines) << c.density << hidden;
  }
}

INSTANTIATE_TEST_SUITE_P(Densities, Hatching,
                         ::testing::Values(DensityCase{"L", 0}, DensityCase{"M", 2},
                                           DensityCase{"H", 6}, DensityCase{"X", 0}),
                         [](const auto& info) { return std::string(info.param.density); });

// Every hatching line of a cell drawn one by one, as the lines are defined: line i of n at the
// fraction i / (n + 1) between the cell's edges, each end rounded.
void LiteralHatching(int p, int q) {
  const SolidView& v = solidView;
  const auto dot = [](float value) { return RoundedDot(value); };
  const float step = static_cast<float>(v.hatchStep);
  const int32_t nu = dot((v.planU[p] - v.planU[p - 1]) / step * v.s);
  const int32_t nv = dot((v.planV[q] - v.planV[q - 1]) / step * v.s);
  const float dxu = v.X(p, q) - v.X(p - 1, q);
  const float dxv = v.X(p, q) - v.X(p, q - 1);
  for (int32_t i = 1; i <= nu; ++i) {
    const float f = static_cast<float>(i) / static_cast<float>(nu + 1);
    pc98::Line(dot(v.X(p - 1, q - 1) + f * dxu),
               dot(v.Y(p - 1, q - 1) - f * (v.Y(p - 1, q - 1) - v.Y(p, q - 1))),
               dot(v.X(p - 1, q) + f * dxu), dot(v.Y(p - 1, q) - f * (v.Y(p - 1, q) - v.Y(p, q))),
               kMeshEntry);
  }
  for (int32_t i = 1; i <= nv; ++i) {
    const float f = static_cast<float>(i) / static_cast<float>(nv + 1);
    pc98::Line(dot(v.X(p - 1, q - 1) + f * dxv),
               dot(v.Y(p - 1, q - 1) + f * (v.Y(p - 1, q) - v.Y(p - 1, q - 1))),
               dot(v.X(p, q - 1) + f * dxv), dot(v.Y(p, q - 1) + f * (v.Y(p, q) - v.Y(p, q - 1))),
               kMeshEntry);
  }
}

// Cell (p, q) drawn by the program and with its hatching lines drawn one by one, each on a
// cleared page, are the same dots; returns the cell's dots in entry 9.
int SameCellAsLiteral(int p, int q) {
  const int step = solidView.hatchStep;
  pc98::ClearGraphics();
  DrawMeshCell(p, q);
  const std::vector<uint8_t> drawn = SolidTest::Page();
  pc98::ClearGraphics();
  LiteralHatching(p, q);
  solidView.hatchStep = 0;
  DrawMeshCell(p, q);
  solidView.hatchStep = step;
  const std::vector<uint8_t> literal = SolidTest::Page();
  EXPECT_TRUE(drawn == literal) << "cell " << p << "," << q << "\n"
                                << harness::DotDifferences(drawn, literal);
  return SolidTest::CountAll(kMeshEntry);
}

// Views at scales that put thousands of hatching lines into each cell, most of them off the
// screen, many of them on the same dots.
struct LargeHatchingCase {
  const char* name;
  float scale;
  float angle;
  float elevation;
  const char* dimension;
  float heightScale;
  bool stripes = false;  // 0 and 100 in turn across X instead of an uneven grid
};

void PrintTo(const LargeHatchingCase& c, std::ostream* os) {
  *os << c.name;
}

class LargeHatching : public SolidTest, public ::testing::WithParamInterface<LargeHatchingCase> {};

// The mesh of each cell with its hatching is the mesh without hatching and every hatching line
// drawn by itself, dot for dot.
TEST_P(LargeHatching, PutsTheDotsOfEveryLine) {
  const LargeHatchingCase& c = GetParam();
  if (c.stripes) {
    SetGrid({0, 10, 20}, {0, 10, 20}, {{0, 100, 0}, {0, 100, 0}, {0, 100, 0}});
  } else {
    SetGrid({0, 10, 20}, {0, 10, 30}, {{0, 20, 5}, {40, 10, 60}, {15, 80, 30}});
  }
  ConditionRecord& r = conditionRecord;
  r.solidHorizontalAngle = c.angle;
  r.solidElevationAngle = c.elevation;
  r.solidDimensionConversion = c.dimension;
  r.solidHeightScale = c.heightScale;
  r.solidScale = c.scale;
  r.solidDensity = "H";
  int inked = 0;
  for (int p = 2; p <= 3; ++p) {
    for (int q = 2; q <= 3; ++q) {
      SetUpPage();
      StartWireFrame();
      inked += SameCellAsLiteral(p, q);
    }
  }
  EXPECT_GT(inked, 1000) << "the cells reach the screen";
}

INSTANTIATE_TEST_SUITE_P(
    Views, LargeHatching,
    ::testing::Values(
        LargeHatchingCase{"Oblique", 3000, 30, 30, "Y", 1},
        LargeHatchingCase{"SteepHeights", 2000, 120, 60, "Y", 40},
        LargeHatchingCase{"FromTheRightBehind", 4000, -150, 20, "N", 3},
        LargeHatchingCase{"FromTheLeft", 2500, -45, 45, "Y", 10},
        // The plan seen edge on: the lines of a cell fall within a dot or two.
        LargeHatchingCase{"EdgeOn", 20000, 90, 90, "Y", 1},
        LargeHatchingCase{"StraightFromAbove", 1500, 0, 0, "Y", 1},
        // Seen nearly from the side, a cell's lines lie side by side over the same
        // band of the screen, most of them on dots that earlier ones inked.
        LargeHatchingCase{"NearlyFromTheSide", 5000, 90, 89, "Y", 1, true},
        LargeHatchingCase{"NearlyFromTheSideBehind", 5000, -90, 89, "Y", 1, true},
        LargeHatchingCase{"NearlyFromTheSideFar", 20000, 90, 89, "N", 1, true},
        // Sixty thousand lines a cell, a few dots apart where they cross the screen.
        LargeHatchingCase{"StripesFromTheSideHuge", 3e4f, 0, 89, "Y", 0.001f, true},
        LargeHatchingCase{"StripesFromTheSideHugeBehind", 3e4f, 180, 89, "Y", 0.001f, true},
        LargeHatchingCase{"StripesFromTheSideHugeAcross", 3e4f, -90, 88, "N", 2, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Stripes seen nearly from the side at a large scale: each cell's lines lie a dot or less apart
// along their course, most of them one dot on from a line drawn just before, forward (lines
// moving down the screen, seen from the front) or back (moving up, seen from behind). Every cell
// that crosses the screen's middle column is the same as its lines drawn one by one.
class TranslatedHatching : public SolidTest, public ::testing::WithParamInterface<float> {};

TEST_P(TranslatedHatching, CellsAsTheirLinesOneByOne) {
  std::vector<std::vector<float>> z(50, std::vector<float>(50, 0));
  for (auto& row : z) {
    for (size_t i = 0; i < row.size(); ++i) row[i] = static_cast<float>(i % 2) * 100;
  }
  SetGrid(Steps(50, 1), Steps(50, 1), z);
  ConditionRecord& r = conditionRecord;
  r.solidHorizontalAngle = GetParam();
  r.solidElevationAngle = 89;
  r.solidScale = 1e4f;
  r.solidDensity = "H";
  SetUpPage();
  StartWireFrame();
  const SolidView& v = solidView;
  const float middle = static_cast<float>(320 - v.originX);
  int cells = 0, inked = 0;
  for (int p = 2; p <= v.P; ++p) {
    for (int q = 2; q <= v.Q; ++q) {
      const float xs[] = {v.X(p - 1, q - 1), v.X(p, q - 1), v.X(p - 1, q), v.X(p, q)};
      if (middle < *std::min_element(xs, xs + 4) || middle > *std::max_element(xs, xs + 4)) {
        continue;
      }
      ++cells;
      inked += SameCellAsLiteral(p, q);
    }
  }
  EXPECT_GT(cells, 40);
  EXPECT_GT(inked, 10000) << "the cells reach the screen";
}

INSTANTIATE_TEST_SUITE_P(Views, TranslatedHatching, ::testing::Values(0.0f, 180.0f),
                         [](const auto& info) { return info.param == 0 ? "Front" : "Behind"; });

// A wall along the front edge of a low plain, seen from a low angle, hides the plain behind it.
void WallInFront(const char* hidden) {
  std::vector<std::vector<float>> z(4, std::vector<float>(4, 0));
  for (float& v : z[2]) v = 70;  // a ridge along the third Y row, the front edge low before it
  MapTest::SetGrid({0, 10, 20, 30}, {0, 10, 20, 30}, z);
  ConditionRecord& r = conditionRecord;
  r.solidHorizontalAngle = 0;
  r.solidElevationAngle = 20;
  r.solidScale = 6;
  r.solidHeightScale = 1;
  r.solidBaseLevel = 0;
  r.solidHiddenLine = hidden;
  SolidTest::StartWireFrame();
  DrawWireMesh();
}

// The dots strictly inside the quadrilateral of surface points a, b, c, d (in order).
int InsideQuad(int colour, std::array<std::pair<int, int>, 4> pts) {
  SolidView& v = solidView;
  float px[4], py[4];
  for (int i = 0; i < 4; ++i) {
    px[i] = static_cast<float>(v.originX) + v.X(pts[i].first, pts[i].second);
    py[i] = static_cast<float>(v.originY) + v.Y(pts[i].first, pts[i].second);
  }
  int n = 0;
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 640; ++x) {
      bool inside = true;
      float sign = 0;
      for (int i = 0; i < 4 && inside; ++i) {
        const int j = (i + 1) % 4;
        const float cross = (px[j] - px[i]) * (y - py[i]) - (py[j] - py[i]) * (x - px[i]);
        if (std::fabs(cross) < 2 * std::hypot(px[j] - px[i], py[j] - py[i])) inside = false;
        if (sign == 0) sign = cross;
        if (cross * sign < 0) inside = false;
      }
      n += inside && MapTest::Dot(x, y) == colour;
    }
  }
  return n;
}

// The dots inside the cells of the ridge's front face, between Y rows 3 and 4.
int InsideFace(int colour) {
  int n = 0;
  for (int p = 2; p <= 4; ++p) n += InsideQuad(colour, {{{p - 1, 3}, {p, 3}, {p, 4}, {p - 1, 4}}});
  return n;
}

TEST_F(WireFrameTest, HiddenLinesLeaveNothingOfFartherCellsInsideANearerOne) {
  WallInFront("N");
  EXPECT_GT(InsideFace(kMeshEntry), 20) << "without the erase the plain shows through";
  SetUpPage();
  WallInFront("Y");
  EXPECT_EQ(InsideFace(kMeshEntry), 0);
  EXPECT_EQ(InsideFace(kSolidFrameEntry), 0);
}

// After "Y" the only entry-10 dots of the mesh are those of the base frame.
TEST_F(WireFrameTest, HiddenLinesLeaveNoOutlineBehind) {
  for (auto shape : {solid_test::Shape::kHill, solid_test::Shape::kRidges}) {
    SetUpPage();
    SetGrid(Steps(8, 10), Steps(6, 10), solid_test::ShapeValues(shape, 8, 6, 5));
    conditionRecord.solidHiddenLine = "Y";
    FitView(60, 30, "Y");
    ProjectGrid();
    SetWireFramePalette();
    SetPictureCoordinates();
    DrawBaseFrame();
    const std::vector<uint8_t> frame = Page();
    SetUpPage();
    StartWireFrame();
    DrawWireMesh();
    const std::vector<uint8_t> mesh = Page();
    int stray = 0, lost = 0;
    for (size_t d = 0; d < mesh.size(); ++d) {
      stray += mesh[d] == kSolidFrameEntry && frame[d] != kSolidFrameEntry;
      lost += frame[d] == kSolidFrameEntry && mesh[d] != kSolidFrameEntry;
    }
    EXPECT_EQ(stray, 0) << solid_test::ShapeName(shape);
    EXPECT_LT(lost, 40) << "the mesh's edges meet the frame at its corners";
    EXPECT_GT(CountAll(kMeshEntry), 200);
  }
}

// "N" and "M" erase nothing: every dot of every mesh edge stands in entry 9, or in entry 10 where
// the base frame drawn after the back edges covers it; "M" adds the back walls in entry 10 and
// nothing else.
TEST_F(WireFrameTest, NAndMEraseNothingAndMDrawsTheBackWalls) {
  SetGrid(Steps(6, 10), Steps(5, 10), solid_test::ShapeValues(solid_test::Shape::kRandom, 6, 5, 9));
  FitView(30, 30, "Y");
  // Every mesh edge alone, in entry 9.
  ProjectGrid();
  SetPictureCoordinates();
  const SolidView& v = solidView;
  for (int p = 1; p <= v.P; ++p) {
    for (int q = 1; q <= v.Q; ++q) {
      if (p > 1) pc98::Line(v.X(p - 1, q), v.Y(p - 1, q), v.X(p, q), v.Y(p, q), kMeshEntry);
      if (q > 1) pc98::Line(v.X(p, q - 1), v.Y(p, q - 1), v.X(p, q), v.Y(p, q), kMeshEntry);
    }
  }
  const std::vector<uint8_t> edges = Page();
  std::vector<uint8_t> pictures[2];
  const char* modes[] = {"N", "M"};
  for (int i = 0; i < 2; ++i) {
    SetUpPage();
    conditionRecord.solidHiddenLine = modes[i];
    StartWireFrame();
    DrawWireMesh();
    pictures[i] = Page();
    int edgeDots = 0, frameDots = 0;
    for (size_t d = 0; d < edges.size(); ++d) {
      if (edges[d] != kMeshEntry) continue;
      ++edgeDots;
      frameDots += pictures[i][d] == kSolidFrameEntry;
      ASSERT_NE(pictures[i][d], 0) << modes[i] << " dot " << d % 640 << "," << d / 640;
    }
    EXPECT_LT(frameDots, 30) << modes[i] << " of " << edgeDots;
  }
  int walls = 0;
  for (size_t d = 0; d < edges.size(); ++d) {
    if (pictures[0][d] == pictures[1][d]) continue;
    // The back walls, drawn after the back edges, cover them in places.
    ASSERT_EQ(pictures[1][d], kSolidFrameEntry);
    ASSERT_TRUE(pictures[0][d] == 0 || pictures[0][d] == kMeshEntry);
    walls += pictures[0][d] == 0;
  }
  EXPECT_GT(walls, 100);
  // The back walls stand 2 dots below the base plane at the back corner.
  EXPECT_EQ(Dot(ScreenX(v.X(v.P, 1)), v.originY + v.backBaseY + 2), kSolidFrameEntry);
}

// The seed of the hidden-line erase stands a dot off the front corner's wall: to the left where
// the p axis runs steeply (alpha above 1.2), to the right where it runs flat (below 0.4), with
// alpha as the dimension conversion leaves it; between the two it stays on the corner. The rows
// run in turn in one process, so a view also shows that it does not take the last one's shift.
struct SeedCase {
  const char* name;
  float angle;
  float elevation;
  const char* dimension;
  int seedShift;
};

void PrintTo(const SeedCase& c, std::ostream* os) {
  *os << c.name;
}

class SeedShift : public SolidTest, public ::testing::WithParamInterface<SeedCase> {};

TEST_P(SeedShift, FollowsThePlanAngle) {
  const SeedCase& c = GetParam();
  SetGrid({0, 10, 20}, {0, 10}, {{1, 2, 3}, {4, 5, 6}});
  ConditionRecord& r = conditionRecord;
  r.solidHorizontalAngle = c.angle;
  r.solidElevationAngle = c.elevation;
  r.solidDimensionConversion = c.dimension;
  r.solidScale = 5;
  ProjectGrid();
  SetPictureCoordinates();
  DrawBaseFrame();
  const SolidView& v = solidView;
  EXPECT_EQ(v.seedShift, c.seedShift);
  EXPECT_EQ(HiddenEraseSeed().x, ScreenX(v.X(1, v.Q)) + c.seedShift);
  EXPECT_EQ(HiddenEraseSeed().y, v.originY + v.frontBaseY);
}

INSTANTIATE_TEST_SUITE_P(
    Angles, SeedShift,
    ::testing::Values(SeedCase{"Steep", 80, 30, "Y", -1}, SeedCase{"Between", 45, 30, "Y", 0},
                      SeedCase{"Flat", 10, 30, "Y", 1}, SeedCase{"FlatAgain", 30, 30, "Y", 0},
                      // -170 folds to 10 degrees.
                      SeedCase{"FoldedFromBehind", -170, 30, "Y", 1},
                      // 60 degrees seen from 80 above: the conversion folds alpha to 0.29.
                      SeedCase{"ConversionFlattens", 60, 80, "N", 1},
                      SeedCase{"WithoutConversion", 60, 80, "Y", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The walls: a vertical in entry 10 from 2 dots below the base plane up to every front point.
TEST_F(WireFrameTest, FrontWallsStandUnderTheFrontEdges) {
  SetGrid({0, 10, 20}, {0, 10}, {{10, 10, 10}, {10, 10, 10}});
  ConditionRecord& r = conditionRecord;
  r.solidHorizontalAngle = 45;
  r.solidElevationAngle = 30;
  r.solidScale = 5;
  r.solidHeightScale = 1;
  r.solidBaseLevel = 0;
  ProjectGrid();
  SetPictureCoordinates();
  DrawFrontWalls();
  const SolidView& v = solidView;
  // The front corner (1, Q): from its base point 2 dots lower up to the surface, 10 * 0.5 * 5
  // = 25 dots above the base plane.
  const int x = ScreenX(v.X(1, v.Q));
  const int base = v.originY + v.frontBaseY;
  EXPECT_EQ(Count(x, base - 25, x, base + 2, kSolidFrameEntry), 28);
  EXPECT_EQ(Dot(x, base - 26), 0);
  EXPECT_EQ(Dot(x, base + 3), 0);
  // The other front points: the right corner and the middle of the front edge, the left corner.
  for (auto [p, q] : {std::pair{v.P, v.Q}, std::pair{2, v.Q}, std::pair{1, 1}}) {
    const int px = ScreenX(v.X(p, q));
    EXPECT_GE(Count(px, 0, px, 399, kSolidFrameEntry), 27) << p << "," << q;
  }
}

struct ScaleCase {
  const char* name;
  float right;  // the right corner's value
  float max;    // gridMax
  float base;
  float top;  // the scale's top value
};

void PrintTo(const ScaleCase& c, std::ostream* os) {
  *os << c.name;
}

class ZScale : public SolidTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ZScale, TopValueAndBar) {
  const ScaleCase& c = GetParam();
  // Angle 45: the right corner (P, Q) is the last X and the last Y point.
  SetGrid({0, 10}, {0, 10}, {{c.max, c.max}, {c.max, c.right}});
  ConditionRecord& r = conditionRecord;
  r.gridMax = c.max;
  r.solidHorizontalAngle = 45;
  r.solidElevationAngle = 90;
  r.solidScale = 4;
  r.solidHeightScale = 1;
  r.solidBaseLevel = c.base;
  ProjectGrid();
  SetWireFramePalette();
  SetPictureCoordinates();
  DrawZScale();
  const SolidView& v = solidView;
  const int k = static_cast<int>(std::lround((c.top - c.base) * 4));
  const int xr = ScreenX(v.X(v.P, v.Q));
  const int yr = v.originY + v.rightBaseY;
  EXPECT_EQ(Dot(xr + 4, yr), kSolidFrameEntry);
  EXPECT_EQ(Dot(xr + 16, yr), kSolidFrameEntry);
  EXPECT_EQ(Dot(xr + 12, yr - k), kSolidFrameEntry);
  EXPECT_EQ(Dot(xr + 16, yr - k), kSolidFrameEntry);
  EXPECT_EQ(Dot(xr + 3, yr), 0);
  const std::string top = WrittenNumber(c.top);
  const int tx = static_cast<int>(std::nearbyint(v.originX + v.X(v.P, v.Q) + 17));
  if (yr - 3 - k >= 0 && yr - 3 - k <= 384) {
    EXPECT_EQ(ReadGlyphs(tx, yr - 3 - k, static_cast<int>(top.size()), kGlyphSet8x8), top);
  }
  EXPECT_EQ(ReadGlyphs(tx, yr - 3, 1, kGlyphSet8x8), WrittenNumber(c.base).substr(0, 1));
}

INSTANTIATE_TEST_SUITE_P(
    Corners, ZScale,
    ::testing::Values(
        // The corner at the base level: the middle of the range, to one digit.
        ScaleCase{"CornerAtBase", 0, 60, 0, 30},
        // A low corner (dm / dr >= 2) takes the middle as well.
        ScaleCase{"LowCorner", 10, 60, 0, 30},
        // A high corner takes its own value, to one digit.
        ScaleCase{"HighCorner", 43, 60, 0, 40},
        // A corner below the base with the maximum above it runs the bar downward.
        ScaleCase{"CornerBelowBase", -20, 60, 0, -20}, ScaleCase{"RaisedBase", 50, 60, 20, 50}),
    [](const auto& info) { return info.param.name; });

TEST_F(WireFrameTest, CornerLabelsNameTheirDataPoints) {
  SetGrid({0, 10, 25}, {-5, 5}, {{1, 2, 3}, {4, 5, 6}});
  ConditionRecord& r = conditionRecord;
  r.solidHorizontalAngle = 135;  // row 0: p runs along Y, q backwards along X
  r.solidElevationAngle = 30;
  r.solidScale = 8;
  ProjectGrid();
  SetPictureCoordinates();
  DrawSolidCornerLabels();
  const SolidView& v = solidView;
  EXPECT_EQ(v.cornerLabels[kLeftLabel], "(25,-5)");
  EXPECT_EQ(v.cornerLabels[kFrontLabel], "(0,-5)");
  EXPECT_EQ(v.cornerLabels[kRightLabel], "(0,5)");
  for (int i : {kLeftLabel, kFrontLabel, kRightLabel}) {
    const std::string& text = v.cornerLabels[i];
    EXPECT_EQ(ReadGlyphs(v.labelX[i], v.labelY[i], static_cast<int>(text.size()), kGlyphSet8x14),
              text)
        << i;
  }
  EXPECT_EQ(v.labelX[kLeftLabel], v.originX - 8 * 7 - 2);
  EXPECT_EQ(v.labelY[kFrontLabel], v.originY + v.frontBaseY + 2);
}

// A scale far beyond the screen draws what falls on it and ends.
TEST_F(WireFrameTest, HugeScaleDrawsAClippedPicture) {
  SetGrid(Steps(5, 10), Steps(5, 10), solid_test::ShapeValues(solid_test::Shape::kHill, 5, 5, 1));
  ConditionRecord& r = conditionRecord;
  r.solidHorizontalAngle = 30;
  r.solidElevationAngle = 30;
  r.solidScale = 1e6f;
  r.solidHiddenLine = "Y";
  DrawSolidView();
  EXPECT_FLOAT_EQ(r.solidScale, 1e6f);
  r.solidScale = 60;
  SetUpPage();
  DrawSolidView();
  EXPECT_GT(CountAll(kMeshEntry) + CountAll(kSolidFrameEntry), 0);
}

double Milliseconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// A state or data file may hold any scale: a 50 by 50 view draws in a moment at every one, the
// wire frame with its densest hatching included (at a scale of a million a cell would hold 2^17
// lines in each direction, and the whole picture a billion).
struct AnyScaleCase {
  const char* name;
  float scale;
  const char* style;
  const char* hidden;
  float angle;
  float elevation;
  bool stripes = false;  // 0 and 100 in turn across X instead of a hill
};

void PrintTo(const AnyScaleCase& c, std::ostream* os) {
  *os << c.name;
}

class AnyScale : public SolidTest, public ::testing::WithParamInterface<AnyScaleCase> {};

TEST_P(AnyScale, FiftyByFiftyDrawsInAMoment) {
  const AnyScaleCase& c = GetParam();
  std::vector<std::vector<float>> z = solid_test::ShapeValues(solid_test::Shape::kHill, 50, 50, 1);
  if (c.stripes) {
    for (auto& row : z) {
      for (size_t i = 0; i < row.size(); ++i) row[i] = static_cast<float>(i % 2) * 100;
    }
  }
  SetGrid(Steps(50, 1), Steps(50, 1), z);
  ConditionRecord& r = conditionRecord;
  r.solidScale = c.scale;
  r.solidStyle = c.style;
  r.solidHiddenLine = c.hidden;
  r.solidDensity = "H";
  r.solidHorizontalAngle = c.angle;
  r.solidElevationAngle = c.elevation;
  r.solidStartValue = 10;
  const double start = Milliseconds();
  DrawSolidView();
  const double elapsed = Milliseconds() - start;
  // Generous for a loaded machine, and ten times that under the sanitizers: the program itself
  // takes a few milliseconds, some tens for stripes seen from the side at a scale of 100,000
  // (some 250,000 distinct lines cross the screen, most a dot on from one drawn before) and up to
  // about a hundred at ten million, where every line drawn by itself took 40 seconds.
#if defined(__SANITIZE_ADDRESS__)
  constexpr double kSlowdown = 10;
#else
  constexpr double kSlowdown = 1;
#endif
  EXPECT_LT(elapsed, 3000 * kSlowdown) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Scales, AnyScale,
    ::testing::Values(AnyScaleCase{"Fitting", 0, "W", "Y", 30, 30},
                      AnyScaleCase{"TenThousand", 1e4f, "W", "N", 30, 30},
                      AnyScaleCase{"TenThousandHidden", 1e4f, "W", "Y", 30, 30},
                      AnyScaleCase{"MillionBackWalls", 1e6f, "W", "M", 30, 30},
                      AnyScaleCase{"MillionHidden", 1e6f, "W", "Y", 30, 30},
                      AnyScaleCase{"MillionEdgeOn", 1e6f, "W", "N", 90, 90},
                      AnyScaleCase{"StripesNearlyFromTheSide", 1e5f, "W", "N", 0, 89, true},
                      AnyScaleCase{"StripesNearlyFromTheSideAcross", 1e5f, "W", "N", -90, 89, true},
                      AnyScaleCase{"StripesFarNearlyFromTheSide", 1e7f, "W", "N", 180, 89, true},
                      AnyScaleCase{"Largest", 3.4e38f, "W", "Y", -60, 45},
                      AnyScaleCase{"MillionSurface", 1e6f, "S", "N", 30, 30},
                      AnyScaleCase{"LargestSurface", 3.4e38f, "S", "N", 150, 10}),
    [](const auto& info) { return std::string(info.param.name); });

// A solid view stops at once, with the switched-off machine's status, when the machine is
// switched off while it draws.
struct SolidStyleCase {
  const char* name;
  const char* style;
  const char* hidden;
};

void PrintTo(const SolidStyleCase& c, std::ostream* os) {
  *os << c.name;
}

class SolidSwitchedOff : public SolidTest, public ::testing::WithParamInterface<SolidStyleCase> {
 protected:
  void TearDown() override { pc98::machine().poweredOff = 0; }
};

TEST_P(SolidSwitchedOff, DrawingEndsWithStatusThree) {
  SetGrid(Steps(12, 1), Steps(12, 1), solid_test::ShapeValues(solid_test::Shape::kHill, 12, 12, 1));
  conditionRecord.solidStyle = GetParam().style;
  conditionRecord.solidHiddenLine = GetParam().hidden;
  FitView(45, 30, "Y");
  EXPECT_EXIT(
      {
        pc98::machine().poweredOff = 1;
        DrawSolidView();
        std::exit(0);
      },
      ::testing::ExitedWithCode(pc98::kPowerOffStatus), "");
}

INSTANTIATE_TEST_SUITE_P(Styles, SolidSwitchedOff,
                         ::testing::Values(SolidStyleCase{"WireFrame", "W", "N"},
                                           SolidStyleCase{"HiddenLines", "W", "Y"},
                                           SolidStyleCase{"Surface", "S", "N"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zemo
