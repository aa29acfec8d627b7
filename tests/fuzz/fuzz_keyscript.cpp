// The key scripts a headless run is given.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyscript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<pc98::ScriptEvent> events;
  std::string error;
  pc98::ParseKeyScript(std::string_view(reinterpret_cast<const char*>(data), size), events, error);
  return 0;
}
