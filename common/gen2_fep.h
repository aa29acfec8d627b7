// GEN2: the kana-kanji front end switch.
#pragma once

#include <string>
#include <string_view>

namespace zemo {

// Switches the kana-kanji front end: "ON" or "OFF" in any case (the text is upper-cased in place);
// any other text only probes the devices.
void SetFep(std::string& mode);
void SetFep(std::string_view mode);

}  // namespace zemo
