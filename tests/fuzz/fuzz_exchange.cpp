// The state file and the values file: a file another program left behind, read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "common/gen_zemo_exchange.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zemo;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ColourTable colours{};
  ConditionRecord record{};
  RealArray xc, yc, cm, rm;
  if (ParseStateFile(bytes, colours, record, xc, yc, cm, rm)) {
    // What was accepted is written back whole and read again.
    const std::string again = StateFileBytes(colours, record, xc, yc, cm, rm);
    if (static_cast<int>(again.size()) != StateFileSize(record.xPointCount, record.yPointCount)) {
      abort();
    }
    if (!ParseStateFile(again, colours, record, xc, yc, cm, rm)) abort();
  }
  // The values file takes its counts from the state file: the first two bytes stand for them.
  if (size >= 2) {
    const int nx = data[0] % 52, ny = data[1] % 52;
    RealArray values;
    if (ParseValuesFile(bytes.substr(2), nx, ny, values)) {
      if (!ParseValuesFile(ValuesFileBytes(nx, ny, values), nx, ny, values)) abort();
    }
  }
  return 0;
}
