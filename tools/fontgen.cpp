// Turns the installed bitmap fonts into the compiled-in glyph tables of the text screen.
//
//   fontgen HALF.pcf.gz FULL.pcf.gz UNIFONT_JP.hex OUT.cpp
//
// HALF is an 8x16 JIS X 0201 font, FULL a 16x16 JIS X 0208 font (both X11 PCF, gzip-compressed),
// UNIFONT_JP the unifont hex file that supplies the NEC row-13 characters. The PC-9801
// line-drawing characters of lead byte 86h are drawn here. The output defines the tables that
// platform/host/font.cpp indexes.
#include <iconv.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kJisRows = 94;
constexpr int kGlyphRows = 16;

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "fontgen: %s\n", what.c_str());
  std::exit(1);
}

std::vector<uint8_t> ReadGzip(const std::string& path) {
  gzFile f = gzopen(path.c_str(), "rb");
  if (!f) Fail("cannot open " + path);
  std::vector<uint8_t> data;
  uint8_t buf[65536];
  int n;
  while ((n = gzread(f, buf, sizeof buf)) > 0) data.insert(data.end(), buf, buf + n);
  bool bad = n < 0;
  gzclose(f);
  if (bad || data.empty()) Fail("cannot read " + path);
  return data;
}

// ---- PCF: a table of contents and tables, each table with its own format word and byte order.

constexpr uint32_t kPcfMetrics = 1 << 2;
constexpr uint32_t kPcfBitmaps = 1 << 3;
constexpr uint32_t kPcfEncodings = 1 << 5;
constexpr uint32_t kPcfAccelerators = 1 << 1;
constexpr uint32_t kPcfBdfAccelerators = 1 << 8;
constexpr uint32_t kCompressedMetrics = 0x100;

struct Metric {
  int left, right, width, ascent, descent;
};

struct PcfFont {
  std::string path;
  int fontAscent = 0;
  std::vector<Metric> metrics;
  std::vector<std::vector<uint8_t>> rows;  // per glyph: ascent+descent rows, MSB leftmost
  std::vector<int> rowBytes;
  int minByte2 = 0, maxByte2 = 0, minByte1 = 0, maxByte1 = 0;
  std::vector<uint16_t> encoding;  // glyph index per code, 0xFFFF none
};

class Reader {
 public:
  Reader(const std::vector<uint8_t>& d, const std::string& path) : d_(d), path_(path) {}
  void Seek(size_t pos, uint32_t format) {
    pos_ = pos;
    big_ = (format & 4) != 0;
  }
  uint32_t Format() {  // the format word is always little-endian
    Need(4);
    uint32_t v = d_[pos_] | d_[pos_ + 1] << 8 | d_[pos_ + 2] << 16 | uint32_t(d_[pos_ + 3]) << 24;
    pos_ += 4;
    big_ = (v & 4) != 0;
    return v;
  }
  uint32_t U32() {
    Need(4);
    const uint8_t* p = &d_[pos_];
    pos_ += 4;
    return big_ ? uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]
                : p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
  }
  int16_t I16() {
    Need(2);
    const uint8_t* p = &d_[pos_];
    pos_ += 2;
    return static_cast<int16_t>(big_ ? p[0] << 8 | p[1] : p[0] | p[1] << 8);
  }
  uint8_t U8() {
    Need(1);
    return d_[pos_++];
  }
  size_t Pos() const { return pos_; }
  const uint8_t* At(size_t pos, size_t n) {
    if (pos + n > d_.size()) Fail(path_ + ": truncated PCF data");
    return &d_[pos];
  }

 private:
  void Need(size_t n) {
    if (pos_ + n > d_.size()) Fail(path_ + ": truncated PCF data");
  }
  const std::vector<uint8_t>& d_;
  std::string path_;
  size_t pos_ = 0;
  bool big_ = false;
};

Metric ReadMetric(Reader& r, bool compressed) {
  Metric m;
  if (compressed) {
    m.left = r.U8() - 0x80;
    m.right = r.U8() - 0x80;
    m.width = r.U8() - 0x80;
    m.ascent = r.U8() - 0x80;
    m.descent = r.U8() - 0x80;
  } else {
    m.left = r.I16();
    m.right = r.I16();
    m.width = r.I16();
    m.ascent = r.I16();
    m.descent = r.I16();
    r.I16();  // attributes
  }
  return m;
}

PcfFont ReadPcf(const std::string& path) {
  std::vector<uint8_t> d = ReadGzip(path);
  Reader r(d, path);
  r.Seek(0, 0);
  if (d.size() < 8 || std::memcmp(d.data(), "\1fcp", 4) != 0) Fail(path + ": not a PCF font");
  r.Seek(4, 0);
  uint32_t count = r.U32();
  std::map<uint32_t, std::pair<uint32_t, uint32_t>> toc;  // type -> format, offset
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t type = r.U32(), format = r.U32();
    r.U32();  // size
    uint32_t offset = r.U32();
    toc[type] = {format, offset};
  }
  for (uint32_t need : {kPcfMetrics, kPcfBitmaps, kPcfEncodings}) {
    if (!toc.count(need)) Fail(path + ": PCF table missing");
  }
  PcfFont f;
  f.path = path;

  uint32_t acc = toc.count(kPcfBdfAccelerators) ? kPcfBdfAccelerators : kPcfAccelerators;
  if (!toc.count(acc)) Fail(path + ": no accelerator table");
  r.Seek(toc[acc].second, 0);
  r.Format();
  for (int i = 0; i < 8; ++i) r.U8();
  f.fontAscent = static_cast<int>(r.U32());

  r.Seek(toc[kPcfMetrics].second, 0);
  uint32_t format = r.Format();
  bool compressed = (format & 0xFF00) == kCompressedMetrics;
  uint32_t glyphs = compressed ? static_cast<uint16_t>(r.I16()) : r.U32();
  for (uint32_t i = 0; i < glyphs; ++i) f.metrics.push_back(ReadMetric(r, compressed));

  r.Seek(toc[kPcfBitmaps].second, 0);
  format = r.Format();
  uint32_t bitmapCount = r.U32();
  if (bitmapCount != glyphs) Fail(path + ": bitmap and metric counts differ");
  std::vector<uint32_t> offsets(glyphs);
  for (auto& o : offsets) o = r.U32();
  uint32_t sizes[4];
  for (auto& s : sizes) s = r.U32();
  size_t base = r.Pos();
  int pad = 1 << (format & 3);
  int unit = 1 << ((format >> 4) & 3);
  bool msbBit = (format & 8) != 0;
  bool msbByte = (format & 4) != 0;
  r.At(base, sizes[format & 3]);
  for (uint32_t g = 0; g < glyphs; ++g) {
    const Metric& m = f.metrics[g];
    int width = m.right - m.left;
    int height = m.ascent + m.descent;
    if (width < 0 || height < 0) Fail(path + ": glyph of negative size");
    int stride = ((width + 7) / 8 + pad - 1) / pad * pad;
    int bytes = (width + 7) / 8;
    std::vector<uint8_t> rows;
    const uint8_t* src = r.At(base + offsets[g], static_cast<size_t>(stride) * height);
    for (int y = 0; y < height; ++y) {
      std::vector<uint8_t> line(src + y * stride, src + (y + 1) * stride);
      if (msbBit != msbByte && unit > 1) {
        for (int u = 0; u + unit <= stride; u += unit) {
          for (int k = 0; k < unit / 2; ++k) std::swap(line[u + k], line[u + unit - 1 - k]);
        }
      }
      for (int b = 0; b < bytes; ++b) {
        uint8_t v = line[b];
        if (!msbBit) {
          uint8_t rev = 0;
          for (int k = 0; k < 8; ++k) rev |= ((v >> k) & 1) << (7 - k);
          v = rev;
        }
        rows.push_back(v);
      }
    }
    f.rows.push_back(std::move(rows));
    f.rowBytes.push_back(bytes);
  }

  r.Seek(toc[kPcfEncodings].second, 0);
  r.Format();
  f.minByte2 = r.I16();
  f.maxByte2 = r.I16();
  f.minByte1 = r.I16();
  f.maxByte1 = r.I16();
  r.I16();  // default char
  int n = (f.maxByte2 - f.minByte2 + 1) * (f.maxByte1 - f.minByte1 + 1);
  for (int i = 0; i < n; ++i) f.encoding.push_back(static_cast<uint16_t>(r.I16()));
  return f;
}

// The glyph of code (byte1 << 8 | byte2) placed in a cell of width x 16 dots: one row per
// entry, the cell's leftmost dot in bit (width - 1). False when the font has no such glyph.
bool CellGlyph(const PcfFont& f, int byte1, int byte2, int width, uint32_t out[kGlyphRows]) {
  for (int y = 0; y < kGlyphRows; ++y) out[y] = 0;
  if (byte1 < f.minByte1 || byte1 > f.maxByte1 || byte2 < f.minByte2 || byte2 > f.maxByte2) {
    return false;
  }
  int index = (byte1 - f.minByte1) * (f.maxByte2 - f.minByte2 + 1) + (byte2 - f.minByte2);
  uint16_t g = f.encoding[index];
  if (g == 0xFFFF || g >= f.metrics.size()) return false;
  const Metric& m = f.metrics[g];
  int glyphWidth = m.right - m.left;
  int top = f.fontAscent - m.ascent;
  for (int y = 0; y < m.ascent + m.descent; ++y) {
    int cy = top + y;
    if (cy < 0 || cy >= kGlyphRows) continue;
    for (int x = 0; x < glyphWidth; ++x) {
      int cx = m.left + x;
      if (cx < 0 || cx >= width) continue;
      uint8_t byte = f.rows[g][y * f.rowBytes[g] + x / 8];
      if (byte & (0x80 >> (x % 8))) out[cy] |= 1u << (width - 1 - cx);
    }
  }
  return true;
}

// ---- Shift-JIS and JIS X 0208: the full-width table is indexed by JIS row and cell.

int JisIndex(int row, int cell) {
  return (row - 1) * kJisRows + (cell - 1);
}

// The JIS row and cell (1-based) of a Shift-JIS code.
void SjisToJis(int sjis, int& row, int& cell) {
  int lead = sjis >> 8, trail = sjis & 0xFF;
  int base = lead <= 0x9F ? lead - 0x81 : lead - 0xC1;
  if (trail >= 0x9F) {
    row = base * 2 + 2;
    cell = trail - 0x9E;
  } else {
    row = base * 2 + 1;
    cell = trail - 0x3F - (trail >= 0x80 ? 1 : 0);
  }
}

// ---- unifont hex: "XXXX:" and 32 (8 wide) or 64 (16 wide) hex digits.

std::map<uint32_t, std::vector<uint16_t>> ReadHex(const std::string& path) {
  std::ifstream in(path);
  if (!in) Fail("cannot open " + path);
  std::map<uint32_t, std::vector<uint16_t>> glyphs;
  std::string line;
  while (std::getline(in, line)) {
    size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    uint32_t code = static_cast<uint32_t>(std::strtoul(line.substr(0, colon).c_str(), nullptr, 16));
    std::string hex = line.substr(colon + 1);
    while (!hex.empty() && (hex.back() == '\r' || hex.back() == ' ')) hex.pop_back();
    if (hex.size() != 32 && hex.size() != 64) continue;
    int digits = static_cast<int>(hex.size()) / kGlyphRows;
    std::vector<uint16_t> rows;
    for (int y = 0; y < kGlyphRows; ++y) {
      uint32_t v =
          static_cast<uint32_t>(std::strtoul(hex.substr(y * digits, digits).c_str(), nullptr, 16));
      rows.push_back(static_cast<uint16_t>(digits == 2 ? v << 4 : v));  // 8 wide: centred
    }
    glyphs[code] = rows;
  }
  return glyphs;
}

// The Unicode code point CP932 gives a Shift-JIS code, 0 when it has none.
uint32_t Cp932ToUnicode(iconv_t cd, int sjis) {
  char in[2] = {static_cast<char>(sjis >> 8), static_cast<char>(sjis & 0xFF)};
  unsigned char out[4];
  char* ip = in;
  char* op = reinterpret_cast<char*>(out);
  size_t il = 2, ol = 4;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1) || ol != 0) return 0;
  return out[0] << 24 | out[1] << 16 | out[2] << 8 | out[3];
}

// ---- The PC-9801 line-drawing characters: 86A2h + n is U+2500 + n.
//
// Each character is its four arms (up, right, down, left: '.' none, 'l' light, 'h' heavy,
// 'd' double) and a dash count. The lines run to the cell's edges so that neighbours join.
constexpr const char* kBoxArms[] = {
    ".l.l0", ".h.h0", "l.l.0", "h.h.0", ".l.l3", ".h.h3", "l.l.3", "h.h.3",  // U+2500
    ".l.l4", ".h.h4", "l.l.4", "h.h.4", ".ll.0", ".hl.0", ".lh.0", ".hh.0",  // U+2508
    "..ll0", "..lh0", "..hl0", "..hh0", "ll..0", "lh..0", "hl..0", "hh..0",  // U+2510
    "l..l0", "l..h0", "h..l0", "h..h0", "lll.0", "lhl.0", "hll.0", "llh.0",  // U+2518
    "hlh.0", "hhl.0", "lhh.0", "hhh.0", "l.ll0", "l.lh0", "h.ll0", "l.hl0",  // U+2520
    "h.hl0", "h.lh0", "l.hh0", "h.hh0", ".lll0", ".llh0", ".hll0", ".hlh0",  // U+2528
    ".lhl0", ".lhh0", ".hhl0", ".hhh0", "ll.l0", "ll.h0", "lh.l0", "lh.h0",  // U+2530
    "hl.l0", "hl.h0", "hh.l0", "hh.h0", "llll0", "lllh0", "lhll0", "lhlh0",  // U+2538
    "hlll0", "llhl0", "hlhl0", "hllh0", "hhll0", "llhh0", "lhhl0", "hhlh0",  // U+2540
    "lhhh0", "hlhh0", "hhhl0", "hhhh0", ".l.l2", ".h.h2", "l.l.2", "h.h.2",  // U+2548
    ".d.d0", "d.d.0", ".dl.0", ".ld.0", ".dd.0", "..ld0", "..dl0", "..dd0",  // U+2550
    "ld..0", "dl..0", "dd..0",                                               // U+2558
};
constexpr int kBoxCount = sizeof kBoxArms / sizeof kBoxArms[0];
constexpr int kBoxFirst = 0x86A2;

// A light line is the dot row/column 7, a heavy one 7 and 8; the two strokes of a double line
// lie 2 dots either side of 7.
constexpr int kMid = 7;
constexpr int kGap = 2;

struct Box {
  uint16_t rows[kGlyphRows] = {};
  void Dot(int x, int y) {
    if (x >= 0 && x < 16 && y >= 0 && y < 16) rows[y] |= static_cast<uint16_t>(0x8000 >> x);
  }
  // A run along one axis: horizontal (fixed y) or vertical (fixed x), from a to b inclusive.
  void Run(bool horizontal, int fixed, int a, int b) {
    if (a > b) std::swap(a, b);
    for (int t = a; t <= b; ++t) horizontal ? Dot(t, fixed) : Dot(fixed, t);
  }
};

// The offsets of a line's strokes across its direction.
std::vector<int> Strokes(char weight) {
  if (weight == 'l') return {kMid};
  if (weight == 'h') return {kMid, kMid + 1};
  if (weight == 'd') return {kMid - kGap, kMid + kGap};
  return {};
}

// The strokes of the lines across an arm at the centre (from the arms on either side of it).
std::vector<int> AcrossStrokes(char side1, char side2) {
  std::vector<int> all = Strokes(side1);
  for (int s : Strokes(side2)) all.push_back(s);
  return all;
}

// One arm: from the cell's edge in direction dir (0 up, 1 right, 2 down, 3 left) to the centre,
// far enough to meet the strokes of the other axis there.
void DrawArm(Box& box, const char* arms, int dir) {
  char weight = arms[dir];
  if (weight == '.') return;
  bool horizontal = dir == 1 || dir == 3;
  int sign = dir == 1 || dir == 2 ? 1 : -1;  // towards right or down
  int edge = sign > 0 ? 15 : 0;
  char side1 = horizontal ? arms[0] : arms[3];  // the across arm at lower coordinates
  char side2 = horizontal ? arms[2] : arms[1];  // and at higher ones
  std::vector<int> across = AcrossStrokes(side1, side2);
  int low = kMid, high = kMid;
  if (!across.empty()) {
    low = *std::min_element(across.begin(), across.end());
    high = *std::max_element(across.begin(), across.end());
  }
  int far = sign > 0 ? low : high;  // the across stroke furthest from this arm's edge
  int near = sign > 0 ? high : low;
  bool doubleCorner = weight == 'd' && (side1 == 'd') != (side2 == 'd');
  for (int s : Strokes(weight)) {
    int end = far;
    if (doubleCorner) {
      // Double meets double at a corner: the stroke on the outside of the turn runs to the far
      // across stroke, the inside one stops at the near one.
      bool outer = side2 == 'd' ? s < kMid : s > kMid;
      end = outer ? far : near;
    } else if (weight == 'd' && side1 == 'd') {
      end = near;
    }
    box.Run(horizontal, s, end, edge);
  }
}

// A dashed line: the straight line broken into count dashes.
void Dash(Box& box, bool horizontal, int count) {
  int gapFrom = count == 3 ? 11 : (count == 2 ? 10 : 8);  // of 16 parts of each dash's pitch
  for (int y = 0; y < kGlyphRows; ++y) {
    for (int x = 0; x < 16; ++x) {
      int along = horizontal ? x : y;
      if (along * count % 16 >= gapFrom) box.rows[y] &= static_cast<uint16_t>(~(0x8000 >> x));
    }
  }
}

Box DrawBox(int n) {
  Box box;
  const char* arms = kBoxArms[n];
  for (int dir = 0; dir < 4; ++dir) DrawArm(box, arms, dir);
  if (arms[4] != '0') Dash(box, arms[1] != '.', arms[4] - '0');
  return box;
}

// ---- Output.

void WriteTables(const std::string& path, const std::vector<uint8_t>& half,
                 const std::vector<uint16_t>& full) {
  std::ostringstream out;
  out << "// Generated by tools/fontgen from the installed fonts. Do not edit.\n"
         "#include <cstdint>\n\nnamespace pc98::fontdata {\n\n"
         "extern const uint8_t kHalf[256][16];\nextern const uint16_t kFull["
      << kJisRows * kJisRows << "][16];\n\nconst uint8_t kHalf[256][16] = {\n";
  char buf[16];
  for (int c = 0; c < 256; ++c) {
    out << "{";
    for (int y = 0; y < kGlyphRows; ++y) {
      std::snprintf(buf, sizeof buf, "0x%02X,", half[c * kGlyphRows + y]);
      out << buf;
    }
    out << "},\n";
  }
  out << "};\n\nconst uint16_t kFull[" << kJisRows * kJisRows << "][16] = {\n";
  for (int g = 0; g < kJisRows * kJisRows; ++g) {
    out << "{";
    for (int y = 0; y < kGlyphRows; ++y) {
      std::snprintf(buf, sizeof buf, "0x%04X,", full[g * kGlyphRows + y]);
      out << buf;
    }
    out << "},\n";
  }
  out << "};\n\n}  // namespace pc98::fontdata\n";
  std::string tmp = path + ".tmp";
  {
    std::ofstream f(tmp, std::ios::binary);
    f << out.str();
    if (!f) Fail("cannot write " + tmp);
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) Fail("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) Fail("usage: fontgen HALF.pcf.gz FULL.pcf.gz UNIFONT_JP.hex OUT.cpp");
  PcfFont halfFont = ReadPcf(argv[1]);
  PcfFont fullFont = ReadPcf(argv[2]);
  auto unifont = ReadHex(argv[3]);

  // Half-width: JIS X 0201 roman and kana, the same byte values as Shift-JIS single bytes.
  std::vector<uint8_t> half(256 * kGlyphRows, 0);
  int halfFound = 0;
  for (int c = 0x20; c <= 0xDF; ++c) {
    if (c > 0x7E && c < 0xA1) continue;
    uint32_t rows[kGlyphRows];
    if (!CellGlyph(halfFont, 0, c, 8, rows)) continue;
    ++halfFound;
    for (int y = 0; y < kGlyphRows; ++y) half[c * kGlyphRows + y] = static_cast<uint8_t>(rows[y]);
  }
  if (halfFound < 150) Fail(std::string(argv[1]) + ": not a JIS X 0201 8x16 font");

  // Full-width: JIS X 0208 encoded as row + 20h, cell + 20h.
  std::vector<uint16_t> full(kJisRows * kJisRows * kGlyphRows, 0);
  int fullFound = 0;
  for (int row = 1; row <= kJisRows; ++row) {
    for (int cell = 1; cell <= kJisRows; ++cell) {
      uint32_t rows[kGlyphRows];
      if (!CellGlyph(fullFont, row + 0x20, cell + 0x20, 16, rows)) continue;
      ++fullFound;
      for (int y = 0; y < kGlyphRows; ++y) {
        full[JisIndex(row, cell) * kGlyphRows + y] = static_cast<uint16_t>(rows[y]);
      }
    }
  }
  if (fullFound < 6000) Fail(std::string(argv[2]) + ": not a JIS X 0208 16x16 font");

  // NEC row 13 from unifont, found through the code points CP932 gives them.
  iconv_t cd = iconv_open("UTF-32BE", "CP932");
  if (cd == reinterpret_cast<iconv_t>(-1)) Fail("iconv has no CP932");
  for (int sjis = 0x8740; sjis <= 0x879C; ++sjis) {
    if (sjis == 0x877F) continue;
    uint32_t code = Cp932ToUnicode(cd, sjis);
    auto it = unifont.find(code);
    if (code == 0 || it == unifont.end()) continue;
    int row, cell;
    SjisToJis(sjis, row, cell);
    for (int y = 0; y < kGlyphRows; ++y) full[JisIndex(row, cell) * kGlyphRows + y] = it->second[y];
  }
  iconv_close(cd);

  for (int n = 0; n < kBoxCount; ++n) {
    Box box = DrawBox(n);
    int row, cell;
    SjisToJis(kBoxFirst + n, row, cell);
    for (int y = 0; y < kGlyphRows; ++y) full[JisIndex(row, cell) * kGlyphRows + y] = box.rows[y];
  }

  WriteTables(argv[4], half, full);
  return 0;
}
