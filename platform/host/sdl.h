// The SDL2 functions the window uses, loaded only when a window opens: the programs that never
// open one (every child of a run, every headless run) start without SDL's many libraries, whose
// loading would otherwise cost each child several milliseconds.
#pragma once

#include <SDL2/SDL.h>

namespace pc98 {

#define PC98_SDL_FUNCTIONS(X)           \
  X(SDL_CloseAudioDevice)               \
  X(SDL_ConvertPixels)                  \
  X(SDL_CreateRGBSurfaceWithFormatFrom) \
  X(SDL_CreateWindow)                   \
  X(SDL_DestroyWindow)                  \
  X(SDL_FillRect)                       \
  X(SDL_FreeSurface)                    \
  X(SDL_GetCurrentVideoDriver)          \
  X(SDL_GetDisplayUsableBounds)         \
  X(SDL_GetKeyFromScancode)             \
  X(SDL_GetQueuedAudioSize)             \
  X(SDL_GetTicks64)                     \
  X(SDL_GetWindowFlags)                 \
  X(SDL_GetWindowSize)                  \
  X(SDL_GetWindowSurface)               \
  X(SDL_Init)                           \
  X(SDL_InitSubSystem)                  \
  X(SDL_OpenAudioDevice)                \
  X(SDL_PauseAudioDevice)               \
  X(SDL_PollEvent)                      \
  X(SDL_PushEvent)                      \
  X(SDL_QueueAudio)                     \
  X(SDL_Quit)                           \
  X(SDL_SetHint)                        \
  X(SDL_SetTextInputRect)               \
  X(SDL_SetWindowMinimumSize)           \
  X(SDL_SetWindowSize)                  \
  X(SDL_SetWindowTitle)                 \
  X(SDL_StartTextInput)                 \
  X(SDL_StopTextInput)                  \
  X(SDL_UpdateWindowSurface)            \
  X(SDL_UpdateWindowSurfaceRects)       \
  X(SDL_UpperBlitScaled)                \
  X(SDL_WaitEventTimeout)               \
  X(SDL_getenv)                         \
  X(SDL_strcmp)

struct SdlFunctions {
#define PC98_SDL_POINTER(name) decltype(&::name) name = nullptr;
  PC98_SDL_FUNCTIONS(PC98_SDL_POINTER)
#undef PC98_SDL_POINTER
};

// Loads libSDL2 and its functions, once. nullptr when the library or a function is missing.
const SdlFunctions* Sdl();

}  // namespace pc98
