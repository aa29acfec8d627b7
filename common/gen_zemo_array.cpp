// GEN_ZEMO: the grid arrays.
#include "common/gen_zemo_array.h"

#include <stdexcept>
#include <string>

namespace zemo {

// Both bounds are inclusive, so Resize(1, 50) makes 2 x 51 = 102 zeros. The check comes before the
// members change, so a refused bound leaves the array as it was.
void RealArray::Resize(int upper1, int upper2) {
  if (upper1 < 0 || upper2 < 0) throw std::out_of_range("RealArray: negative bound");
  upper1_ = upper1;
  upper2_ = upper2;
  values_.assign(static_cast<size_t>(upper1 + 1) * static_cast<size_t>(upper2 + 1), 0.0f);
}

size_t RealArray::Index(int i, int j) const {
  if (i < 0 || i > upper1_ || j < 0 || j > upper2_) {
    throw std::out_of_range("RealArray: index (" + std::to_string(i) + ", " + std::to_string(j) +
                            ") outside (0 to " + std::to_string(upper1_) + ", 0 to " +
                            std::to_string(upper2_) + ")");
  }
  // The second index runs fastest: with upper2_ at 50, (1, 3) is element 1 * 51 + 3 = 54.
  return static_cast<size_t>(i) * static_cast<size_t>(upper2_ + 1) + static_cast<size_t>(j);
}

}  // namespace zemo
