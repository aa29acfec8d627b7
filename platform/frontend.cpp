// The input front end: our MS-KANJI stand-in, recorded in the machine.
#include "platform/frontend.h"

#include <string>

#include "platform/machine.h"

namespace pc98 {

// Answers the device probe by exact comparison after folding ASCII case and trimming trailing
// blanks, and keeps the driver's switch state in the shared machine(), where CallKanjiDriver sets
// it and FrontEndOn reads it.
bool DeviceInstalled(std::string_view deviceName) {
  std::string name(deviceName);
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  while (!name.empty() && name.back() == ' ') name.pop_back();
  // "ms$kanji  " matches; a leading blank or a trailing colon does not.
  return name == "MS$KANJI";
}

void CallKanjiDriver(uint16_t function, uint16_t mode) {
  Machine& m = machine();
  // Counted before the function check, so ignored calls count too.
  ++m.frontEndCalls;
  if (function != kKanjiFunctionMode) return;
  if (mode == kKanjiModeOn) m.frontEndOn = 1;
  if (mode == kKanjiModeOff) m.frontEndOn = 0;
}

bool FrontEndOn() {
  return machine().frontEndOn != 0;
}

}  // namespace pc98
