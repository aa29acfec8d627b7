#include "platform/host/window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "platform/host/compose.h"
#include "platform/host/sdl.h"
#include "platform/host/window_keys.h"
#include "platform/keyboard.h"
#include "platform/machine.h"

// The window runs on a thread of the first program of the run, and every SDL call is made on that
// thread. The first program is often blocked for minutes in waitpid while a child draws, and the
// window must go on showing the shared machine and queueing keys for the child meanwhile; only a
// thread of its own can do that. The programs and the window meet only in the machine: the window
// reads the screen and writes the key queue, which has one producer and one consumer.

namespace pc98 {
namespace {

// SDL, loaded by the first window that opens.
const SdlFunctions* sdl = nullptr;

constexpr int kStartScale = 2;
constexpr double kFrameMs = 1000.0 / 60;
constexpr Uint64 kBlinkMs = 500;      // blinking text and the cursor show and hide in turn
constexpr Uint64 kSnapAfterMs = 250;  // a resize resting this long is snapped to a whole scale
constexpr int kIdleLookMs = 1000;     // an idle window still looks at the machine this often

// The beep: the machine's buzzer pitch, about 2 kHz, for a tenth of a second.
constexpr int kBeepRate = 48000;
constexpr int kBeepHz = 2000;
constexpr int kBeepMs = 100;
constexpr int16_t kBeepLevel = 6000;
constexpr Uint64 kSoundKeptMs = 1000;  // the sound device stays open this long after a beep

struct Window {
  SDL_Window* window = nullptr;
  std::vector<uint32_t> screen = std::vector<uint32_t>(kScreenWidth * kScreenHeight);
  std::vector<uint32_t> shown;  // the screen as last presented
  bool redraw = true;           // the window lost its picture (exposed, resized)
  KeyState keys;
  Uint64 resizedAt = 0;  // when the window was last resized and not yet snapped, else 0
  int textRectRow = 0;   // the cursor cell the input method's window was last placed at
  int textRectCol = 0;
  // The program's waits for a key (the machine's keyWaits) this window has drawn a frame in, and
  // has ended itself by queueing a key.
  uint32_t drawnWait = 0;
  uint32_t endedWait = 0;
  SDL_AudioDeviceID audio = 0;  // the sound device while beeps sound, else 0
  Uint64 soundUntil = 0;        // when the open sound device may close
  std::vector<int16_t> beep;    // empty: no sound at all, the beep stays silent
  uint32_t beepsHeard = 0;
};

// Where the screen goes in the window: centred, at the largest whole scale that fits.
struct Placement {
  int scale;
  SDL_Rect rect;
};

enum class State { kClosed, kOpening, kOpen };

// Shared between the program's threads and the window thread.
std::thread windowThread;
std::atomic<bool> stopWanted{false};
std::mutex shared;
std::condition_variable sharedChanged;
State state = State::kClosed;
WindowFrame* captureTo = nullptr;  // a frame a caller waits for
bool captured = false;

void SetState(State s) {
  std::lock_guard<std::mutex> hold(shared);
  state = s;
  sharedChanged.notify_all();
}

Placement Place(const SDL_Surface& surface) {
  const int width = surface.w, height = surface.h;
  int scale = std::max(1, std::min(width / kScreenWidth, height / kScreenHeight));
  int shownWidth = kScreenWidth * scale, shownHeight = kScreenHeight * scale;
  return {scale, {(width - shownWidth) / 2, (height - shownHeight) / 2, shownWidth, shownHeight}};
}

// The start scale, made smaller when the display cannot hold it.
int StartScale() {
  SDL_Rect usable;
  if (sdl->SDL_GetDisplayUsableBounds(0, &usable) != 0) return kStartScale;
  int scale = kStartScale;
  while (scale > 1 && (kScreenWidth * scale > usable.w || kScreenHeight * scale > usable.h))
    --scale;
  return scale;
}

void ShowKanaLock(const Window& w) {
  sdl->SDL_SetWindowTitle(
      w.window, w.keys.kanaLock ? "ZEMO2 - F11 kana lock: ON" : "ZEMO2 - F11 kana lock: off");
}

// The beep's tone, a square wave as a buzzer gives. Without a sound device the window goes on
// silently.
void OpenBeep(Window& w) {
  w.beepsHeard = machine().beeps.load();
  if (sdl->SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  constexpr int kHalfPeriod = kBeepRate / kBeepHz / 2;
  w.beep.resize(kBeepRate * kBeepMs / 1000);
  for (size_t i = 0; i < w.beep.size(); ++i) {
    w.beep[i] = (i / kHalfPeriod) % 2 == 0 ? kBeepLevel : static_cast<int16_t>(-kBeepLevel);
  }
}

// A sound device is open only while beeps sound: an open one keeps a thread of SDL's busy feeding
// it silence, even paused.
bool OpenSoundDevice(Window& w) {
  if (w.audio) return true;
  if (w.beep.empty()) return false;
  SDL_AudioSpec want{};
  want.freq = kBeepRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 1024;
  SDL_AudioSpec have{};
  w.audio = sdl->SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (w.audio) sdl->SDL_PauseAudioDevice(w.audio, 0);
  return w.audio != 0;
}

void CloseSoundDevice(Window& w) {
  if (w.audio) sdl->SDL_CloseAudioDevice(w.audio);
  w.audio = 0;
}

// Sounds the beeps the programs gave since the last look; beeps that come while one still sounds
// make one beep, as a buzzer already on does. The device closes a while after the last one.
void SoundBeeps(Window& w, Uint64 now) {
  uint32_t beeps = machine().beeps.load();
  if (beeps != w.beepsHeard) {
    w.beepsHeard = beeps;
    if (OpenSoundDevice(w)) {
      const Uint32 bytes = static_cast<Uint32>(w.beep.size() * sizeof(int16_t));
      if (sdl->SDL_GetQueuedAudioSize(w.audio) < bytes / 2) {
        sdl->SDL_QueueAudio(w.audio, w.beep.data(), bytes);
      }
      w.soundUntil = now + kBeepMs + kSoundKeptMs;
    }
  }
  if (w.audio && now >= w.soundUntil && sdl->SDL_GetQueuedAudioSize(w.audio) == 0) {
    CloseSoundDevice(w);
  }
}

bool Open(Window& w) {
  // Ctrl+C in the terminal stops the programs as a signal, not as a closed window.
  sdl->SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The screen has no place for text still being composed: the input method shows it itself.
  sdl->SDL_SetHint(SDL_HINT_IME_INTERNAL_EDITING, "1");
  if (sdl->SDL_Init(SDL_INIT_VIDEO) != 0) return false;
  // With no display SDL falls back on a driver that shows nothing; only a test asks for one.
  const char* driver = sdl->SDL_GetCurrentVideoDriver();
  const char* asked = sdl->SDL_getenv("SDL_VIDEODRIVER");
  bool invisible = driver && (sdl->SDL_strcmp(driver, "offscreen") == 0 ||
                              sdl->SDL_strcmp(driver, "dummy") == 0);
  if (invisible && !(asked && sdl->SDL_strcmp(asked, driver) == 0)) return false;
  // On X11 the window's own framebuffer, shared with the X server, shows a changed part of the
  // window by itself; one drawn through OpenGL would upload and draw the whole window for each
  // change, and without a graphics card that costs more than all the rest of a frame.
  if (driver && sdl->SDL_strcmp(driver, "x11") == 0) {
    sdl->SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  int scale = StartScale();
  w.window =
      sdl->SDL_CreateWindow("ZEMO2", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            kScreenWidth * scale, kScreenHeight * scale, SDL_WINDOW_RESIZABLE);
  if (!w.window) return false;
  sdl->SDL_SetWindowMinimumSize(w.window, kScreenWidth, kScreenHeight);
  if (!sdl->SDL_GetWindowSurface(w.window)) return false;
  w.keys.jisLayout = HostLayoutIsJis();
  // SDL starts with text input on; the front end decides.
  sdl->SDL_StopTextInput();
  w.keys.textInput = false;
  ShowKanaLock(w);
  OpenBeep(w);
  return true;
}

void Close(Window& w) {
  CloseSoundDevice(w);
  if (w.window) sdl->SDL_DestroyWindow(w.window);
  sdl->SDL_Quit();
}

// Puts the input method's own window beside the cursor, where the typed text will go.
void PlaceTextInput(Window& w) {
  const Machine& m = machine();
  if (m.cursorRow == w.textRectRow && m.cursorCol == w.textRectCol) return;
  w.textRectRow = m.cursorRow;
  w.textRectCol = m.cursorCol;
  SDL_Surface* surface = sdl->SDL_GetWindowSurface(w.window);
  if (!surface) return;
  Placement p = Place(*surface);
  int rowHeight = kScreenHeight / std::max(1, static_cast<int>(m.rowCount));
  SDL_Rect r{p.rect.x + (m.cursorCol - 1) * 8 * p.scale,
             p.rect.y + (m.cursorRow - 1) * rowHeight * p.scale, 8 * p.scale, rowHeight * p.scale};
  sdl->SDL_SetTextInputRect(&r);
}

// The front end's state switches the host's input method.
void FollowFrontEnd(Window& w) {
  bool on = machine().frontEndOn != 0;
  if (on) PlaceTextInput(w);
  if (on == w.keys.textInput) return;
  if (on) {
    sdl->SDL_StartTextInput();
  } else {
    sdl->SDL_StopTextInput();
  }
  w.keys.textInput = on;
}

// A resize that has come to rest is brought to the nearest whole scale, so dots stay square and
// the screen fills the window.
void SnapToScale(Window& w, Uint64 now) {
  if (!w.resizedAt || now - w.resizedAt < kSnapAfterMs) return;
  w.resizedAt = 0;
  if (sdl->SDL_GetWindowFlags(w.window) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN)) return;
  int width = 0, height = 0;
  sdl->SDL_GetWindowSize(w.window, &width, &height);
  double fit = std::min(static_cast<double>(width) / kScreenWidth,
                        static_cast<double>(height) / kScreenHeight);
  int scale = std::max(1, static_cast<int>(fit + 0.5));
  if (width != kScreenWidth * scale || height != kScreenHeight * scale)
    sdl->SDL_SetWindowSize(w.window, kScreenWidth * scale, kScreenHeight * scale);
}

// Hands the window's picture of the screen to the caller waiting for it, as RGB.
void HandOverCapture(const SDL_Surface& surface, const Placement& p) {
  std::lock_guard<std::mutex> hold(shared);
  if (!captureTo || captured) return;
  WindowFrame& f = *captureTo;
  f.width = p.rect.w;
  f.height = p.rect.h;
  f.scale = p.scale;
  f.rgb.assign(static_cast<size_t>(f.width) * f.height, 0);
  const auto* first = static_cast<const uint8_t*>(surface.pixels) +
                      static_cast<size_t>(p.rect.y) * surface.pitch +
                      static_cast<size_t>(p.rect.x) * surface.format->BytesPerPixel;
  if (sdl->SDL_ConvertPixels(f.width, f.height, surface.format->format, first, surface.pitch,
                             SDL_PIXELFORMAT_RGB888, f.rgb.data(), f.width * 4) != 0)
    return;
  for (uint32_t& dot : f.rgb) dot &= 0xFFFFFF;
  captured = true;
  sharedChanged.notify_all();
}

// True when a caller waits for a frame: it is given the next one composed after its asking.
bool CaptureWanted() {
  std::lock_guard<std::mutex> hold(shared);
  return captureTo && !captured;
}

// The part of the screen where two pictures of it differ; empty (w = 0) when they are the same.
SDL_Rect ChangedPart(const std::vector<uint32_t>& now, const std::vector<uint32_t>& before) {
  SDL_Rect r{kScreenWidth, 0, 0, 0};
  int top = -1, bottom = -1, right = -1;
  for (int y = 0; y < kScreenHeight; ++y) {
    const uint32_t* a = now.data() + static_cast<size_t>(y) * kScreenWidth;
    const uint32_t* b = before.data() + static_cast<size_t>(y) * kScreenWidth;
    if (std::equal(a, a + kScreenWidth, b)) continue;
    if (top < 0) top = y;
    bottom = y;
    int x = 0;
    while (a[x] == b[x]) ++x;
    int last = kScreenWidth - 1;
    while (a[last] == b[last]) --last;
    r.x = std::min(r.x, x);
    right = std::max(right, last);
  }
  if (top < 0) return SDL_Rect{0, 0, 0, 0};
  return SDL_Rect{r.x, top, right - r.x + 1, bottom - top + 1};
}

// The machine is looked at every frame, but only the part of the screen that changed since the
// last frame is scaled into the window and shown again: without a graphics card, scaling and
// showing is what costs, and a blink changes only the cursor's cell or a few characters. The
// window's own surface keeps what it was given, so the rest of it stays as it is.
void DrawFrame(Window& w, Uint64 now) {
  bool capture = CaptureWanted();
  // Read before the screen, so what the program drew before it began to wait is in this frame.
  w.drawnWait = machine().keyWaits.load(std::memory_order_acquire);
  bool lit = (now / kBlinkMs) % 2 == 0;
  ComposeScreen(machine(), w.screen.data(), lit, lit);
  const bool whole = w.redraw || w.shown.size() != w.screen.size();
  const SDL_Rect part =
      whole ? SDL_Rect{0, 0, kScreenWidth, kScreenHeight} : ChangedPart(w.screen, w.shown);
  if (!capture && part.w == 0) return;
  SDL_Surface* surface = sdl->SDL_GetWindowSurface(w.window);
  SDL_Surface* source = sdl->SDL_CreateRGBSurfaceWithFormatFrom(
      w.screen.data(), kScreenWidth, kScreenHeight, 32, kScreenWidth * 4, SDL_PIXELFORMAT_RGB888);
  if (!surface || !source) {
    if (source) sdl->SDL_FreeSurface(source);
    return;
  }
  Placement p = Place(*surface);
  SDL_Rect target{p.rect.x + part.x * p.scale, p.rect.y + part.y * p.scale, part.w * p.scale,
                  part.h * p.scale};
  if (whole) sdl->SDL_FillRect(surface, nullptr, 0);
  if (part.w > 0) {
    // The blit may clip the rectangles it is given.
    SDL_Rect from = part, to = target;
    sdl->SDL_UpperBlitScaled(source, &from, surface, &to);
  }
  sdl->SDL_FreeSurface(source);
  if (capture) HandOverCapture(*surface, p);
  if (whole) {
    sdl->SDL_UpdateWindowSurface(w.window);
  } else if (part.w > 0) {
    sdl->SDL_UpdateWindowSurfaceRects(w.window, &target, 1);
  }
  w.shown.swap(w.screen);
  if (w.screen.size() != w.shown.size()) w.screen.resize(w.shown.size());
  w.redraw = false;
}

// True when the screen can change only by the window's own doing: the program sleeps in a wait
// for a key that this window has already drawn a frame in and has not ended by a key of its own.
bool ProgramAsleep(const Window& w) {
  const Machine& m = machine();
  uint32_t waits = m.keyWaits.load(std::memory_order_acquire);
  if ((waits & 1) == 0 || waits != w.drawnWait || waits == w.endedWait) return false;
  int64_t until = m.keyWaitUntil.load(std::memory_order_relaxed);
  return until < 0 || HostSteadyMs() < until;
}

bool SomethingBlinks() {
  const Machine& m = machine();
  if (m.cursorVisible) return true;
  for (const auto& row : m.text) {
    for (const Cell& c : row) {
      if (c.attr & 16) return true;
    }
  }
  return false;
}

// How long an idle window may sleep: till the next blink change, the end of the program's wait,
// a resize coming to rest, and at most kIdleLookMs.
int IdleWait(const Window& w, Uint64 now) {
  int64_t wait = kIdleLookMs;
  if (SomethingBlinks()) wait = std::min<int64_t>(wait, kBlinkMs - now % kBlinkMs);
  int64_t until = machine().keyWaitUntil.load(std::memory_order_relaxed);
  if (until >= 0) wait = std::min<int64_t>(wait, until - HostSteadyMs());
  if (w.resizedAt) {
    wait = std::min<int64_t>(
        wait, static_cast<int64_t>(w.resizedAt + kSnapAfterMs) - static_cast<int64_t>(now));
  }
  if (w.audio) {
    wait = std::min<int64_t>(wait, static_cast<int64_t>(w.soundUntil) - static_cast<int64_t>(now));
  }
  return static_cast<int>(std::max<int64_t>(wait, 0));
}

// Wakes the window thread from its wait for events.
void WakeWindow() {
  SDL_Event e{};
  e.type = SDL_USEREVENT;
  sdl->SDL_PushEvent(&e);
}

// Closing the window switches the machine off: each program of the run ends at its next wait.
void PowerOff() {
  SwitchOff();
}

// A key ends the program's wait: the window stays awake to show what the program does with it.
void Type(Window& w, const std::string& bytes) {
  if (bytes.empty()) return;
  w.endedWait = machine().keyWaits.load(std::memory_order_acquire);
  QueueKey(bytes);
}

void KeyDown(Window& w, const SDL_KeyboardEvent& e) {
  if (IsKanaLockKey(e.keysym)) {
    if (!e.repeat) {
      w.keys.kanaLock = !w.keys.kanaLock;
      ShowKanaLock(w);
    }
    return;
  }
  Type(w, KeyBytes(e.keysym, w.keys));
}

// False once the window has been closed.
bool HandleEvent(Window& w, const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      PowerOff();
      return false;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
        PowerOff();
        return false;
      }
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        w.resizedAt = std::max<Uint64>(1, sdl->SDL_GetTicks64());
        w.textRectRow = 0;  // the cursor cell has moved on the host screen
      }
      w.redraw = true;
      break;
    case SDL_KEYDOWN:
      KeyDown(w, e.key);
      break;
    case SDL_TEXTINPUT: {
      Type(w, TextBytes(e.text.text, w.keys));
      break;
    }
    case SDL_KEYMAPCHANGED:
      w.keys.jisLayout = HostLayoutIsJis();
      break;
    default:
      break;
  }
  return true;
}

// Events are taken as they come; between them a frame is drawn every sixtieth of a second while
// the program runs. While it sleeps in a wait for a key the window sleeps too, till an event, a
// blink change or the end of that wait.
void Run(Window& w) {
  double nextFrame = static_cast<double>(sdl->SDL_GetTicks64());
  while (!stopWanted) {
    Uint64 now = sdl->SDL_GetTicks64();
    SoundBeeps(w, now);
    const bool asleep = ProgramAsleep(w) && !CaptureWanted();
    int wait = asleep ? IdleWait(w, now)
                      : std::max(0, static_cast<int>(nextFrame - static_cast<double>(now)));
    SDL_Event e;
    if (sdl->SDL_WaitEventTimeout(&e, wait)) {
      do {
        if (!HandleEvent(w, e)) return;
      } while (sdl->SDL_PollEvent(&e));
    }
    now = sdl->SDL_GetTicks64();
    if (!asleep && static_cast<double>(now) < nextFrame) continue;
    FollowFrontEnd(w);
    SnapToScale(w, now);
    DrawFrame(w, now);
    nextFrame += kFrameMs;
    if (nextFrame < static_cast<double>(now)) nextFrame = static_cast<double>(now) + kFrameMs;
  }
}

void WindowThread() {
  Window w;
  if (Open(w)) {
    SetState(State::kOpen);
    Run(w);
  }
  Close(w);
  SetState(State::kClosed);
}

}  // namespace

bool StartWindow() {
  if (windowThread.joinable()) return true;
  sdl = Sdl();
  if (!sdl) return false;
  stopWanted = false;
  SetState(State::kOpening);
  try {
    windowThread = std::thread(WindowThread);
  } catch (const std::system_error&) {
    SetState(State::kClosed);
    return false;
  }
  bool open;
  {
    std::unique_lock<std::mutex> hold(shared);
    sharedChanged.wait(hold, [] { return state != State::kOpening; });
    open = state == State::kOpen;
  }
  if (!open) {
    windowThread.join();
    return false;
  }
  // A program may end by exit() from anywhere (a switched-off machine does): the window thread
  // must be stopped before the process's statics go.
  static const bool stopsAtExit = std::atexit(StopWindow) == 0;
  (void)stopsAtExit;
  return true;
}

void StopWindow() {
  if (!windowThread.joinable() || windowThread.get_id() == std::this_thread::get_id()) return;
  stopWanted = true;
  WakeWindow();
  windowThread.join();
}

bool CaptureWindowFrame(WindowFrame& frame) {
  std::unique_lock<std::mutex> hold(shared);
  if (state != State::kOpen) return false;
  captureTo = &frame;
  captured = false;
  WakeWindow();
  sharedChanged.wait_for(hold, std::chrono::seconds(2),
                         [] { return captured || state != State::kOpen; });
  bool got = captured;
  captureTo = nullptr;
  captured = false;
  return got;
}

}  // namespace pc98
