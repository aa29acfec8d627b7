// GEN_ZEMO: the two-dimensional arrays of reals that travel with the record.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zemo {

// A two-dimensional array of reals with the index ranges (0 to upper1, 0 to upper2). Resizing
// drops the old contents. An index outside the ranges throws std::out_of_range.
class RealArray {
 public:
  RealArray() : RealArray(1, 1) {}
  RealArray(int upper1, int upper2) { Resize(upper1, upper2); }

  void Resize(int upper1, int upper2);
  int Upper1() const { return upper1_; }
  int Upper2() const { return upper2_; }

  float& operator()(int i, int j) { return values_[Index(i, j)]; }
  float operator()(int i, int j) const { return values_[Index(i, j)]; }

  bool operator==(const RealArray&) const = default;

 private:
  size_t Index(int i, int j) const;

  int upper1_ = 0;
  int upper2_ = 0;
  std::vector<float> values_;
};

// The mark of an empty cell and of a mean without entered cells.
constexpr float MissingValue = 999999.0f;

}  // namespace zemo
