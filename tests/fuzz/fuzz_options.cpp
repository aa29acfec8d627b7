// The options of the command line and of ZEMO, as the main program takes them apart.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/gen2_text.h"
#include "common/gen_zemo_state.h"
#include "main/zemom.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zemo;
  conditionRecord = ConditionRecord{};
  std::string work = UpperCase(std::string(reinterpret_cast<const char*>(data), size));
  bool skipTitle = false;
  const size_t before = work.size();
  if (TakeOptions(work, skipTitle) && work.size() > before) abort();
  NormalisedDataPath(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
