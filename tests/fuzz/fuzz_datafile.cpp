// The data-file reader: a file with the format tag and then any bytes, loaded as the load screen
// loads it. A load either takes the file whole or leaves the record as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/gen_zemo_state.h"
#include "common/gen_zemo_trap.h"
#include "file/zemof.h"
#include "fuzz_drive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zemo;
  zemo::fuzz::ScratchDrive();
  tempDir = "B:\\";
  conditionRecord = ConditionRecord{};
  conditionRecord.dataDrive = "B:";
  conditionRecord.dataPath = "\\";
  const std::string tagged = "\"" + std::string(formatTag) + "\"\r\n" +
                             std::string(reinterpret_cast<const char*>(data), size);
  zemo::fuzz::PutScratchFile("FUZZ.ZE2", tagged);
  std::string path = "B:\\FUZZ.ZE2";
  int firstVisibleColumn = 0, fileCount = 0, dirCount = 0, columns = 3;
  LoadDataFile(path, firstVisibleColumn, fileCount, dirCount, columns);
  if (errorFlag == 0 && dialogCancelled == 0) {
    const int nx = conditionRecord.xPointCount, ny = conditionRecord.yPointCount;
    if (nx < 2 || ny < 2 || nx > 50 || ny > 50) abort();
    if (xCoord.Upper2() != nx || yCoord.Upper2() != ny) abort();
  }
  try {
    pc98::CloseAllFiles();
  } catch (const pc98::DosError&) {
  }
  return 0;
}
