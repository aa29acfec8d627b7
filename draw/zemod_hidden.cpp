// ZEMOD: the erase of the hidden parts of the wire frame.
//
// Each cell of the mesh hides what lies behind it from the cells still to come: the picture is
// outlined in entry 10 in front of the cells drawn so far and everything 4-connected to the front
// corner inside that outline is erased to entry 0, as a flood fill up to entry 10 would. Done
// literally that repaints the whole front of the picture for every cell, some 130 million dots
// on a 50 by 50 grid, while only the dots around the new cell change. So the erase keeps a copy
// of the screen and the region the last erase reached, and works out the next region from what
// changed: the dots that became entry 10 can only cut pieces off the region, and the dots that
// stopped being entry 10 can only open it to new ground. The result is the same dots as the
// literal erase's.
//
// The outline differs from the last one only in a few segments around the new cell. The erase
// counts for every dot how many segments of the outline pass through it, on the dots the screen
// draws for a line, so that the outline's dots that the cell's lines drew over are put back
// without drawing its segments again.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "draw/zemod.h"
#include "platform/graphics.h"

namespace zemo {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 400;
constexpr int kDots = kWidth * kHeight;
// A line lies within the dots of its ends; the hatching's ends, rounded before they are placed,
// lie within this many dots of its cell's corners.
constexpr int kHatchingMargin = 2;

struct Box {
  int x1 = kWidth;
  int y1 = kHeight;
  int x2 = -1;
  int y2 = -1;
  bool Empty() const { return x1 > x2 || y1 > y2; }
  void Add(int64_t x, int64_t y, int margin) {
    x1 = static_cast<int>(std::clamp<int64_t>(std::min<int64_t>(x1, x - margin), 0, kWidth));
    y1 = static_cast<int>(std::clamp<int64_t>(std::min<int64_t>(y1, y - margin), 0, kHeight));
    x2 = static_cast<int>(std::clamp<int64_t>(std::max<int64_t>(x2, x + margin), -1, kWidth - 1));
    y2 = static_cast<int>(std::clamp<int64_t>(std::max<int64_t>(y2, y + margin), -1, kHeight - 1));
  }
};

// What the erase keeps between cells.
struct HiddenErase {
  std::vector<uint8_t> screen;    // the dots as the erase last saw them
  std::vector<uint8_t> region;    // the dots the last erase reached
  std::vector<uint16_t> covered;  // how many segments of the outline pass through each dot
  bool regionKnown = false;       // false: no erase yet, or the last one reached nothing
  int seed = -1;                  // dot index of the seed, -1 off the screen
  std::vector<OutlineSegment> outline;
  std::vector<OutlineSegment> lastOutline;
  int cellMargin = 0;
  // Work space of the searches.
  std::vector<uint32_t> mark;
  uint32_t markNumber = 0;
  std::vector<int32_t> piece;
  std::vector<int> queue;
  std::vector<int> visited;
  std::vector<int> cut;
  std::vector<int> opened;
  std::vector<int> drawnOver;  // dots of the region the cell drew on
  std::vector<int32_t> parent;
  std::vector<int32_t> pending;
};

HiddenErase erase;

void EraseDot(int d) {
  if (erase.screen[d] == 0) return;
  erase.screen[d] = 0;
  pc98::PSetDot(d % kWidth, d / kWidth, 0);
}

bool Open(int d) {
  return erase.screen[d] != kSolidFrameEntry;
}

uint32_t NewMark() {
  if (++erase.markNumber == 0) {
    std::fill(erase.mark.begin(), erase.mark.end(), 0);
    erase.markNumber = 1;
  }
  return erase.markNumber;
}

// The 4-connected neighbours of dot d on the screen.
template <class Visit>
void ForNeighbours(int d, Visit&& visit) {
  const int x = d % kWidth;
  if (x > 0) visit(d - 1);
  if (x < kWidth - 1) visit(d + 1);
  if (d >= kWidth) visit(d - kWidth);
  if (d < kDots - kWidth) visit(d + kWidth);
}

// The region grows from the given dots over every open dot it does not hold yet, erasing them.
void Grow(std::vector<int>& queue) {
  while (!queue.empty()) {
    const int d = queue.back();
    queue.pop_back();
    EraseDot(d);
    ForNeighbours(d, [&](int n) {
      if (!erase.region[n] && Open(n)) {
        erase.region[n] = 1;
        queue.push_back(n);
      }
    });
  }
}

// Marks and erases the run of open dots through d that the region does not hold yet, and queues
// the runs next to it in the rows above and below.
void FillRun(int d, std::vector<int>& queue) {
  HiddenErase& e = erase;
  const int row = d - d % kWidth;
  int left = d;
  while (left > row && !e.region[left - 1] && Open(left - 1)) --left;
  int right = d;
  while (right < row + kWidth - 1 && !e.region[right + 1] && Open(right + 1)) ++right;
  for (int x = left; x <= right; ++x) {
    e.region[x] = 1;
    EraseDot(x);
  }
  for (int next : {row - kWidth, row + kWidth}) {
    if (next < 0 || next >= kDots) continue;
    bool inRun = false;
    for (int x = left; x <= right; ++x) {
      const int n = x + next - row;
      const bool open = !e.region[n] && Open(n);
      if (open && !inRun) queue.push_back(n);
      inRun = open;
    }
  }
}

// The region of the seed worked out afresh, a run of a row at a time.
void FillFromSeed() {
  HiddenErase& e = erase;
  std::fill(e.region.begin(), e.region.end(), 0);
  e.regionKnown = false;
  if (e.seed < 0 || !Open(e.seed)) return;
  e.regionKnown = true;
  e.queue.assign(1, e.seed);
  while (!e.queue.empty()) {
    const int d = e.queue.back();
    e.queue.pop_back();
    if (!e.region[d]) FillRun(d, e.queue);
  }
}

// The whole screen as it stands.
void ReadScreen() {
  for (int y = 0; y < kHeight; ++y) {
    const uint8_t* row = pc98::PageRow(y);
    std::copy(row, row + kWidth, &erase.screen[static_cast<size_t>(y) * kWidth]);
  }
}

// The screen dot of an end of a segment, as the picture coordinates map it for a line: the sum
// in double precision, rounded, held 2^29 dots off the screen beyond that.
int64_t LineEnd(float v, int32_t origin) {
  constexpr double kFar = 1 << 29;
  const double d = static_cast<double>(v) + origin;
  if (!(d > -kFar)) return -(int64_t{1} << 29);
  if (d > kFar) return int64_t{1} << 29;
  return static_cast<int64_t>(std::nearbyint(d));
}

// Visits the dot index of every screen dot a line over the segment draws.
template <class Visit>
void ForSegmentDots(const OutlineSegment& s, Visit&& visit) {
  if (std::isnan(s.x1) || std::isnan(s.y1) || std::isnan(s.x2) || std::isnan(s.y2)) return;
  const SolidView& v = solidView;
  const LineCourse c = CourseBetween(LineEnd(s.x1, v.originX), LineEnd(s.y1, v.originY),
                                     LineEnd(s.x2, v.originX), LineEnd(s.y2, v.originY));
  const int64_t majorLimit = c.xMajor ? kWidth - 1 : kHeight - 1;
  const int64_t minorLimit = c.xMajor ? kHeight - 1 : kWidth - 1;
  const int64_t lo = std::max<int64_t>(0, -c.major);
  const int64_t hi = std::min<int64_t>(c.n, majorLimit - c.major);
  for (int64_t i = lo; i <= hi; ++i) {
    const int64_t minor = c.minor + CourseOffset(c, i);
    if (minor < 0 || minor > minorLimit) continue;
    const int64_t major = c.major + i;
    visit(static_cast<int>(c.xMajor ? minor * kWidth + major : major * kWidth + minor));
  }
}

void CountSegment(const OutlineSegment& s, int change) {
  ForSegmentDots(
      s, [&](int d) { erase.covered[d] = static_cast<uint16_t>(erase.covered[d] + change); });
}

// Union-find over the pieces of the region that the new outline may have cut apart.
int Root(std::vector<int32_t>& parent, int a) {
  while (parent[a] != a) {
    parent[a] = parent[parent[a]];
    a = parent[a];
  }
  return a;
}

// The dots that became entry 10 inside the region are taken out of it; if that cut the region
// apart, only the piece that holds the seed stays. The pieces are searched side by side from the
// cut, so the search ends once every piece but one is known in full, and it costs about the size
// of the small pieces.
void CutRegion() {
  HiddenErase& e = erase;
  const uint32_t m = NewMark();
  std::vector<int32_t>& parent = e.parent;
  std::vector<int32_t>& pending = e.pending;
  parent.clear();
  pending.clear();
  e.queue.clear();
  e.visited.clear();
  for (int d : e.cut) {
    ForNeighbours(d, [&](int n) {
      if (!e.region[n] || e.mark[n] == m) return;
      e.mark[n] = m;
      e.piece[n] = static_cast<int32_t>(parent.size());
      parent.push_back(static_cast<int32_t>(parent.size()));
      pending.push_back(1);
      e.queue.push_back(n);
      e.visited.push_back(n);
    });
  }
  int active = static_cast<int>(parent.size());
  for (size_t head = 0; head < e.queue.size() && active > 1; ++head) {
    const int d = e.queue[head];
    int root = Root(parent, e.piece[d]);
    ForNeighbours(d, [&](int n) {
      if (!e.region[n]) return;
      if (e.mark[n] != m) {
        e.mark[n] = m;
        e.piece[n] = root;
        ++pending[root];
        e.queue.push_back(n);
        e.visited.push_back(n);
        return;
      }
      const int other = Root(parent, e.piece[n]);
      if (other == root) return;
      parent[other] = root;
      pending[root] += pending[other];
      --active;
    });
    if (--pending[root] == 0) --active;
  }
  if (parent.size() <= 1) return;
  // The seed's piece: a finished one that holds it, else the one search still running.
  const bool seedSeen = e.mark[e.seed] == m;
  const int seedRoot = seedSeen ? Root(parent, e.piece[e.seed]) : -1;
  if (seedSeen && pending[seedRoot] == 0) {
    std::fill(e.region.begin(), e.region.end(), 0);
    for (int d : e.visited) {
      if (Root(parent, e.piece[d]) == seedRoot) e.region[d] = 1;
    }
    return;
  }
  for (int d : e.visited) {
    if (pending[Root(parent, e.piece[d])] == 0) e.region[d] = 0;
  }
}

// The box of the dots the cell's lines and hatching can have drawn on.
Box ChangedBox(int p, int q) {
  SolidView& v = solidView;
  Box box;
  for (int pp : {p - 1, p}) {
    for (int qq : {q - 1, q}) {
      box.Add(LineEnd(v.X(pp, qq), v.originX), LineEnd(v.Y(pp, qq), v.originY), erase.cellMargin);
    }
  }
  return box;
}

Box SegmentBox(const OutlineSegment& s) {
  const SolidView& v = solidView;
  Box box;
  box.Add(LineEnd(s.x1, v.originX), LineEnd(s.y1, v.originY), 0);
  box.Add(LineEnd(s.x2, v.originX), LineEnd(s.y2, v.originY), 0);
  return box;
}

// Reads the box back and sorts what changed: dots that became entry 10 (cut), dots that were
// entry 10 and are no more (opened), and dots of the region drawn on. A dot of the outline that
// the cell's lines drew over is first put back in entry 10, as drawing the outline again would.
void ReadBack(const Box& box) {
  HiddenErase& e = erase;
  if (box.Empty()) return;
  for (int y = box.y1; y <= box.y2; ++y) {
    const uint8_t* row = pc98::PageRow(y);
    for (int x = box.x1; x <= box.x2; ++x) {
      const int d = y * kWidth + x;
      uint8_t now = row[x];
      const uint8_t was = e.screen[d];
      if (now == was) continue;
      if (now != kSolidFrameEntry && e.covered[d] != 0) {
        pc98::PSetDot(x, y, kSolidFrameEntry);
        now = kSolidFrameEntry;
      }
      if (now == was) continue;
      e.screen[d] = now;
      if (now == kSolidFrameEntry) {
        if (e.region[d]) {
          e.region[d] = 0;
          e.cut.push_back(d);
        }
      } else if (was == kSolidFrameEntry) {
        e.opened.push_back(d);
      } else if (e.region[d] && now != 0) {
        e.drawnOver.push_back(d);
      }
    }
  }
}

// The outline of cell (p, q): the segments that are new are drawn and counted, those that are
// gone no longer counted; then the cell's box and the new segments are read back.
void DrawChangedOutline(int p, int q, const Box& cellBox) {
  HiddenErase& e = erase;
  std::swap(e.outline, e.lastOutline);
  HiddenOutline(p, q, e.outline);
  const size_t n = e.outline.size();
  const size_t last = e.lastOutline.size();
  size_t head = 0;
  while (head < n && head < last && e.outline[head] == e.lastOutline[head]) ++head;
  size_t tail = 0;
  while (tail < n - head && tail < last - head &&
         e.outline[n - 1 - tail] == e.lastOutline[last - 1 - tail]) {
    ++tail;
  }
  for (size_t i = head; i < last - tail; ++i) CountSegment(e.lastOutline[i], -1);
  for (size_t i = head; i < n - tail; ++i) {
    CountSegment(e.outline[i], +1);
    DrawOutlineSegment(e.outline[i]);
  }
  e.cut.clear();
  e.opened.clear();
  e.drawnOver.clear();
  ReadBack(cellBox);
  for (size_t i = head; i < n - tail; ++i) ReadBack(SegmentBox(e.outline[i]));
}

}  // namespace

void StartHiddenLineErase() {
  HiddenErase& e = erase;
  e.screen.assign(kDots, 0);
  e.region.assign(kDots, 0);
  e.covered.assign(kDots, 0);
  e.mark.assign(kDots, 0);
  e.markNumber = 0;
  e.piece.assign(kDots, 0);
  e.regionKnown = false;
  e.outline.clear();
  e.lastOutline.clear();
  e.cellMargin = solidView.hatchStep != 0 ? kHatchingMargin : 0;
  const ScreenDot s = HiddenEraseSeed();
  const bool onScreen = s.x >= 0 && s.x < kWidth && s.y >= 0 && s.y < kHeight;
  e.seed = onScreen ? s.y * kWidth + s.x : -1;
}

void EraseHiddenPart(int p, int q) {
  HiddenErase& e = erase;
  if (e.outline.empty()) {
    // The first erase sees the whole screen.
    HiddenOutline(p, q, e.outline);
    for (const OutlineSegment& s : e.outline) {
      DrawOutlineSegment(s);
      CountSegment(s, +1);
    }
    ReadScreen();
    FillFromSeed();
    return;
  }
  DrawChangedOutline(p, q, ChangedBox(p, q));
  if (e.seed < 0) return;
  if (!Open(e.seed)) {
    std::fill(e.region.begin(), e.region.end(), 0);
    e.regionKnown = false;
    return;
  }
  if (!e.regionKnown) {
    FillFromSeed();
    return;
  }
  if (!e.cut.empty()) CutRegion();
  // New ground opens only where an entry-10 dot next to the region was drawn over.
  e.queue.clear();
  for (int d : e.opened) {
    if (e.region[d] || !Open(d)) continue;
    bool touches = false;
    ForNeighbours(d, [&](int n) { touches = touches || e.region[n]; });
    if (!touches) continue;
    e.region[d] = 1;
    e.queue.push_back(d);
    Grow(e.queue);
  }
  // What the cell drew inside the region.
  for (int d : e.drawnOver) {
    if (e.region[d]) EraseDot(d);
  }
}

}  // namespace zemo
