// DOS paths as the drives take them apart, with the name and wildcard rules beside them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_drive.h"
#include "platform/dos.h"
#include "platform/host/dos_host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zemo::fuzz::ScratchDrive();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const pc98::dos::DosPath path = pc98::dos::ParsePath(text);
    pc98::dos::ResolveDir(path);
  } catch (const pc98::DosError&) {
  }
  try {
    pc98::dos::NewHostName(text);
  } catch (const pc98::DosError&) {
  }
  const size_t half = size / 2;
  pc98::dos::MatchesPattern(text.substr(0, half), text.substr(half));
  pc98::dos::UpperSjis(text);
  try {
    pc98::FindFiles(text, pc98::kAttrDirectory);
  } catch (const pc98::DosError&) {
  }
  return 0;
}
