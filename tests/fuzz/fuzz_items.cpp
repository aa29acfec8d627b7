// INPUT# and LINE INPUT# over a text file of any bytes. The first byte picks the reads: bit k
// set reads the k-th item as a line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz_drive.h"
#include "platform/dos.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  zemo::fuzz::ScratchDrive();
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  zemo::fuzz::PutScratchFile("ITEMS.TXT", text);
  const int file = pc98::OpenFile("B:\\ITEMS.TXT", pc98::FileMode::kInput);
  size_t read = 0;
  for (int k = 0; !pc98::EndOfFile(file); ++k) {
    const std::string item =
        (data[0] >> (k % 8)) & 1 ? pc98::LineInput(file) : pc98::InputItem(file);
    read += item.size();
    // Every read takes at least one byte, so the loop ends.
    if (k > static_cast<int>(text.size())) abort();
  }
  if (read > text.size()) abort();
  try {
    pc98::InputItem(file);
    abort();  // nothing is left, so the read past the end must fail
  } catch (const pc98::DosError& e) {
    if (e.code() != pc98::kInputPastEnd) abort();
  }
  pc98::CloseFile(file);
  return 0;
}
