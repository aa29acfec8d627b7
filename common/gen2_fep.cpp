// The kana-kanji input front end switch.
#include "common/gen2_fep.h"
#include "common/gen2_text.h"
#include "platform/frontend.h"

namespace zemo {

namespace {

constexpr std::string_view kAtokDevice = "ATOKF%%%";
constexpr std::string_view kKanjiDevice = "MS$KANJI";

}  // namespace

void SetFep(std::string& mode) {
  mode = UpperCase(mode);
  // ATOK is looked for first. This machine offers no ATOK interrupt, so an installed ATOK would
  // be left alone; its probe never finds one here.
  if (pc98::DeviceInstalled(kAtokDevice)) return;
  if (!pc98::DeviceInstalled(kKanjiDevice)) return;
  if (mode == "ON") {
    pc98::CallKanjiDriver(pc98::kKanjiFunctionMode, pc98::kKanjiModeOn);
  } else if (mode == "OFF") {
    pc98::CallKanjiDriver(pc98::kKanjiFunctionMode, pc98::kKanjiModeOff);
  }
}

void SetFep(std::string_view mode) {
  std::string text(mode);
  SetFep(text);
}

}  // namespace zemo
