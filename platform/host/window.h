// The window backend: an SDL2 window showing the machine, fed by the host keyboard.
//
// The window belongs to the first program of a run and runs on a thread of its own, so it goes on
// showing the machine and taking keys while that program waits for a child it started.
#pragma once

#include <cstdint>
#include <vector>

namespace pc98 {

// Opens the window in the first program of a run. False when no window can be opened.
bool StartWindow();
// Closes the window at the end of the run.
void StopWindow();

// A frame as the window shows it: the screen at the window's scale, 0xRRGGBB.
struct WindowFrame {
  int width = 0;
  int height = 0;
  int scale = 0;
  std::vector<uint32_t> rgb;
};

// Waits for the window's next frame and copies the screen's part of it. False when no window is
// open or no frame comes within two seconds.
bool CaptureWindowFrame(WindowFrame& frame);

}  // namespace pc98
