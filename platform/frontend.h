// The input front end: the kana-kanji front end the field editor switches for each field.
//
// Our own front end answers as the MS-KANJI driver: its device is installed ("MS$KANJI"), while
// ATOK ("ATOKF%%%") is not. Switching it on or off sets machine().frontEndOn, which the window
// backend follows by starting or stopping the host's input method; every switch call is counted
// in machine().frontEndCalls, so headless runs record them.
#pragma once

#include <cstdint>
#include <string_view>

namespace pc98 {

// The device probe: true when a DOS device of that name (case-insensitive) can be opened.
bool DeviceInstalled(std::string_view deviceName);

// The MS-KANJI driver's entry, called with the parameter block's two words: function 5 with mode
// 800Ah switches the front end on, with 8001h off. Anything else is counted and does nothing.
constexpr uint16_t kKanjiFunctionMode = 5;
constexpr uint16_t kKanjiModeOn = 0x800A;
constexpr uint16_t kKanjiModeOff = 0x8001;
void CallKanjiDriver(uint16_t function, uint16_t mode);

// True while the front end is on.
bool FrontEndOn();

}  // namespace pc98
