// The composed screen: the text plane over the displayed graphics page through the palette.
// One compositor serves the window and the snapshots, so both show the same picture.
#pragma once

#include <cstdint>

#include "platform/machine.h"

namespace pc98 {

// Fills rgb (640 x 400, 0xRRGGBB) with the screen as it shows. blinkOn false hides blinking text;
// cursorOn false hides the cursor (snapshots show blinking text and no cursor).
void ComposeScreen(const Machine& m, uint32_t* rgb, bool blinkOn, bool cursorOn);

// The 8-bit RGB of a 12-bit palette value (green bits 8-11, red 4-7, blue 0-3; n shows as n*17).
uint32_t PaletteRgb(uint16_t grb);

}  // namespace pc98
