#include "platform/sjis.h"

#include <iconv.h>

#include <array>
#include <cstdint>
#include <mutex>

namespace pc98 {
namespace {

// The PC-9801 line-drawing characters: 86A2h + n is U+2500 + n, to the end of the 86h row.
constexpr uint16_t kLineDrawingSjis = 0x86A2;
constexpr uint16_t kLineDrawingLastSjis = 0x86FC;
constexpr char32_t kLineDrawingUnicode = 0x2500;
constexpr char32_t kLineDrawingLastUnicode =
    kLineDrawingUnicode + (kLineDrawingLastSjis - kLineDrawingSjis);

constexpr char32_t kReplacement = 0xFFFD;
constexpr int kLeads = 0x100 - 0x80;

// CP932 decoded one lead byte at a time, on first use, so a run pays only for the rows it shows.
struct LeadRow {
  std::once_flag filled;
  std::array<char16_t, 256> unicode;  // 0: no Unicode form
};
std::array<LeadRow, kLeads> rows;

char16_t DecodeWithIconv(iconv_t cd, unsigned char lead, unsigned char trail) {
  char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
  unsigned char out[4];
  char* ip = in;
  char* op = reinterpret_cast<char*>(out);
  size_t il = sizeof in, ol = sizeof out;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1) || il != 0 || ol != 2) return 0;
  char16_t u = static_cast<char16_t>(out[0] << 8 | out[1]);
  // User-defined characters land in the private use area: nothing shows them.
  if (u >= 0xE000 && u <= 0xF8FF) return 0;
  return u;
}

void FillRow(unsigned char lead, LeadRow& row) {
  row.unicode.fill(0);
  iconv_t cd = iconv_open("UTF-16BE", "CP932");
  if (cd == reinterpret_cast<iconv_t>(-1)) return;
  for (int t = 0x40; t <= 0xFC; ++t) {
    if (IsTrailByte(static_cast<unsigned char>(t))) {
      row.unicode[t] = DecodeWithIconv(cd, lead, static_cast<unsigned char>(t));
    }
  }
  iconv_close(cd);
}

char32_t DecodePair(unsigned char lead, unsigned char trail) {
  uint16_t code = static_cast<uint16_t>(lead << 8 | trail);
  if (code >= kLineDrawingSjis && code <= kLineDrawingLastSjis) {
    return kLineDrawingUnicode + (code - kLineDrawingSjis);
  }
  LeadRow& row = rows[lead - 0x80];
  std::call_once(row.filled, FillRow, lead, std::ref(row));
  char16_t u = row.unicode[trail];
  return u ? u : kReplacement;
}

void AppendUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | c >> 12);
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | c >> 18);
    out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The next code point of UTF-8 at s[i], advancing i; -1 for a malformed sequence (i passes the
// first byte only, so the rest is read again).
long NextCodePoint(std::string_view s, size_t& i) {
  unsigned char b = static_cast<unsigned char>(s[i++]);
  if (b < 0x80) return b;
  int more;
  char32_t c;
  char32_t least;
  if (b >= 0xC2 && b <= 0xDF) {
    more = 1, c = b & 0x1F, least = 0x80;
  } else if (b >= 0xE0 && b <= 0xEF) {
    more = 2, c = b & 0x0F, least = 0x800;
  } else if (b >= 0xF0 && b <= 0xF4) {
    more = 3, c = b & 0x07, least = 0x10000;
  } else {
    return -1;
  }
  if (i + more > s.size()) return -1;
  for (int k = 0; k < more; ++k) {
    unsigned char t = static_cast<unsigned char>(s[i + k]);
    if ((t & 0xC0) != 0x80) return -1;
    c = c << 6 | (t & 0x3F);
  }
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return -1;
  i += more;
  return static_cast<long>(c);
}

// The CP932 encoder of this thread, kept open: opening one costs far more than a conversion.
struct Encoder {
  iconv_t cd = iconv_open("CP932", "UTF-32BE");
  ~Encoder() {
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  }
};

// Appends the Shift-JIS form of c; false when it has none.
bool EncodeWithIconv(char32_t c, std::string& out) {
  thread_local Encoder encoder;
  if (encoder.cd == reinterpret_cast<iconv_t>(-1)) return false;
  unsigned char in[4] = {static_cast<unsigned char>(c >> 24), static_cast<unsigned char>(c >> 16),
                         static_cast<unsigned char>(c >> 8), static_cast<unsigned char>(c)};
  char bytes[4];
  char* ip = reinterpret_cast<char*>(in);
  char* op = bytes;
  size_t il = sizeof in, ol = sizeof bytes;
  iconv(encoder.cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(encoder.cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1) || il != 0) return false;
  out.append(bytes, sizeof bytes - ol);
  return true;
}

// Appends the 86h form of a box-drawing character that CP932 lacks; false for any other.
bool EncodeLineDrawing(char32_t c, std::string& out) {
  if (c < kLineDrawingUnicode || c > kLineDrawingLastUnicode) return false;
  uint16_t code = static_cast<uint16_t>(kLineDrawingSjis + (c - kLineDrawingUnicode));
  out += static_cast<char>(code >> 8);
  out += static_cast<char>(code & 0xFF);
  return true;
}

}  // namespace

std::string SjisToUtf8(std::string_view sjis) {
  std::string out;
  out.reserve(sjis.size() * 3 / 2);
  for (size_t i = 0; i < sjis.size();) {
    unsigned char b = static_cast<unsigned char>(sjis[i]);
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
    } else if (b >= 0xA1 && b <= 0xDF) {
      AppendUtf8(0xFF61 + (b - 0xA1), out);
      ++i;
    } else if (IsLeadByte(b) && i + 1 < sjis.size() &&
               IsTrailByte(static_cast<unsigned char>(sjis[i + 1]))) {
      AppendUtf8(DecodePair(b, static_cast<unsigned char>(sjis[i + 1])), out);
      i += 2;
    } else {
      AppendUtf8(kReplacement, out);  // a stray byte; what follows it is read afresh
      ++i;
    }
  }
  return out;
}

bool Utf8ToSjis(std::string_view utf8, std::string& sjis, std::vector<size_t>* lostAt) {
  sjis.clear();
  sjis.reserve(utf8.size());
  if (lostAt) lostAt->clear();
  bool ok = true;
  for (size_t i = 0; i < utf8.size();) {
    long c = NextCodePoint(utf8, i);
    bool converted = true;
    if (c < 0) {
      converted = false;
    } else if (c < 0x80) {
      sjis += static_cast<char>(c);
    } else if (c >= 0xFF61 && c <= 0xFF9F) {
      sjis += static_cast<char>(0xA1 + (c - 0xFF61));
    } else if (!EncodeWithIconv(static_cast<char32_t>(c), sjis)) {
      // CP932's own form wins: its row-8 box characters come before the 86h ones.
      converted = EncodeLineDrawing(static_cast<char32_t>(c), sjis);
    }
    if (!converted && lostAt) lostAt->push_back(sjis.size());
    ok = ok && converted;
  }
  return ok;
}

}  // namespace pc98
