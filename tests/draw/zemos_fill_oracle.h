// The level fill as it was before it skipped what lies off the screen, for comparisons.
#pragma once

namespace zemo::fill_oracle {

void FillLevels(int mode, int x0, int y0);

}  // namespace zemo::fill_oracle
