// The contour-line renderer as it was before it skipped what cannot show, for comparisons.
#pragma once

#include "main/zemoc2.h"

namespace zemo::contour_oracle {

void DrawContourLines(ContourLineMode mode, int x0, int y0);

}  // namespace zemo::contour_oracle
