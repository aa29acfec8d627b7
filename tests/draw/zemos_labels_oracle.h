// The edge labels as they were placed before the crossings of a label's level were found by
// halving: every level of every border cell edge visited, for comparisons.
#pragma once

#include <vector>

#include "draw/zemos.h"

namespace zemo::labels_oracle {

std::vector<PlacedLabel> PlaceEdgeLabels(int x0, int y0, int w, int h);

}  // namespace zemo::labels_oracle
