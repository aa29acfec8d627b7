// ZEMOD: the solid program's start, the projection and placement of the picture, the wire frame,
// the front walls, the height scale and the corner labels.
//
// Every quantity is a 4-byte real computed in the order its formula is written, and every rounded
// position goes to the nearest dot with halves to even, so that each line lands on the dots the
// picture has always had.
#include "draw/zemod.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "common/gen2_line.h"
#include "common/gen2_number.h"
#include "common/gen2_text.h"
#include "common/gen_zemo_codes.h"
#include "common/gen_zemo_panel.h"
#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "draw/zemosd.h"
#include "main/zemoc2.h"
#include "platform/graphics.h"
#include "platform/program.h"
#include "platform/text.h"

namespace zemo {

SolidView solidView;

namespace {

constexpr int kTitleSolidView = 5;
constexpr float kPi = 3.14159f;
constexpr float kHalfPi = 1.570795f;
// A rounded position is held here, beyond any screen, so that sums of positions stay in 32 bits.
constexpr float kFarDot = 1 << 29;

SolidView& V() {
  return solidView;
}

// The data point (i, j) that lands on plan point (p, q) in the view's quadrant.
struct DataPoint {
  int i;
  int j;
};
DataPoint DataPointAt(int p, int q) {
  const int nx = conditionRecord.xPointCount;
  const int ny = conditionRecord.yPointCount;
  switch (V().viewQuadrant) {
    case 0:
      return {nx - q + 1, p};
    case 1:
      return {p, q};
    case 2:
      return {q, ny - p + 1};
    default:
      return {nx - p + 1, ny - q + 1};
  }
}

// The plan angles from the horizontal angle and the elevation's cosine and sine.
void ViewingAngles() {
  SolidView& v = V();
  const ConditionRecord& r = conditionRecord;
  float a = r.solidHorizontalAngle;
  if (a == -180) a = 180;
  v.alpha = a * kPi / 180;
  if (v.alpha < 0) v.alpha = v.alpha + kPi;
  if (v.alpha > kHalfPi) v.alpha = v.alpha - kHalfPi;
  v.beta = kHalfPi - v.alpha;
  const float epsilon = r.solidElevationAngle * kPi / 180;
  v.ce = std::cos(epsilon);
  v.se = std::sin(epsilon);
  if (r.solidDimensionConversion == "N") {
    if (v.alpha != kHalfPi) v.alpha = std::atan(std::tan(v.alpha) * v.ce);
    if (v.beta != kHalfPi) v.beta = std::atan(std::tan(v.beta) * v.ce);
    v.ce = 1;
    v.se = 1;
  }
  if (a > 90) {
    v.viewQuadrant = 0;
  } else if (a >= 0) {
    v.viewQuadrant = 1;
  } else if (a > -90) {
    v.viewQuadrant = 2;
  } else {
    v.viewQuadrant = 3;
  }
}

// P, Q, the plan distances and the values of the viewing table's row.
void PlanGrid() {
  SolidView& v = V();
  const int nx = conditionRecord.xPointCount;
  const int ny = conditionRecord.yPointCount;
  const bool across = v.viewQuadrant == 1 || v.viewQuadrant == 3;
  v.P = across ? nx : ny;
  v.Q = across ? ny : nx;
  v.planU.assign(static_cast<size_t>(v.P + 1), 0);
  v.planV.assign(static_cast<size_t>(v.Q + 1), 0);
  for (int p = 1; p <= v.P; ++p) {
    switch (v.viewQuadrant) {
      case 0:
        v.planU[p] = yCoord(1, p);
        break;
      case 1:
        v.planU[p] = xCoord(1, p);
        break;
      case 2:
        v.planU[p] = yCoord(1, ny) - yCoord(1, ny - p + 1);
        break;
      default:
        v.planU[p] = xCoord(1, nx) - xCoord(1, nx - p + 1);
        break;
    }
  }
  for (int q = 1; q <= v.Q; ++q) {
    switch (v.viewQuadrant) {
      case 0:
        v.planV[q] = xCoord(1, nx) - xCoord(1, nx - q + 1);
        break;
      case 1:
        v.planV[q] = yCoord(1, q);
        break;
      case 2:
        v.planV[q] = xCoord(1, q);
        break;
      default:
        v.planV[q] = yCoord(1, ny) - yCoord(1, ny - q + 1);
        break;
    }
  }
  v.Umax = v.planU[v.P];
  v.Vmax = v.planV[v.Q];
  const size_t points = static_cast<size_t>((v.P + 1) * (v.Q + 1));
  v.pointZ.assign(points, 0);
  v.screenX.assign(points, 0);
  v.screenY.assign(points, 0);
  for (int p = 1; p <= v.P; ++p) {
    for (int q = 1; q <= v.Q; ++q) {
      const DataPoint d = DataPointAt(p, q);
      v.Z(p, q) = gridValue(d.i, d.j);
    }
  }
}

void ProjectPoints() {
  SolidView& v = V();
  const float cosA = std::cos(v.alpha);
  const float cosB = std::cos(v.beta);
  const float sinA = std::sin(v.alpha);
  const float sinB = std::sin(v.beta);
  v.frontBaseY = RoundedDot(v.Vmax * sinB * v.ce * v.s);
  v.backBaseY = RoundedDot(-v.Umax * sinA * v.ce * v.s);
  v.rightBaseY = v.frontBaseY + v.backBaseY;
  v.topY = v.frontBaseY;
  for (int p = 1; p <= v.P; ++p) {
    for (int q = 1; q <= v.Q; ++q) {
      const float u = v.planU[p];
      const float w = v.planV[q];
      const float z = v.Z(p, q);
      v.X(p, q) = (u * cosA + w * cosB) * v.s;
      v.Y(p, q) = (w * sinB - u * sinA) * v.ce * v.s - (z - v.base) * v.se * v.h * v.s;
      if (v.Y(p, q) < static_cast<float>(v.topY)) v.topY = RoundedDot(v.Y(p, q));
    }
  }
}

std::string CornerLabel(int p, int q) {
  const DataPoint d = DataPointAt(p, q);
  return "(" + WrittenNumber(xCoord(0, d.i)) + "," + WrittenNumber(yCoord(0, d.j)) + ")";
}

// Size, place, labels and printFrame of the projected picture.
void PlacePicture() {
  SolidView& v = V();
  ConditionRecord& r = conditionRecord;
  v.cornerLabels = {CornerLabel(1, 1), CornerLabel(1, v.Q), CornerLabel(v.P, v.Q)};
  const int L = static_cast<int>(v.cornerLabels[kLeftLabel].size());
  const int F = static_cast<int>(v.cornerLabels[kFrontLabel].size());
  const int R = static_cast<int>(v.cornerLabels[kRightLabel].size());
  const float t = r.solidDimensionConversion == "N" ? v.alpha : std::atan(std::tan(v.alpha) * v.ce);
  v.labelShift = (t < 0.83f ? -1 : 0) + (t < 0.58f ? -1 : 0);
  const int R2 = R + v.labelShift;

  const int32_t W = RoundedDot(v.X(v.P, v.Q));
  v.pictureWidth = W;
  v.pictureHeight = v.frontBaseY - v.topY + 20;
  const float halfW = static_cast<float>(W) / 2;
  if (r.solidStyle == "S") {
    v.originX = RoundedDot(320 - halfW - static_cast<float>(R2 - L + 48) / 2);
  } else {
    v.originX = RoundedDot(320 - halfW);
  }
  v.originY = RoundedDot(static_cast<float>(v.pictureHeight) / 2 -
                         static_cast<float>(v.frontBaseY + 20) + 200);

  v.labelX[kLeftLabel] = v.originX - 8 * L - 2;
  v.labelY[kLeftLabel] = v.originY;
  v.labelX[kFrontLabel] =
      RoundedDot(static_cast<float>(v.originX) + v.X(1, v.Q) - static_cast<float>(4 * F));
  v.labelY[kFrontLabel] = v.originY + v.frontBaseY + 2;
  v.labelX[kRightLabel] = v.originX + W + 8 * v.labelShift;
  v.labelY[kRightLabel] = v.originY + v.rightBaseY + 8;
  v.legendX = v.originX + W + 8 * R2 + 4;

  r.printFrameX = 320 - halfW - 85;
  r.printFrameY = 200 - static_cast<float>(v.pictureHeight) / 2 - 20;
  r.printFrameWidth = static_cast<float>(W + 170);
  r.printFrameHeight = static_cast<float>(v.pictureHeight + 40);
}

// Surface point (p, q) in picture coordinates.
void LineToPoint(int p, int q, int colour) {
  pc98::LineTo(V().X(p, q), V().Y(p, q), colour);
}
// A line between two surface points.
void PointLine(int p1, int q1, int p2, int q2, int colour) {
  pc98::Line(V().X(p1, q1), V().Y(p1, q1), V().X(p2, q2), V().Y(p2, q2), colour);
}

// ---- Hatching
//
// A cell's hatching lines run between two rails, the cell's edges: line i of n starts at the
// fraction i / (n + 1) along one rail and ends at the same fraction along the other. At a scale
// far beyond the screen a cell holds up to 2^29 lines, of which only a few reach the screen; the
// lines are therefore taken in ranges, and a range is left out when none of its lines can put a
// dot on the screen, or drawn once when all its lines have the same rounded ends. Each rounded
// coordinate moves monotonically with i, so the ends of a range's first and last line bound the
// ends of every line between them.

struct HatchRail {
  float x;
  float y;
  float dy;
};

struct HatchFamily {
  HatchRail from;
  HatchRail to;
  float dx;       // both rails move by f times dx across
  bool downward;  // y - f * dy along the rails, else y + f * dy
  int32_t count;
};

struct HatchLine {
  int32_t x1, y1, x2, y2;
  bool operator==(const HatchLine&) const = default;
};

HatchLine HatchLineAt(const HatchFamily& h, int32_t i) {
  const float f = static_cast<float>(i) / static_cast<float>(h.count + 1);
  const auto y = [&](const HatchRail& r) { return h.downward ? r.y - f * r.dy : r.y + f * r.dy; };
  return {RoundedDot(h.from.x + f * h.dx), RoundedDot(y(h.from)), RoundedDot(h.to.x + f * h.dx),
          RoundedDot(y(h.to))};
}

void DrawHatchLine(const HatchLine& l) {
  pc98::Line(l.x1, l.y1, l.x2, l.y2, kMeshEntry);
}

// A line's end on the screen: the window puts picture dot x at originX + x, held within 2^29
// dots of the screen.
int64_t CourseEnd(int32_t v, int32_t origin) {
  constexpr int64_t kFar = int64_t{1} << 29;
  return std::clamp<int64_t>(int64_t{v} + origin, -kFar, kFar);
}

LineCourse CourseOf(const HatchLine& l) {
  return CourseBetween(CourseEnd(l.x1, V().originX), CourseEnd(l.y1, V().originY),
                       CourseEnd(l.x2, V().originX), CourseEnd(l.y2, V().originY));
}

int64_t FloorDiv(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

LineCourse CourseBetween(int64_t ax, int64_t ay, int64_t bx, int64_t by) {
  const int64_t dx = bx - ax;
  const int64_t dy = by - ay;
  LineCourse c;
  c.xMajor = std::abs(dx) >= std::abs(dy);
  const bool reversed = c.xMajor ? dx < 0 : dy < 0;
  const int64_t px = reversed ? bx : ax;
  const int64_t py = reversed ? by : ay;
  c.major = c.xMajor ? px : py;
  c.minor = c.xMajor ? py : px;
  c.n = c.xMajor ? std::abs(dx) : std::abs(dy);
  const int64_t d = c.xMajor ? dy : dx;
  c.dMinor = reversed ? -d : d;
  return c;
}

int64_t CourseOffset(const LineCourse& c, int64_t i) {
  return FloorDiv(2 * i * c.dMinor + c.n, 2 * std::max<int64_t>(c.n, 1));
}

namespace {

// The first step after step i at which the course moves across to another offset.
int64_t NextOffsetChange(const LineCourse& c, int64_t i) {
  if (c.dMinor == 0) return INT64_MAX;
  const int64_t twoN = 2 * std::max<int64_t>(c.n, 1);
  const int64_t m = CourseOffset(c, i);
  if (c.dMinor > 0) {
    // The first step whose 2 j dMinor + n reaches 2n (m + 1).
    return -FloorDiv(-(twoN * (m + 1) - c.n), 2 * c.dMinor);
  }
  // The first step whose 2 j dMinor + n falls below 2n m.
  return FloorDiv(c.n - twoN * m, -2 * c.dMinor) + 1;
}

// The dots of a course one dot farther along its major axis (ahead +1) or one dot nearer (-1)
// than a course already drawn, that the drawn one does not hold: where the drawn course moves
// across at the next step (at the previous one), and the far end (the near end).
void DrawCourseAhead(const LineCourse& c, int ahead) {
  const int64_t majorEnd = c.xMajor ? 639 : 399;
  const int64_t minorEnd = c.xMajor ? 399 : 639;
  const int64_t lo = std::max<int64_t>(0, -c.major);
  const int64_t hi = std::min<int64_t>(c.n, majorEnd - c.major);
  const auto dot = [&](int64_t i) {
    const int64_t minor = c.minor + CourseOffset(c, i);
    if (minor < 0 || minor > minorEnd) return;
    const int64_t major = c.major + i;
    const auto x = static_cast<int>(c.xMajor ? major : minor);
    const auto y = static_cast<int>(c.xMajor ? minor : major);
    pc98::PSetDot(x, y, kMeshEntry);
  };
  if (lo > hi) return;
  if (ahead > 0) {
    // The last step of every run of one offset, and the far end.
    for (int64_t i = lo; i <= hi;) {
      const int64_t next = NextOffsetChange(c, i);
      const int64_t last = std::min(next - 1, c.n);
      if (last <= hi) dot(last);
      if (next > hi) break;
      i = next;
    }
    return;
  }
  // The first step of every run of one offset, and the near end.
  if (lo == 0 || CourseOffset(c, lo - 1) != CourseOffset(c, lo)) dot(lo);
  for (int64_t i = NextOffsetChange(c, lo); i <= hi; i = NextOffsetChange(c, i)) dot(i);
}

// The hatching of a cell is all in one entry, so its picture is the union of its lines' dots,
// whatever their order. Seen nearly from the side at a huge scale, hundreds of thousands of
// lines cross the screen, each a dot along its major axis from one drawn before: of such a line
// only the dots the earlier one lacks are drawn, a few where hundreds would be.
struct DrawnCourses {
  std::array<LineCourse, 4> courses;
  size_t count = 0;
  size_t next = 0;
};
DrawnCourses drawnCourses;

void DrawHatchLineOnce(const HatchLine& l) {
  DrawnCourses& d = drawnCourses;
  const LineCourse c = CourseOf(l);
  for (size_t k = 0; k < d.count; ++k) {
    LineCourse& drawn = d.courses[k];
    if (drawn == c) return;
    const bool sameShape = drawn.xMajor == c.xMajor && drawn.n == c.n && drawn.dMinor == c.dMinor &&
                           drawn.minor == c.minor;
    if (sameShape && std::abs(drawn.major - c.major) == 1) {
      DrawCourseAhead(c, c.major > drawn.major ? 1 : -1);
      drawn = c;
      return;
    }
  }
  DrawHatchLine(l);
  d.courses[d.next] = c;
  d.next = (d.next + 1) % d.courses.size();
  d.count = std::min(d.count + 1, d.courses.size());
}

// A point of the screen's dot grid, in 64 bits: rounded picture positions lie within 2^29 of 0,
// so the products below stay far inside the range.
struct WideDot {
  int64_t x;
  int64_t y;
};

// True when the convex hull of the points lies wholly on one side of the screen (grown by two
// dots, for the dots a line puts beside its ideal course) along the direction n.
bool SeparatedAlong(const std::array<WideDot, 8>& hull, int64_t nx, int64_t ny) {
  if (nx == 0 && ny == 0) return false;
  constexpr int64_t kMargin = 2;
  const WideDot screen[] = {{-kMargin, -kMargin},
                            {639 + kMargin, -kMargin},
                            {-kMargin, 399 + kMargin},
                            {639 + kMargin, 399 + kMargin}};
  int64_t hullLow = INT64_MAX;
  int64_t hullHigh = INT64_MIN;
  for (const WideDot& d : hull) {
    hullLow = std::min(hullLow, d.x * nx + d.y * ny);
    hullHigh = std::max(hullHigh, d.x * nx + d.y * ny);
  }
  int64_t screenLow = INT64_MAX;
  int64_t screenHigh = INT64_MIN;
  for (const WideDot& d : screen) {
    screenLow = std::min(screenLow, d.x * nx + d.y * ny);
    screenHigh = std::max(screenHigh, d.x * nx + d.y * ny);
  }
  return hullHigh < screenLow || hullLow > screenHigh;
}

// True when no line whose ends lie between those of lines a and b can reach the screen: the
// lines lie in the convex hull of the two boxes their starts and their ends span, and a hull
// that misses the screen is separated from it along an axis or across an edge between the boxes.
bool HatchRangeOffScreen(const HatchLine& a, const HatchLine& b) {
  const int64_t ox = V().originX;
  const int64_t oy = V().originY;
  const auto box = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2, WideDot* corners) {
    const int64_t left = std::min(x1, x2) + ox;
    const int64_t right = std::max(x1, x2) + ox;
    const int64_t top = std::min(y1, y2) + oy;
    const int64_t bottom = std::max(y1, y2) + oy;
    corners[0] = {left, top};
    corners[1] = {right, top};
    corners[2] = {left, bottom};
    corners[3] = {right, bottom};
  };
  std::array<WideDot, 8> hull;
  box(a.x1, a.y1, b.x1, b.y1, &hull[0]);
  box(a.x2, a.y2, b.x2, b.y2, &hull[4]);
  if (SeparatedAlong(hull, 1, 0) || SeparatedAlong(hull, 0, 1)) return true;
  for (int i = 0; i < 4; ++i) {
    for (int j = 4; j < 8; ++j) {
      if (SeparatedAlong(hull, hull[i].y - hull[j].y, hull[j].x - hull[i].x)) return true;
    }
  }
  return false;
}

// Lines first to last of the family, the first and the last given with their rounded ends.
void DrawHatchRange(const HatchFamily& h, int32_t first, const HatchLine& firstLine, int32_t last,
                    const HatchLine& lastLine) {
  if (firstLine == lastLine) {
    DrawHatchLineOnce(firstLine);
    return;
  }
  if (HatchRangeOffScreen(firstLine, lastLine)) return;
  constexpr int32_t kFewLines = 64;
  if (last - first < kFewLines) {
    // Lines on the same rounded ends stand next to each other: each is drawn once.
    HatchLine drawn = firstLine;
    DrawHatchLineOnce(drawn);
    for (int32_t i = first + 1; i <= last; ++i) {
      const HatchLine line = i == last ? lastLine : HatchLineAt(h, i);
      if (line == drawn) continue;
      drawn = line;
      DrawHatchLineOnce(drawn);
    }
    return;
  }
  const int32_t middle = first + (last - first) / 2;
  DrawHatchRange(h, first, firstLine, middle, HatchLineAt(h, middle));
  DrawHatchRange(h, middle + 1, HatchLineAt(h, middle + 1), last, lastLine);
}

void DrawHatchFamily(const HatchFamily& h) {
  if (h.count < 1) return;
  const HatchLine lastLine = HatchLineAt(h, h.count);
  DrawHatchRange(h, 1, HatchLineAt(h, 1), h.count, lastLine);
  // The family's last line ends the drawing, as the lines drawn one by one would.
  DrawHatchLine(lastLine);
}

// The hatching of the cell with the far corner (p, q) in both plan directions.
void DrawHatching(int p, int q) {
  SolidView& v = V();
  drawnCourses = DrawnCourses{};
  const float step = static_cast<float>(v.hatchStep);
  const int32_t nu = RoundedDot((v.planU[p] - v.planU[p - 1]) / step * v.s);
  const int32_t nv = RoundedDot((v.planV[q] - v.planV[q - 1]) / step * v.s);
  const float dxu = v.X(p, q) - v.X(p - 1, q);
  const float dxv = v.X(p, q) - v.X(p, q - 1);
  DrawHatchFamily({{v.X(p - 1, q - 1), v.Y(p - 1, q - 1), v.Y(p - 1, q - 1) - v.Y(p, q - 1)},
                   {v.X(p - 1, q), v.Y(p - 1, q), v.Y(p - 1, q) - v.Y(p, q)},
                   dxu,
                   true,
                   nu});
  DrawHatchFamily({{v.X(p - 1, q - 1), v.Y(p - 1, q - 1), v.Y(p - 1, q) - v.Y(p - 1, q - 1)},
                   {v.X(p, q - 1), v.Y(p, q - 1), v.Y(p, q) - v.Y(p, q - 1)},
                   dxv,
                   false,
                   nv});
}

bool HiddenLines() {
  return conditionRecord.solidHiddenLine == "Y";
}

int HatchStepOf(char density) {
  if (density == 'M') return 15;
  if (density == 'H') return 5;
  return 0;
}

// The glyph text at a screen position; x is the caller's copy.
void DrawText(int32_t x, int32_t y, const std::string& text, const GlyphImageArray& images) {
  int gx = static_cast<int>(x);
  DrawGlyphText(gx, static_cast<int>(y), text, images);
}

}  // namespace

int32_t RoundedDot(float v) {
  if (!(v > -kFarDot)) return -(1 << 29);
  if (v > kFarDot) return 1 << 29;
  // The default rounding mode rounds halves to even.
  return static_cast<int32_t>(std::nearbyint(v));
}

void RunSolidProgram() {
  StartDrawingProgram();
  if (HasGrid()) DrawSolidView();
  pc98::ResetWindow();
  pc98::ResetView();
  EndDrawingProgram();
}

void DrawSolidView() {
  ConditionRecord& r = conditionRecord;
  DrawTitleBar(kTitleSolidView, r.dataName, colourTable[kTitleColour], colourTable[kNameColour]);
  ApplyValueConversion();
  const std::string_view letters = "VDP";
  const std::string letter(r.valueConversion >= 0 && r.valueConversion <= 2
                               ? letters.substr(r.valueConversion, 1)
                               : "V");
  float maxScale = 0;
  CalcSolidMaxScale(letter, r.referenceValue, maxScale, r.solidHeightScale, r.solidHorizontalAngle,
                    r.solidElevationAngle, r.solidBaseLevel, r.solidDimensionConversion);
  if (r.solidScale <= 0) r.solidScale = maxScale;
  ProjectGrid();
  if (r.solidStyle == "W") {
    SetWireFramePalette();
    SetPictureCoordinates();
    DrawBackOutline();
    DrawWireMesh();
    DrawFrontWalls();
    DrawZScale();
    DrawSolidCornerLabels();
  } else {
    // A count the colours do not allow would run the bands past the tiles and colour pairs.
    r.solidDivisionCount = static_cast<int16_t>(
        AllowedDivisionCount(r.solidDivisionCount, ColourCount(r.solidColours)));
    SetPictureCoordinates();
    SetSurfacePalette();
    DrawSurface();
    DrawFrontWalls();
    DrawSolidCornerLabels();
    int moved = 0;
    DrawColourLegend(kSolidLegend, solidView.legendX, solidView.originY, solidView.pictureHeight,
                     moved);
  }
}

void ProjectGrid() {
  SolidView& v = V();
  const ConditionRecord& r = conditionRecord;
  std::string status = "計  算  中";
  ShowStatus(status, colourTable[kStatusColour]);
  v = SolidView{};
  v.s = r.solidScale;
  v.h = r.solidHeightScale;
  v.base = r.solidBaseLevel;
  v.hatchStep = HatchStepOf(r.solidDensity.bytes[0]);
  ViewingAngles();
  PlanGrid();
  ProjectPoints();
  PlacePicture();
  pc98::Locate(25, 1);
  pc98::Print(std::string(80, ' '));
  pc98::SetCursorVisible(false);
}

void SetPictureCoordinates() {
  const double x = solidView.originX;
  const double y = solidView.originY;
  pc98::ResetView();
  pc98::Window(-x, -y, 639 - x, 399 - y);
}

void SetWireFramePalette() {
  pc98::SetPalette(kMeshEntry, 0xFFF);
  pc98::SetPalette(kSolidFrameEntry, 0xF0F);
  pc98::SetPalette(kSmallTextEntry, 0xF00);
}

void DrawBackOutline() {
  SolidView& v = V();
  const int c = HiddenLines() ? kSolidFrameEntry : kMeshEntry;
  PointLine(1, 1, 2, 1, c);
  for (int p = 3; p <= v.P; ++p) LineToPoint(p, 1, c);
  for (int q = 2; q <= v.Q; ++q) LineToPoint(v.P, q, c);
  if (conditionRecord.solidHiddenLine == "M") {
    const float sinA = std::sin(v.alpha);
    const float sinB = std::sin(v.beta);
    pc98::Line(0, 2, v.X(v.P, 1), static_cast<float>(v.backBaseY + 2), kSolidFrameEntry);
    pc98::LineTo(v.X(v.P, v.Q), static_cast<float>(v.rightBaseY + 2), kSolidFrameEntry);
    for (int p = 2; p <= v.P; ++p) {
      const int32_t yb = RoundedDot(-v.planU[p] * sinA * v.ce * v.s);
      pc98::Line(v.X(p, 1), static_cast<float>(yb + 2), v.X(p, 1), v.Y(p, 1), kSolidFrameEntry);
    }
    for (int q = 2; q <= v.Q - 1; ++q) {
      const int32_t yb = RoundedDot((-v.Umax * sinA + v.planV[q] * sinB) * v.ce * v.s);
      pc98::Line(v.X(v.P, q), static_cast<float>(yb + 2), v.X(v.P, q), v.Y(v.P, q),
                 kSolidFrameEntry);
    }
  }
  DrawBaseFrame();
}

void DrawBaseFrame() {
  SolidView& v = V();
  pc98::Line(v.X(v.P, v.Q), v.Y(v.P, v.Q), v.X(v.P, v.Q), static_cast<float>(v.rightBaseY + 2),
             kSolidFrameEntry);
  pc98::LineTo(v.X(1, v.Q), static_cast<float>(v.frontBaseY + 2), kSolidFrameEntry);
  pc98::LineTo(0, 2, kSolidFrameEntry);
  pc98::LineTo(0, v.Y(1, 1), kSolidFrameEntry);
  if (v.alpha > 1.2f) v.seedShift = -1;
  if (v.alpha < 0.4f) v.seedShift = 1;
}

void DrawMeshCell(int p, int q) {
  const bool hidden = HiddenLines();
  if (hidden) {
    PointLine(p - 1, q - 1, p, q - 1, kMeshEntry);
    LineToPoint(p, q, kMeshEntry);
  }
  if (V().hatchStep != 0) DrawHatching(p, q);
  if (!hidden) {
    PointLine(p - 1, q - 1, p - 1, q, kMeshEntry);
    LineToPoint(p, q, kMeshEntry);
  }
}

void DrawMeshFrontEdges() {
  SolidView& v = V();
  PointLine(1, 1, 1, 2, kMeshEntry);
  for (int q = 3; q <= v.Q; ++q) LineToPoint(1, q, kMeshEntry);
  for (int p = 2; p <= v.P; ++p) LineToPoint(p, v.Q, kMeshEntry);
}

void HiddenOutline(int p, int q, std::vector<OutlineSegment>& segments) {
  SolidView& v = V();
  segments.clear();
  segments.push_back({0, 2, 0, v.Y(1, 1)});
  auto to = [&](float x, float y) {
    const OutlineSegment& last = segments.back();
    segments.push_back({last.x2, last.y2, x, y});
  };
  for (int pp = 2; pp <= p - 1; ++pp) to(v.X(pp, 1), v.Y(pp, 1));
  for (int qq = 2; qq <= q; ++qq) to(v.X(p - 1, qq), v.Y(p - 1, qq));
  to(v.X(p, q), v.Y(p, q));
  for (int qq = q + 1; qq <= v.Q; ++qq) to(v.X(p, qq), v.Y(p, qq));
  for (int pp = p + 1; pp <= v.P; ++pp) to(v.X(pp, v.Q), v.Y(pp, v.Q));
  to(v.X(v.P, v.Q), static_cast<float>(v.rightBaseY + 2));
}

void DrawOutlineSegment(const OutlineSegment& s) {
  pc98::Line(s.x1, s.y1, s.x2, s.y2, kSolidFrameEntry);
}

void DrawHiddenOutline(int p, int q) {
  static std::vector<OutlineSegment> segments;
  HiddenOutline(p, q, segments);
  for (const OutlineSegment& s : segments) DrawOutlineSegment(s);
}

ScreenDot HiddenEraseSeed() {
  SolidView& v = V();
  const float x = static_cast<float>(v.seedShift) + v.X(1, v.Q);
  return {ScreenDotX(x), v.originY + v.frontBaseY};
}

// As the window maps it: the sum in double precision, then rounded.
int32_t ScreenDotX(float x) {
  return RoundedDot(static_cast<float>(std::nearbyint(static_cast<double>(x) + solidView.originX)));
}
int32_t ScreenDotY(float y) {
  return RoundedDot(static_cast<float>(std::nearbyint(static_cast<double>(y) + solidView.originY)));
}

void DrawWireMesh() {
  SolidView& v = V();
  const bool hidden = HiddenLines();
  if (hidden) StartHiddenLineErase();
  for (int p = v.P; p >= 2; --p) {
    for (int q = 2; q <= v.Q; ++q) {
      pc98::ExitIfPoweredOff();
      DrawMeshCell(p, q);
      if (hidden) EraseHiddenPart(p, q);
    }
  }
  if (hidden) DrawMeshFrontEdges();
}

void DrawFrontWalls() {
  SolidView& v = V();
  const float sinA = std::sin(v.alpha);
  const float sinB = std::sin(v.beta);
  for (int p = 1; p <= v.P; ++p) {
    const int32_t yb = RoundedDot((v.Vmax * sinB - v.planU[p] * sinA) * v.ce * v.s);
    pc98::Line(v.X(p, v.Q), static_cast<float>(yb + 2), v.X(p, v.Q), v.Y(p, v.Q), kSolidFrameEntry);
  }
  for (int q = 1; q <= v.Q; ++q) {
    const int32_t yb = RoundedDot(v.planV[q] * sinB * v.ce * v.s);
    pc98::Line(v.X(1, q), static_cast<float>(yb + 2), v.X(1, q), v.Y(1, q), kSolidFrameEntry);
  }
}

void DrawZScale() {
  SolidView& v = V();
  const ConditionRecord& r = conditionRecord;
  GlyphImageArray images;
  LoadGlyphFont(kGlyphSet8x8, images);
  const float zr = v.Z(v.P, v.Q);
  const float dm = r.gridMax - v.base;
  const float dr = zr - v.base;
  const float top =
      dr == 0 || dm / dr >= 2 ? RoundSignificant(v.base + dm / 2, 1) : RoundSignificant(zr, 1);
  const int32_t k = RoundedDot((top - v.base) * v.se * v.h * v.s);
  const float xr = v.X(v.P, v.Q);
  const float yr = static_cast<float>(v.rightBaseY);
  const float kf = static_cast<float>(k);
  pc98::Line(xr + 4, yr, xr + 16, yr, kSolidFrameEntry);
  pc98::Line(xr + 12, yr, xr + 12, yr - kf, kSolidFrameEntry);
  pc98::Line(xr + 12, yr - kf, xr + 16, yr - kf, kSolidFrameEntry);
  pc98::Line(xr + 12, yr - kf / 2, xr + 14, yr - kf / 2, kSolidFrameEntry);
  const int32_t x = RoundedDot(static_cast<float>(v.originX) + xr + 17);
  DrawText(x, v.originY + v.rightBaseY - 3, WrittenNumber(r.solidBaseLevel), images);
  DrawText(x, v.originY + v.rightBaseY - 3 - k, WrittenNumber(top), images);
}

void DrawSolidCornerLabels() {
  const SolidView& v = solidView;
  GlyphImageArray images;
  LoadGlyphFont(kGlyphSet8x14, images);
  for (int i : {kLeftLabel, kFrontLabel, kRightLabel}) {
    DrawText(v.labelX[i], v.labelY[i], v.cornerLabels[i], images);
  }
}

}  // namespace zemo
