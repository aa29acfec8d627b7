#include "platform/graphics.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <numbers>
#include <string>
#include <vector>

#include "platform/machine.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace pc98 {
namespace {

// Positions far off the screen are held here, so that the dot arithmetic of a line (twice the
// product of two coordinate differences) stays inside 64 bits.
constexpr int64_t kFar = int64_t{1} << 29;
// Radii are held here, so that the products of squared radii stay inside 64 bits.
constexpr int64_t kMaxRadius = 32767;

struct Dot {
  int64_t x;
  int64_t y;
};

struct GraphicsState {
  bool windowSet = false;
  double wx1 = 0, wy1 = 0, wx2 = 0, wy2 = 0;
  // The viewport as given, which positions are mapped onto, and the part of it on the screen,
  // which is drawn on (none when vx1 > vx2 or vy1 > vy2).
  int ox1 = 0, oy1 = 0, ox2 = kScreenWidth - 1, oy2 = kScreenHeight - 1;
  int vx1 = 0, vy1 = 0, vx2 = kScreenWidth - 1, vy2 = kScreenHeight - 1;
  double lastX = 0, lastY = 0;
  int foreground = 7;
  // The turtle's colour (-1: the foreground colour) and scale last from one Draw to the next.
  int turtleColour = -1;
  int turtleScale = 4;
};

GraphicsState state;

using PageDots = uint8_t[kScreenHeight][kScreenWidth];

PageDots& Active() {
  Machine& m = machine();
  return m.pages[m.activePage & 1];
}

uint8_t Index(int colour) {
  return static_cast<uint8_t>(colour & 15);
}

// ---- Coordinates -------------------------------------------------------------------------------

double ScaleX() {
  return state.windowSet ? (static_cast<double>(state.ox2) - state.ox1) / (state.wx2 - state.wx1)
                         : 1.0;
}
double ScaleY() {
  return state.windowSet ? (static_cast<double>(state.oy2) - state.oy1) / (state.wy2 - state.wy1)
                         : 1.0;
}

// Nearest dot, halves to even (the default rounding mode); NaN lands far off the screen.
int64_t RoundDot(double v) {
  if (!(v > -static_cast<double>(kFar))) return -kFar;
  if (v > static_cast<double>(kFar)) return kFar;
  return static_cast<int64_t>(std::nearbyint(v));
}

Dot MapDot(double x, double y) {
  double sx = state.ox1 + (state.windowSet ? (x - state.wx1) * ScaleX() : x);
  double sy = state.oy1 + (state.windowSet ? (y - state.wy1) * ScaleY() : y);
  return {RoundDot(sx), RoundDot(sy)};
}

bool InView(int64_t x, int64_t y) {
  return x >= state.vx1 && x <= state.vx2 && y >= state.vy1 && y <= state.vy2;
}

bool OnScreen(int64_t x, int64_t y) {
  return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
}

void Plot(PageDots& page, int64_t x, int64_t y, uint8_t index) {
  if (InView(x, y)) page[y][x] = index;
}

// A statement given a position that is not a number draws nothing.
bool Numbers(std::initializer_list<double> values) {
  for (double v : values) {
    if (std::isnan(v)) return false;
  }
  return true;
}

void SetLast(double x, double y) {
  state.lastX = x;
  state.lastY = y;
}

int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// ---- Lines -------------------------------------------------------------------------------------

// The style bit of the line's dot number k (0 for its first dot).
bool StyleBit(uint16_t style, int64_t k) {
  return (style >> (15 - (k & 15))) & 1;
}

// The dots of a segment, clipped. The dots are always worked out from the end with the smaller
// major coordinate, so that a segment and its reverse give the same dots; the style counts from
// a, running on from styleBase. skipFirst and skipLast leave out a's or b's dot (the corners a box
// shares between sides). Returns the number of dots the segment took of the style.
int64_t Segment(PageDots& page, Dot a, Dot b, uint8_t index, uint16_t style, int64_t styleBase,
                bool skipFirst = false, bool skipLast = false) {
  int64_t dx = b.x - a.x, dy = b.y - a.y;
  bool xMajor = std::abs(dx) >= std::abs(dy);
  bool reversed = xMajor ? dx < 0 : dy < 0;
  Dot p = reversed ? b : a;
  int64_t n = xMajor ? std::abs(dx) : std::abs(dy);
  int64_t dMinor = xMajor ? (reversed ? -dy : dy) : (reversed ? -dx : dx);
  int64_t pMajor = xMajor ? p.x : p.y, pMinor = xMajor ? p.y : p.x;
  int64_t lo = std::max<int64_t>(0, (xMajor ? state.vx1 : state.vy1) - pMajor);
  int64_t hi = std::min<int64_t>(n, (xMajor ? state.vx2 : state.vy2) - pMajor);
  int64_t first = skipFirst ? 1 : 0;
  int64_t taken = n + 1 - first - (skipLast && n > 0 ? 1 : 0);
  if (lo > hi) return taken;
  // Minor offset of dot i: floor((2 i dMinor + n) / 2n), kept as quotient and remainder.
  int64_t twoN = 2 * std::max<int64_t>(n, 1);
  int64_t num = 2 * lo * dMinor + n;
  int64_t q = FloorDiv(num, twoN), r = num - q * twoN;
  for (int64_t i = lo; i <= hi; ++i) {
    int64_t k = reversed ? n - i : i;  // dot number counted from a
    bool skip = (skipFirst && k == 0) || (skipLast && k == n && n > 0);
    if (!skip && StyleBit(style, styleBase + k - first)) {
      int64_t major = pMajor + i, minor = pMinor + q;
      if (xMajor) {
        Plot(page, major, minor, index);
      } else {
        Plot(page, minor, major, index);
      }
    }
    r += 2 * dMinor;
    if (r >= twoN) {
      r -= twoN;
      ++q;
    } else if (r < 0) {
      r += twoN;
      --q;
    }
  }
  return taken;
}

void BoxDots(PageDots& page, Dot a, Dot b, uint8_t index, uint16_t style) {
  Dot topRight{b.x, a.y}, bottomLeft{a.x, b.y};
  int64_t k = Segment(page, a, topRight, index, style, 0);
  k += Segment(page, topRight, b, index, style, k, true);
  if (a.x == b.x || a.y == b.y) return;  // a single line: the other two sides would retrace it
  k += Segment(page, b, bottomLeft, index, style, k, true);
  Segment(page, bottomLeft, a, index, style, k, true, true);
}

void FillRect(PageDots& page, Dot a, Dot b, uint8_t index) {
  int64_t x1 = std::max<int64_t>(std::min(a.x, b.x), state.vx1);
  int64_t x2 = std::min<int64_t>(std::max(a.x, b.x), state.vx2);
  int64_t y1 = std::max<int64_t>(std::min(a.y, b.y), state.vy1);
  int64_t y2 = std::min<int64_t>(std::max(a.y, b.y), state.vy2);
  if (x1 > x2) return;
  for (int64_t y = y1; y <= y2; ++y) std::memset(&page[y][x1], index, x2 - x1 + 1);
}

// ---- Flood fill --------------------------------------------------------------------------------

// The fill works on a row at a time as bits: a row's open dots (in the viewport, not the border
// colour, not painted yet) are one bit each, 64 to a word, so that a span is found, painted and
// its neighbours seeded a word at a time. A row's bits are made the first time the fill reaches
// it, from the dots as they were then; painting clears them, so nothing is painted twice and a
// tile dot that happens to be in the border colour does not stop the fill.
constexpr int kWords = kScreenWidth / 64;
using RowBits = uint64_t[kWords];

RowBits openBits[kScreenHeight];
uint32_t rowFill[kScreenHeight];  // the fill that made each row's bits
uint32_t fillNumber = 0;
RowBits viewBits;

struct Seed {
  int x;
  int y;
};

// One bit for each of 64 dots, set for those not in the border colour.
uint64_t NotBorder(const uint8_t* dots, uint8_t border) {
#ifdef __SSE2__
  const __m128i b = _mm_set1_epi8(static_cast<char>(border));
  uint64_t equal = 0;
  for (int k = 0; k < 4; ++k) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dots + 16 * k));
    equal |= static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, b))))
             << (16 * k);
  }
  return ~equal;
#else
  uint64_t bits = 0;
  for (int k = 0; k < 64; ++k) bits |= static_cast<uint64_t>(dots[k] != border) << k;
  return bits;
#endif
}

void StartFill() {
  if (++fillNumber == 0) {
    std::memset(rowFill, 0, sizeof rowFill);
    fillNumber = 1;
  }
  for (int w = 0; w < kWords; ++w) {
    int from = std::max(state.vx1 - 64 * w, 0), to = std::min(state.vx2 - 64 * w, 63);
    viewBits[w] = from > to ? 0 : (~uint64_t{0} >> (63 - to)) & (~uint64_t{0} << from);
  }
}

RowBits& OpenBits(const PageDots& page, int y, uint8_t border) {
  RowBits& bits = openBits[y];
  if (rowFill[y] != fillNumber) {
    for (int w = 0; w < kWords; ++w) bits[w] = NotBorder(&page[y][64 * w], border) & viewBits[w];
    rowFill[y] = fillNumber;
  }
  return bits;
}

bool IsOpen(const RowBits& bits, int x) {
  return (bits[x >> 6] >> (x & 63)) & 1;
}

// The first dot of the run of open dots through x.
int RunStart(const RowBits& bits, int x) {
  int w = x >> 6;
  uint64_t closed = ~bits[w] & ((uint64_t{1} << (x & 63)) - 1);
  while (closed == 0 && w > 0) closed = ~bits[--w];
  return closed == 0 ? 0 : 64 * w + 64 - std::countl_zero(closed);
}

// The last dot of the run of open dots through x.
int RunEnd(const RowBits& bits, int x) {
  int w = x >> 6;
  uint64_t closed = (x & 63) == 63 ? 0 : ~bits[w] & (~uint64_t{0} << ((x & 63) + 1));
  while (closed == 0 && w < kWords - 1) closed = ~bits[++w];
  return closed == 0 ? kScreenWidth - 1 : 64 * w + std::countr_zero(closed) - 1;
}

uint64_t RangeBits(int w, int left, int right) {
  int from = std::max(left - 64 * w, 0), to = std::min(right - 64 * w, 63);
  return (~uint64_t{0} >> (63 - to)) & (~uint64_t{0} << from);
}

void CloseRun(RowBits& bits, int left, int right) {
  for (int w = left >> 6; w <= right >> 6; ++w) bits[w] &= ~RangeBits(w, left, right);
}

// Pushes a seed at the start of every run of open dots of a row between left and right.
void SeedRuns(const RowBits& bits, int left, int right, int y, std::vector<Seed>& seeds) {
  uint64_t before = 0;  // whether the dot before each word is open and in the range
  for (int w = left >> 6; w <= right >> 6; ++w) {
    uint64_t open = bits[w] & RangeBits(w, left, right);
    for (uint64_t starts = open & ~(open << 1 | before); starts != 0; starts &= starts - 1) {
      seeds.push_back({64 * w + std::countr_zero(starts), y});
    }
    before = open >> 63;
  }
}

// The colours a fill lays, a whole screen row for each of the four tile rows, so that a span is
// one copy. A single colour is a tile of one index.
struct FillRows {
  uint8_t rows[4][kScreenWidth];
};

void SolidRows(FillRows& f, uint8_t index) {
  std::memset(f.rows, index, sizeof f.rows);
}

void TileRows(FillRows& f, std::string_view tile) {
  for (int row = 0; row < 4; ++row) {
    uint8_t dots[8] = {};
    for (int col = 0; col < 8; ++col) {
      for (int plane = 0; plane < 4; ++plane) {
        auto byte = static_cast<uint8_t>(tile[4 * row + plane]);
        if (byte & (0x80 >> col)) dots[col] |= static_cast<uint8_t>(1 << plane);
      }
    }
    for (int x = 0; x < kScreenWidth; ++x) f.rows[row][x] = dots[x & 7];
  }
}

// Span fill: each seed grows to the whole run of open dots in its row, which is painted, and the
// rows above and below are seeded along it. The seeds wait on a heap-held stack, never on the
// call stack.
void FloodFill(Dot seed, uint8_t border, const FillRows& fill) {
  if (!InView(seed.x, seed.y)) return;
  PageDots& page = Active();
  if (page[seed.y][seed.x] == border) return;
  StartFill();
  static std::vector<Seed> seeds;
  seeds.clear();
  seeds.push_back({static_cast<int>(seed.x), static_cast<int>(seed.y)});
  while (!seeds.empty()) {
    Seed s = seeds.back();
    seeds.pop_back();
    RowBits& bits = OpenBits(page, s.y, border);
    if (!IsOpen(bits, s.x)) continue;
    int left = RunStart(bits, s.x), right = RunEnd(bits, s.x);
    std::memcpy(&page[s.y][left], &fill.rows[s.y & 3][left], right - left + 1);
    CloseRun(bits, left, right);
    for (int y : {s.y - 1, s.y + 1}) {
      if (y >= state.vy1 && y <= state.vy2) {
        SeedRuns(OpenBits(page, y, border), left, right, y, seeds);
      }
    }
  }
}

// ---- Circles -----------------------------------------------------------------------------------

struct Radii {
  int64_t x;
  int64_t y;
};

// Radii in dots: r runs across, the aspect gives the height over the width.
Radii ScreenRadii(double r, double aspect) {
  if (!(aspect > 0)) aspect = 1;
  double across = std::abs(r * ScaleX());
  double rx = aspect > 1 ? across / aspect : across;
  double ry = aspect > 1 ? across : across * aspect;
  auto hold = [](double v) {
    return std::min<int64_t>(kMaxRadius, std::max<int64_t>(0, RoundDot(v)));
  };
  return {hold(rx), hold(ry)};
}

// The ellipse's dots are those with u*u / A + v*v / B <= 1, A = rx*rx + rx and B = ry*ry + ry:
// for a circle the dots with u*u + v*v <= r*r + r.
bool InEllipse(int64_t u, int64_t v, int64_t a, int64_t b) {
  return u * u * b + v * v * a <= a * b;
}

// The largest v >= 0 with (u, v) in the ellipse, for 0 <= u <= rx.
int64_t HighestIn(int64_t u, int64_t a, int64_t b) {
  auto v = static_cast<int64_t>(std::sqrt(static_cast<double>(b) * (1.0 - double(u * u) / a)));
  while (v > 0 && !InEllipse(u, v, a, b)) --v;
  while (InEllipse(u, v + 1, a, b)) ++v;
  return v;
}

// The outline dots of the quarter from (rx, 0) to (0, ry), u to the right and v upward, in order:
// one dot per row where the outline is steep, one per column where it is flat.
std::vector<Dot> QuarterOutline(Radii r) {
  int64_t a = r.x * r.x + r.x, b = r.y * r.y + r.y;
  std::vector<Dot> quarter;
  for (int64_t v = 0; v <= r.y; ++v) {
    int64_t u = HighestIn(v, b, a);
    if (b * u <= a * v) break;
    quarter.push_back({u, v});
  }
  std::vector<Dot> flat;
  for (int64_t u = 0; u <= r.x; ++u) {
    int64_t v = HighestIn(u, a, b);
    if (b * u > a * v) break;
    flat.push_back({u, v});
  }
  for (auto it = flat.rbegin(); it != flat.rend(); ++it) {
    if (quarter.empty() || quarter.back().x != it->x || quarter.back().y != it->y) {
      quarter.push_back(*it);
    }
  }
  return quarter;
}

// The whole outline as offsets from the centre in screen directions (y down), counter-clockwise
// as seen on the screen from 3 o'clock, each dot once.
std::vector<Dot> Outline(Radii r) {
  std::vector<Dot> q = QuarterOutline(r);
  std::vector<Dot> all;
  auto add = [&all](int64_t u, int64_t v) {
    Dot d{u, -v};
    if (all.empty() || all.back().x != d.x || all.back().y != d.y) all.push_back(d);
  };
  for (const Dot& d : q) add(d.x, d.y);
  for (auto it = q.rbegin(); it != q.rend(); ++it) add(-it->x, it->y);
  for (const Dot& d : q) add(-d.x, -d.y);
  for (auto it = q.rbegin(); it != q.rend(); ++it) add(it->x, -it->y);
  while (all.size() > 1 && all.back().x == all.front().x && all.back().y == all.front().y) {
    all.pop_back();
  }
  return all;
}

constexpr double kTurn = 2 * std::numbers::pi;

double NormalAngle(double t) {
  t = std::fmod(t, kTurn);
  return t < 0 ? t + kTurn : t;
}

// The outline dot whose angle on the ellipse lies nearest to t.
size_t NearestDot(const std::vector<Dot>& outline, Radii r, double t) {
  size_t best = 0;
  double bestGap = 10;
  for (size_t i = 0; i < outline.size(); ++i) {
    double angle = NormalAngle(std::atan2(static_cast<double>(-outline[i].y) / r.y,
                                          static_cast<double>(outline[i].x) / r.x));
    double gap = std::abs(angle - t);
    gap = std::min(gap, kTurn - gap);
    if (gap < bestGap) {
      bestGap = gap;
      best = i;
    }
  }
  return best;
}

// An ellipse with a radius of 0 is the line across its other radius.
void FlatEllipse(PageDots& page, Dot c, Radii r, uint8_t index) {
  Segment(page, {c.x - r.x, c.y - r.y}, {c.x + r.x, c.y + r.y}, index, kSolid, 0);
}

void Arc(PageDots& page, Dot c, Radii r, uint8_t index, double start, double end) {
  std::vector<Dot> outline = Outline(r);
  double from = std::fmod(std::abs(start), kTurn), to = std::fmod(std::abs(end), kTurn);
  if (end != 0 && to == 0) to = kTurn;  // a whole turn ends where it began, all the way round
  double sweep = to - from;
  if (sweep < 0) sweep += kTurn;
  size_t n = outline.size();
  size_t first = NearestDot(outline, r, from), last = NearestDot(outline, r, to);
  size_t steps = (last + n - first) % n;
  // Both ends snapped onto one dot: a point, or the whole way round.
  if (steps == 0 && sweep > std::numbers::pi) steps = n - 1;
  for (size_t s = 0; s <= steps; ++s) {
    const Dot& d = outline[(first + s) % n];
    Plot(page, c.x + d.x, c.y + d.y, index);
  }
  if (start < 0) {
    const Dot& d = outline[first];
    Segment(page, c, {c.x + d.x, c.y + d.y}, index, kSolid, 0);
  }
  if (end < 0) {
    const Dot& d = outline[last];
    Segment(page, c, {c.x + d.x, c.y + d.y}, index, kSolid, 0);
  }
}

// ---- Paste -------------------------------------------------------------------------------------

// Byte k of the image's row data, which starts after the width and the height.
uint8_t ImageByte(std::span<const int16_t> image, size_t k) {
  auto word = static_cast<uint16_t>(image[2 + k / 2]);
  return static_cast<uint8_t>(k & 1 ? word >> 8 : word & 0xFF);
}

}  // namespace

// ---- Pages and palette -------------------------------------------------------------------------

void SelectGraphicsMode() {
  state = GraphicsState{};
}

void SetActivePage(int page) {
  machine().activePage = static_cast<uint8_t>(page & 1);
}
int ActivePage() {
  return machine().activePage;
}
void SetDisplayedPage(int page) {
  machine().displayedPage = static_cast<uint8_t>(page & 1);
}
int DisplayedPage() {
  return machine().displayedPage;
}

void CopyPage(int from, int to) {
  Machine& m = machine();
  if ((from & 1) != (to & 1)) std::memcpy(m.pages[to & 1], m.pages[from & 1], sizeof m.pages[0]);
}

void ClearGraphics() {
  std::memset(Active(), 0, sizeof(PageDots));
}

void SetPalette(int entry, int grb) {
  machine().palette[entry & 15] = static_cast<uint16_t>(grb & 0xFFF);
}
int Palette(int entry) {
  return machine().palette[entry & 15];
}

void SetForeground(int colour) {
  state.foreground = colour & 15;
}
int Foreground() {
  return state.foreground;
}

// ---- Window and viewport -----------------------------------------------------------------------

void Window(double x1, double y1, double x2, double y2) {
  if (!Numbers({x1, y1, x2, y2}) || x1 == x2 || y1 == y2) return;
  state.windowSet = true;
  state.wx1 = std::min(x1, x2);
  state.wx2 = std::max(x1, x2);
  state.wy1 = std::min(y1, y2);
  state.wy2 = std::max(y1, y2);
}

void ResetWindow() {
  state.windowSet = false;
}

void View(int x1, int y1, int x2, int y2) {
  state.ox1 = std::min(x1, x2);
  state.ox2 = std::max(x1, x2);
  state.oy1 = std::min(y1, y2);
  state.oy2 = std::max(y1, y2);
  state.vx1 = std::clamp(state.ox1, 0, kScreenWidth);
  state.vx2 = std::clamp(state.ox2, -1, kScreenWidth - 1);
  state.vy1 = std::clamp(state.oy1, 0, kScreenHeight);
  state.vy2 = std::clamp(state.oy2, -1, kScreenHeight - 1);
}

void ResetView() {
  View(0, 0, kScreenWidth - 1, kScreenHeight - 1);
}

double LastX() {
  return state.lastX;
}
double LastY() {
  return state.lastY;
}

// ---- Dots, lines and boxes ---------------------------------------------------------------------

void PSet(double x, double y, int colour) {
  if (!Numbers({x, y})) return;
  Dot d = MapDot(x, y);
  Plot(Active(), d.x, d.y, Index(colour));
  SetLast(x, y);
}

void PSetDot(int x, int y, int colour) {
  Plot(Active(), int64_t{state.ox1} + x, int64_t{state.oy1} + y, Index(colour));
}

int Point(double x, double y) {
  Dot d = MapDot(x, y);
  return OnScreen(d.x, d.y) ? Active()[d.y][d.x] : -1;
}

const uint8_t* PageRow(int y) {
  return Active()[std::clamp(y, 0, kScreenHeight - 1)];
}

void Line(double x1, double y1, double x2, double y2, int colour, uint16_t style) {
  if (!Numbers({x1, y1, x2, y2})) return;
  Segment(Active(), MapDot(x1, y1), MapDot(x2, y2), Index(colour), style, 0);
  SetLast(x2, y2);
}

void LineTo(double x, double y, int colour, uint16_t style) {
  Line(state.lastX, state.lastY, x, y, colour, style);
}

void Box(double x1, double y1, double x2, double y2, int colour, uint16_t style) {
  if (!Numbers({x1, y1, x2, y2})) return;
  BoxDots(Active(), MapDot(x1, y1), MapDot(x2, y2), Index(colour), style);
  SetLast(x2, y2);
}

void BoxFill(double x1, double y1, double x2, double y2, int colour) {
  if (!Numbers({x1, y1, x2, y2})) return;
  FillRect(Active(), MapDot(x1, y1), MapDot(x2, y2), Index(colour));
  SetLast(x2, y2);
}

// ---- Paint -------------------------------------------------------------------------------------

void Paint(double x, double y, int colour, int border) {
  if (!Numbers({x, y})) return;
  static FillRows fill;
  SolidRows(fill, Index(colour));
  FloodFill(MapDot(x, y), Index(border), fill);
}

void Paint(double x, double y, int colour) {
  Paint(x, y, colour, colour);
}

void Paint(double x, double y, std::string_view tile, int border) {
  if (tile.size() != 16 || !Numbers({x, y})) return;
  static FillRows fill;
  // The rows are laid out again only for another tile: a banded surface paints thousands of small
  // areas with a handful of tiles.
  static std::string rowsTile;
  if (rowsTile != tile) {
    TileRows(fill, tile);
    rowsTile = tile;
  }
  FloodFill(MapDot(x, y), Index(border), fill);
}

// ---- Circles -----------------------------------------------------------------------------------

void Circle(double x, double y, double r, int colour) {
  Circle(x, y, r, colour, 0, kTurn);
}

void Circle(double x, double y, double r, int colour, double start, double end, double aspect) {
  if (!Numbers({x, y, r, aspect}) || !std::isfinite(start) || !std::isfinite(end)) return;
  Dot c = MapDot(x, y);
  Radii radii = ScreenRadii(r, aspect);
  PageDots& page = Active();
  if (radii.x == 0 || radii.y == 0) {
    FlatEllipse(page, c, radii, Index(colour));
  } else {
    Arc(page, c, radii, Index(colour), start, end);
  }
  SetLast(x, y);
}

void CircleFill(double x, double y, double r, int colour, double aspect) {
  if (!Numbers({x, y, r, aspect})) return;
  Dot c = MapDot(x, y);
  Radii radii = ScreenRadii(r, aspect);
  PageDots& page = Active();
  if (radii.x == 0 || radii.y == 0) {
    FlatEllipse(page, c, radii, Index(colour));
  } else {
    int64_t a = radii.x * radii.x + radii.x, b = radii.y * radii.y + radii.y;
    for (int64_t v = -radii.y; v <= radii.y; ++v) {
      int64_t u = HighestIn(std::abs(v), b, a);
      FillRect(page, {c.x - u, c.y + v}, {c.x + u, c.y + v}, Index(colour));
    }
  }
  SetLast(x, y);
}

// ---- Paste and planes --------------------------------------------------------------------------

void Paste(double x, double y, std::span<const int16_t> image, PasteMode mode) {
  if (image.size() < 2 || image[0] <= 0 || image[1] <= 0 || !Numbers({x, y})) return;
  int width = image[0], height = image[1];
  size_t planeBytes = (width + 7) / 8, rowBytes = 4 * planeBytes;
  size_t rowsHeld = (image.size() - 2) * 2 / rowBytes;
  int rows = static_cast<int>(std::min<size_t>(height, rowsHeld));
  Dot corner = MapDot(x, y);
  PageDots& page = Active();
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < width; ++col) {
      int64_t dx = corner.x + col, dy = corner.y + row;
      if (!InView(dx, dy)) continue;
      uint8_t index = 0;
      for (size_t plane = 0; plane < 4; ++plane) {
        uint8_t byte = ImageByte(image, row * rowBytes + plane * planeBytes + col / 8);
        if (byte & (0x80 >> (col % 8))) index |= static_cast<uint8_t>(1 << plane);
      }
      page[dy][dx] = mode == PasteMode::kOr ? page[dy][dx] | index : index;
    }
  }
}

uint8_t PlaneByte(uint16_t segment, int offset) {
  int plane = segment == kPlane0   ? 0
              : segment == kPlane1 ? 1
              : segment == kPlane2 ? 2
              : segment == kPlane3 ? 3
                                   : -1;
  if (plane < 0 || offset < 0 || offset >= kScreenWidth / 8 * kScreenHeight) return 0;
  const uint8_t* dots = &Active()[offset / 80][offset % 80 * 8];
  uint8_t byte = 0;
  for (int bit = 0; bit < 8; ++bit) {
    if (dots[bit] & (1 << plane)) byte |= static_cast<uint8_t>(0x80 >> bit);
  }
  return byte;
}

// ---- Turtle ------------------------------------------------------------------------------------

namespace {

struct Turtle {
  std::string_view text;
  size_t pos = 0;
  double x = 0, y = 0;
};

char NextChar(Turtle& t) {
  while (t.pos < t.text.size() && t.text[t.pos] == ' ') ++t.pos;
  if (t.pos >= t.text.size()) return 0;
  char c = t.text[t.pos];
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Reads a number of digits (blanks between them are ignored too); false when there is none.
bool ReadCount(Turtle& t, long& n) {
  if (!IsDigit(NextChar(t))) return false;
  n = 0;
  for (char c = NextChar(t); IsDigit(c); c = NextChar(t)) {
    n = std::min(n * 10 + (c - '0'), 1000000L);
    ++t.pos;
  }
  return true;
}

// A number with an optional sign; hasSign tells whether it had one.
bool ReadSigned(Turtle& t, long& n, bool& hasSign) {
  char c = NextChar(t);
  hasSign = c == '+' || c == '-';
  if (hasSign) ++t.pos;
  if (!ReadCount(t, n)) return false;
  if (c == '-') n = -n;
  return true;
}

bool Expect(Turtle& t, char c) {
  if (NextChar(t) != c) return false;
  ++t.pos;
  return true;
}

struct Step {
  int dx;
  int dy;
};

// The direction of a move letter on the screen (y down); {0, 0} for any other letter.
Step MoveStep(char c) {
  switch (c) {
    case 'U':
      return {0, -1};
    case 'D':
      return {0, 1};
    case 'L':
      return {-1, 0};
    case 'R':
      return {1, 0};
    case 'E':
      return {1, -1};
    case 'F':
      return {1, 1};
    case 'G':
      return {-1, 1};
    case 'H':
      return {-1, -1};
    default:
      return {0, 0};
  }
}

void MoveTurtle(Turtle& t, double x, double y, bool draw, bool back) {
  if (draw) Line(t.x, t.y, x, y, state.turtleColour < 0 ? state.foreground : state.turtleColour);
  if (!back) {
    t.x = x;
    t.y = y;
  }
}

// Carries out the string's next command; false for one it does not know or a number missing.
bool TurtleCommand(Turtle& t) {
  bool draw = true, back = false;
  char c = NextChar(t);
  for (; c == 'B' || c == 'N'; c = NextChar(t)) {
    if (c == 'B') {
      draw = false;
    } else {
      back = true;
    }
    ++t.pos;
  }
  if (c == 0) return true;
  ++t.pos;
  double unit = state.turtleScale / 4.0;
  long n = 1, m = 0;
  bool relative = false, ySigned = false;
  if (Step step = MoveStep(c); step.dx != 0 || step.dy != 0) {
    if (IsDigit(NextChar(t))) ReadCount(t, n);
    MoveTurtle(t, t.x + step.dx * n * unit, t.y + step.dy * n * unit, draw, back);
    return true;
  }
  switch (c) {
    case 'M':
      if (!ReadSigned(t, n, relative) || !Expect(t, ',') || !ReadSigned(t, m, ySigned))
        return false;
      if (relative) {
        MoveTurtle(t, t.x + n * unit, t.y + m * unit, draw, back);
      } else {
        MoveTurtle(t, n, m, draw, back);
      }
      return true;
    case 'S':
      if (!ReadCount(t, n)) return false;
      state.turtleScale = static_cast<int>(n);
      return true;
    case 'C':
      if (!ReadCount(t, n)) return false;
      state.turtleColour = static_cast<int>(n & 15);
      return true;
    case 'P':
      if (!ReadCount(t, n) || !Expect(t, ',') || !ReadCount(t, m)) return false;
      Paint(t.x, t.y, static_cast<int>(n), static_cast<int>(m));
      return true;
    default:
      return false;
  }
}

}  // namespace

bool Draw(std::string_view commands) {
  Turtle t{commands, 0, state.lastX, state.lastY};
  bool ok = true;
  while (ok && NextChar(t) != 0) ok = TurtleCommand(t);
  SetLast(t.x, t.y);
  return ok;
}

}  // namespace pc98
