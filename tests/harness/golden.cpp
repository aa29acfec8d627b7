/*
 * Compares a drawn picture with a PNG kept on disk, and writes such PNGs through libpng.
 * MatchesGolden first has Indexed check that each dot names a palette entry, then either rewrites
 * the golden file or reads it with ReadPng and gathers the differences as text; any text means a
 * mismatch. Golden and ACTUAL files both go through WriteIndexedPng, which repeats the Indexed
 * check because Packed shifts indexes into place without looking at their range.
 */
#include "tests/harness/golden.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

namespace harness {
namespace {

// A PNG file being written, closed and freed whichever way the write ends.
class PngWriter {
 public:
  explicit PngWriter(const std::string& path) : file_(std::fopen(path.c_str(), "wb")) {
    png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png_) info_ = png_create_info_struct(png_);
  }
  ~PngWriter() {
    if (png_) png_destroy_write_struct(&png_, info_ ? &info_ : nullptr);
    if (file_) std::fclose(file_);
  }
  PngWriter(const PngWriter&) = delete;
  PngWriter& operator=(const PngWriter&) = delete;

  // Rows of packed dots of the given depth, the palette beside them.
  bool Write(int width, int height, int bits, const std::vector<png_bytep>& rows,
             const std::vector<png_color>& palette) {
    if (!file_ || !png_ || !info_) return false;
    // libpng reports an error by jumping back here, where setjmp then returns non-zero. Write
    // makes no objects of its own, so the jump skips no destructor; rows and palette belong to the
    // caller.
    if (setjmp(png_jmpbuf(png_))) return false;
    png_init_io(png_, file_);
    png_set_compression_level(png_, 9);
    png_set_IHDR(png_, info_, width, height, bits, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png_, info_, palette.data(), static_cast<int>(palette.size()));
    png_set_rows(png_, info_, const_cast<png_bytepp>(rows.data()));
    png_write_png(png_, info_, PNG_TRANSFORM_IDENTITY, nullptr);
    // stdio may still hold the last bytes, so a full disk can show only at this flush; the
    // destructor that closes the file has no result to return.
    return std::fflush(file_) == 0;
  }

 private:
  std::FILE* file_;
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
};

// The dots packed bits to a dot, leftmost dot in the high bits, a row to a stride of whole bytes.
std::vector<png_byte> Packed(const Picture& picture, int bits, size_t stride) {
  const int perByte = 8 / bits;
  // The bytes must start as zero because the dots are merged in with OR; the unused half byte of
  // an odd row at 4 bits stays zero too.
  std::vector<png_byte> packed(stride * picture.height, 0);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      // At 4 bits dot 0 shifts by 8 - 4 * 1 = 4 and dot 1 by 8 - 4 * 2 = 0, so indexes 10 and 3
      // make the byte 0xA3; at 8 bits the shift is 0.
      const int shift = 8 - bits * (x % perByte + 1);
      packed[y * stride + x / perByte] |= static_cast<png_byte>(picture.At(x, y) << shift);
    }
  }
  return packed;
}

bool WritePng(const Picture& picture, const std::string& path) {
  const int bits = picture.palette.size() <= 16 ? 4 : 8;
  // Rounded up to whole bytes: 5 dots at 4 bits give (20 + 7) / 8 = 3.
  const size_t stride = (static_cast<size_t>(picture.width) * bits + 7) / 8;
  std::vector<png_byte> packed = Packed(picture, bits, stride);
  std::vector<png_bytep> rows;
  // The row pointers point into packed, which must stay unchanged in size until the write is done.
  for (int y = 0; y < picture.height; ++y) rows.push_back(&packed[y * stride]);
  std::vector<png_color> palette;
  for (uint32_t rgb : picture.palette) {
    palette.push_back({static_cast<png_byte>(rgb >> 16), static_cast<png_byte>(rgb >> 8),
                       static_cast<png_byte>(rgb)});
  }
  PngWriter writer(path);
  return writer.Write(picture.width, picture.height, bits, rows, palette);
}

bool Indexed(const Picture& picture) {
  if (picture.palette.empty() || picture.palette.size() > 256) return false;
  if (picture.dots.size() != static_cast<size_t>(picture.width) * picture.height) return false;
  for (uint32_t d : picture.dots) {
    if (d >= picture.palette.size()) return false;
  }
  return true;
}

// What differs between a picture and its golden one: "" when nothing does.
std::string Differences(const Picture& picture, const Picture& golden) {
  std::ostringstream out;
  if (golden.width != picture.width || golden.height != picture.height) {
    out << "the picture is " << picture.width << " by " << picture.height << " dots, the golden "
        << golden.width << " by " << golden.height;
    return out.str();
  }
  if (const std::string dots = DotDifferences(picture.dots, golden.dots, picture.width);
      !dots.empty()) {
    out << dots << " (picture, golden); ";
  }
  if (picture.palette.size() != golden.palette.size()) {
    out << "the palette has " << picture.palette.size() << " entries, the golden "
        << golden.palette.size() << "; ";
  }
  // Only entries that both palettes have are compared; a surplus on either side is told by the
  // counts above.
  for (size_t e = 0; e < picture.palette.size() && e < golden.palette.size(); ++e) {
    if (picture.palette[e] == golden.palette[e]) continue;
    char text[64];
    std::snprintf(text, sizeof text, "entry %zu is %06X, golden %06X; ", e,
                  static_cast<unsigned>(picture.palette[e]),
                  static_cast<unsigned>(golden.palette[e]));
    out << text;
  }
  return out.str();
}

}  // namespace

std::string GoldenDir() {
  return std::string(ZEMO_SOURCE_DIR) + "/tests/golden";
}

bool WriteIndexedPng(const Picture& picture, const std::string& path) {
  if (!Indexed(picture)) return false;
  // In the same folder, so that the rename stays within one file system and swaps the finished
  // file in at one step.
  const std::string temporary = path + ".tmp";
  const bool written = WritePng(picture, temporary);
  std::error_code error;
  if (written) std::filesystem::rename(temporary, path, error);
  if (!written || error) std::filesystem::remove(temporary, error);
  return written && !error;
}

::testing::AssertionResult MatchesGolden(const Picture& picture, const std::string& name,
                                         const std::string& dir) {
  const std::string path = dir + "/" + name + ".png";
  const std::string actual = dir + "/" + name + "-ACTUAL.png";
  if (!Indexed(picture)) {
    return ::testing::AssertionFailure() << name << ": no picture of palette indexes to compare";
  }
  if (const char* update = std::getenv("ZEMO_UPDATE_GOLDEN");
      update && std::string(update) == "1") {
    std::error_code error;
    std::filesystem::remove(actual, error);
    if (!WriteIndexedPng(picture, path)) {
      return ::testing::AssertionFailure() << name << ": cannot write " << path;
    }
    return ::testing::AssertionSuccess();
  }
  // ReadPng gives no dots for an absent or unreadable file, which counts as a difference. A PNG
  // without a palette gives RGB dots and no entries, so it fails on the palette count at the
  // latest.
  const Picture golden = ReadPng(path);
  const std::string differences =
      golden.dots.empty() ? "no golden picture " + path + "; " : Differences(picture, golden);
  if (differences.empty()) {
    std::error_code error;
    std::filesystem::remove(actual, error);
    return ::testing::AssertionSuccess();
  }
  const bool kept = WriteIndexedPng(picture, actual);
  return ::testing::AssertionFailure()
         << name << ": " << differences
         << (kept ? "the picture drawn is " + actual : "and " + actual + " cannot be written");
}

}  // namespace harness
