// The editor's rows file, read back after a child ran.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "common/gen_zemo_state.h"
#include "fuzz_drive.h"
#include "main/zemoi.h"

// Takes a grid size from the first two bytes, gives the rest to ReadRowsFile as its file, and
// aborts unless the rows come back in the size the record calls for.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zemo;
  if (size < 2) return 0;
  fuzz::ScratchDrive();
  tempDir = "B:\\";
  conditionRecord = ConditionRecord{};
  // The remainder is 0 to 48, so each count is 2 to 50: a byte of 255 gives 12.
  conditionRecord.xPointCount = static_cast<int16_t>(2 + data[0] % 49);
  conditionRecord.yPointCount = static_cast<int16_t>(2 + data[1] % 49);
  xCoord.Resize(1, conditionRecord.xPointCount);
  yCoord.Resize(1, conditionRecord.yPointCount);
  fuzz::PutScratchFile("~ZEMO_M.$$$",
                       std::string_view(reinterpret_cast<const char*>(data) + 2, size - 2));
  ReadRowsFile();
  const size_t width = 5 * static_cast<size_t>(conditionRecord.xPointCount);
  if (rowText.size() != static_cast<size_t>(conditionRecord.yPointCount) + 1) abort();
  // Entry 0 is the extra one in the size above, and its width is not checked.
  for (size_t k = 1; k < rowText.size(); ++k) {
    if (rowText[k].size() != width) abort();
  }
  return 0;
}
