#include "platform/snapshot.h"

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/host/compose.h"
#include "platform/machine.h"
#include "platform/sjis.h"

namespace pc98 {
namespace {

// One cell's character for the text file: a double-byte character once, at its left half.
void AppendCell(const Cell* row, int col, std::string& line) {
  const Cell& cell = row[col];
  switch (cell.half) {
    case Half::kSingle:
      if (cell.byte < 0x20 || cell.byte == 0x7F) {
        line += ' ';
      } else {
        line += SjisToUtf8(std::string_view(reinterpret_cast<const char*>(&cell.byte), 1));
      }
      return;
    case Half::kLeft:
      if (col + 1 < kColumns && row[col + 1].half == Half::kRight) {
        char pair[2] = {static_cast<char>(cell.byte), static_cast<char>(row[col + 1].byte)};
        line += SjisToUtf8(std::string_view(pair, 2));
      } else {
        line += ' ';
      }
      return;
    case Half::kRight:
      if (col == 0 || row[col - 1].half != Half::kLeft) line += ' ';
      return;
  }
}

std::string AttrLines(const Machine& m) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(kRows * (2 * kColumns + 1));
  for (const auto& row : m.text) {
    for (const Cell& cell : row) {
      out += kHex[cell.attr >> 4];
      out += kHex[cell.attr & 15];
    }
    out += '\n';
  }
  return out;
}

class PngFile {
 public:
  explicit PngFile(const std::string& path) : file_(std::fopen(path.c_str(), "wb")) {
    if (!file_) return;
    png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png_) info_ = png_create_info_struct(png_);
  }
  ~PngFile() {
    if (png_) png_destroy_write_struct(&png_, info_ ? &info_ : nullptr);
    if (file_) std::fclose(file_);
  }
  PngFile(const PngFile&) = delete;
  PngFile& operator=(const PngFile&) = delete;

  // Writes 640 x 400 rows of the given bytes per dot; the palette for an indexed picture.
  bool Write(const std::vector<uint8_t>& dots, int bytesPerDot, const png_color* palette) {
    if (!info_) return false;
    std::vector<png_bytep> rows(kScreenHeight);
    for (int y = 0; y < kScreenHeight; ++y) {
      rows[y] = const_cast<png_bytep>(&dots[static_cast<size_t>(y) * kScreenWidth * bytesPerDot]);
    }
    if (setjmp(png_jmpbuf(png_))) return false;
    png_init_io(png_, file_);
    // Snapshots are many and read by tests, not archived: fast beats small.
    png_set_compression_level(png_, 1);
    png_set_filter(png_, 0, palette ? PNG_FILTER_NONE : PNG_FILTER_SUB);
    png_set_IHDR(png_, info_, kScreenWidth, kScreenHeight, 8,
                 palette ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (palette) png_set_PLTE(png_, info_, palette, 16);
    png_set_rows(png_, info_, rows.data());
    png_write_png(png_, info_, PNG_TRANSFORM_IDENTITY, nullptr);
    return std::fflush(file_) == 0 && !std::ferror(file_);
  }

 private:
  std::FILE* file_;
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
};

// Writes beside the target and renames, so a reader never sees half a file.
bool WriteAtomically(const std::string& path, const std::vector<uint8_t>& dots, int bytesPerDot,
                     const png_color* palette) {
  std::string tmp = path + ".tmp";
  bool ok;
  {
    PngFile png(tmp);
    ok = png.Write(dots, bytesPerDot, palette);
  }
  if (ok) ok = std::rename(tmp.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(tmp.c_str());
  return ok;
}

bool WriteText(const std::string& path, const std::string& text) {
  std::string tmp = path + ".tmp";
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  ok = std::fclose(f) == 0 && ok;
  if (ok) ok = std::rename(tmp.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(tmp.c_str());
  return ok;
}

bool WriteComposed(const Machine& m, const std::string& path) {
  std::vector<uint32_t> rgb(kScreenWidth * kScreenHeight);
  ComposeScreen(m, rgb.data(), true, false);
  std::vector<uint8_t> bytes(rgb.size() * 3);
  for (size_t i = 0; i < rgb.size(); ++i) {
    bytes[3 * i] = static_cast<uint8_t>(rgb[i] >> 16);
    bytes[3 * i + 1] = static_cast<uint8_t>(rgb[i] >> 8);
    bytes[3 * i + 2] = static_cast<uint8_t>(rgb[i]);
  }
  return WriteAtomically(path, bytes, 3, nullptr);
}

bool WriteGraphics(const Machine& m, const std::string& path) {
  png_color palette[16];
  for (int n = 0; n < 16; ++n) {
    uint32_t c = PaletteRgb(m.palette[n]);
    palette[n] = {static_cast<png_byte>(c >> 16), static_cast<png_byte>(c >> 8),
                  static_cast<png_byte>(c)};
  }
  const uint8_t* page = &m.pages[m.displayedPage & 1][0][0];
  std::vector<uint8_t> dots(page, page + kScreenWidth * kScreenHeight);
  for (auto& d : dots) d &= 15;
  return WriteAtomically(path, dots, 1, palette);
}

}  // namespace

std::string TextPlaneUtf8() {
  const Machine& m = machine();
  std::string out;
  for (const auto& row : m.text) {
    std::string line;
    for (int c = 0; c < kColumns; ++c) AppendCell(row, c, line);
    line.erase(line.find_last_not_of(' ') + 1);
    out += line;
    out += '\n';
  }
  return out;
}

void WriteSnapshot(const std::string& dir, const std::string& name) {
  const Machine& m = machine();
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  std::string base = dir + "/" + name;
  bool ok = WriteText(base + ".txt", TextPlaneUtf8());
  ok = WriteText(base + ".attr", AttrLines(m)) && ok;
  ok = WriteComposed(m, base + ".png") && ok;
  ok = WriteGraphics(m, base + "-graphics.png") && ok;
  if (!ok)
    std::fprintf(stderr, "pc98: cannot write the snapshot %s in %s\n", name.c_str(), dir.c_str());
}

}  // namespace pc98
