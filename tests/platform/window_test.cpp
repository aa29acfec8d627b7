// The window backend: its keyboard map, and the window itself under SDL's offscreen video driver
// (no X server needed), in this process and in a program of a run.
#include "platform/host/window.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/beep.h"
#include "platform/host/compose.h"
#include "platform/host/window_keys.h"
#include "platform/interpreter.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/text.h"
#include "tests/harness/harness.h"

namespace pc98 {
namespace {

// Keys known by their sym alone, such as F1 or Home, can leave the place out. Kana cases need it,
// because the kana depends on where the key sits and not on its letter.
SDL_Keysym Key(SDL_Keycode sym, SDL_Scancode place = SDL_SCANCODE_UNKNOWN, Uint16 mod = 0) {
  SDL_Keysym k{};
  k.sym = sym;
  k.scancode = place;
  k.mod = mod;
  return k;
}

// Makes control codes, NULs and Shift-JIS bytes readable when a comparison fails. The loop
// variable has to be unsigned: with a signed char, 0xC0 would be negative and index outside the
// digits.
std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// The three flags are, in order, kana lock, text input and the JIS keyboard layout.
constexpr KeyState kPlain{};
constexpr KeyState kKana{true, false, false};
constexpr KeyState kText{false, true, false};
constexpr KeyState kKanaText{true, true, false};
constexpr KeyState kJis{false, false, true};

// Function keys run on from their first code: F1 is 59, so F10 is 59 + 9 = 68, and Shift+F4 is 87,
// so Shift+F10 is 87 + 6 = 93. Special keys keep these codes under kana lock and with text input,
// while a plain letter gives nothing with text input on, as it then arrives as text.
TEST(WindowKeyMap, KeyPressesTypeTheMachinesKeys) {
  struct Case {
    const char* name;
    // Control codes follow the sym and kana follow the place. The sym q on the place of A gives
    // 0x11 with Ctrl, the code of Q, while the sym y on the place of Z gives the kana of the Z
    // key, 0xC2.
    SDL_Keysym key;
    KeyState state;
    // A std::string and not a char pointer, because the bytes of a special key begin with a NUL.
    // An empty string means that the key types nothing.
    std::string bytes;
  } cases[] = {
      {"F1", Key(SDLK_F1), kPlain, SpecialKey(kF1)},
      {"F10", Key(SDLK_F10), kPlain, SpecialKey(68)},
      {"Shift+F1", Key(SDLK_F1, SDL_SCANCODE_F1, KMOD_LSHIFT), kPlain, SpecialKey(kShiftF1)},
      {"Shift+F4", Key(SDLK_F4, SDL_SCANCODE_F4, KMOD_RSHIFT), kPlain, SpecialKey(87)},
      {"Shift+F10", Key(SDLK_F10, SDL_SCANCODE_F10, KMOD_LSHIFT), kPlain, SpecialKey(93)},
      {"Home is HOME/CLR", Key(SDLK_HOME), kPlain, SpecialKey(71)},
      {"End is HELP", Key(SDLK_END), kPlain, SpecialKey(79)},
      {"PageUp is ROLL DOWN", Key(SDLK_PAGEUP), kPlain, SpecialKey(73)},
      {"PageDown is ROLL UP", Key(SDLK_PAGEDOWN), kPlain, SpecialKey(81)},
      {"Insert", Key(SDLK_INSERT), kPlain, SpecialKey(82)},
      {"Delete", Key(SDLK_DELETE), kPlain, SpecialKey(83)},
      {"Up", Key(SDLK_UP), kPlain, SpecialKey(72)},
      {"Left", Key(SDLK_LEFT), kPlain, SpecialKey(75)},
      {"Right", Key(SDLK_RIGHT), kPlain, SpecialKey(77)},
      {"Down", Key(SDLK_DOWN), kPlain, SpecialKey(80)},
      {"Esc", Key(SDLK_ESCAPE), kPlain, "\x1B"},
      {"Enter", Key(SDLK_RETURN), kPlain, "\x0D"},
      {"keypad Enter", Key(SDLK_KP_ENTER), kPlain, "\x0D"},
      {"Tab", Key(SDLK_TAB), kPlain, "\x09"},
      {"Backspace", Key(SDLK_BACKSPACE), kPlain, "\x08"},
      {"special keys also under kana lock", Key(SDLK_PAGEDOWN), kKana, SpecialKey(81)},
      {"special keys also with text input", Key(SDLK_F1), kText, SpecialKey(kF1)},
      {"keypad 8 without Num Lock is Up", Key(SDLK_KP_8), kPlain, SpecialKey(72)},
      {"keypad 8 with Num Lock", Key(SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NUM), kPlain, "8"},
      {"letter", Key('a', SDL_SCANCODE_A), kPlain, "a"},
      {"Shift+letter", Key('a', SDL_SCANCODE_A, KMOD_LSHIFT), kPlain, "A"},
      {"Caps Lock letter", Key('a', SDL_SCANCODE_A, KMOD_CAPS), kPlain, "A"},
      {"Caps Lock Shift+letter", Key('a', SDL_SCANCODE_A, KMOD_CAPS | KMOD_LSHIFT), kPlain, "a"},
      {"space", Key(' ', SDL_SCANCODE_SPACE), kPlain, " "},
      {"US Shift+2", Key('2', SDL_SCANCODE_2, KMOD_LSHIFT), kPlain, "@"},
      {"JIS Shift+2", Key('2', SDL_SCANCODE_2, KMOD_LSHIFT), kJis, "\""},
      {"JIS Shift+ro", Key('\\', SDL_SCANCODE_INTERNATIONAL1, KMOD_LSHIFT), kJis, "_"},
      {"Ctrl+A", Key('a', SDL_SCANCODE_A, KMOD_LCTRL), kPlain, "\x01"},
      {"Ctrl+C", Key('c', SDL_SCANCODE_C, KMOD_RCTRL), kPlain, "\x03"},
      {"Ctrl+H is BS", Key('h', SDL_SCANCODE_H, KMOD_LCTRL), kPlain, "\x08"},
      {"Ctrl+I is TAB", Key('i', SDL_SCANCODE_I, KMOD_LCTRL), kPlain, "\x09"},
      {"Ctrl+M is RETURN", Key('m', SDL_SCANCODE_M, KMOD_LCTRL), kPlain, "\x0D"},
      {"Ctrl+Z", Key('z', SDL_SCANCODE_Z, KMOD_LCTRL), kPlain, "\x1A"},
      {"Ctrl+Shift+letter", Key('c', SDL_SCANCODE_C, KMOD_LCTRL | KMOD_LSHIFT), kPlain, "\x03"},
      {"Ctrl+Caps Lock letter", Key('c', SDL_SCANCODE_C, KMOD_LCTRL | KMOD_CAPS), kPlain, "\x03"},
      {"Ctrl+[ is ESC", Key('[', SDL_SCANCODE_LEFTBRACKET, KMOD_LCTRL), kPlain, "\x1B"},
      {"Ctrl+yen", Key('\\', SDL_SCANCODE_INTERNATIONAL3, KMOD_LCTRL), kJis, "\x1C"},
      {"Ctrl+]", Key(']', SDL_SCANCODE_RIGHTBRACKET, KMOD_LCTRL), kPlain, "\x1D"},
      {"JIS Ctrl+^", Key('^', SDL_SCANCODE_EQUALS, KMOD_LCTRL), kJis, "\x1E"},
      {"Ctrl+letter goes by the layout's letter", Key('q', SDL_SCANCODE_A, KMOD_LCTRL), kPlain,
       "\x11"},
      {"Ctrl+letter with text input", Key('c', SDL_SCANCODE_C, KMOD_LCTRL), kText, "\x03"},
      {"Ctrl+@ types nothing", Key('@', SDL_SCANCODE_LEFTBRACKET, KMOD_LCTRL), kJis, ""},
      {"Ctrl+digit types nothing", Key('1', SDL_SCANCODE_1, KMOD_LCTRL), kPlain, ""},
      {"Ctrl+Alt+letter types nothing", Key('c', SDL_SCANCODE_C, KMOD_LCTRL | KMOD_LALT), kPlain,
       ""},
      {"Alt+letter types nothing", Key('c', SDL_SCANCODE_C, KMOD_LALT), kPlain, ""},
      {"Ctrl+F1 is F1", Key(SDLK_F1, SDL_SCANCODE_F1, KMOD_LCTRL), kPlain, SpecialKey(kF1)},
      {"a modifier alone", Key(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT), kPlain, ""},
      {"letter comes as text input", Key('a', SDL_SCANCODE_A), kText, ""},
      {"kana Q", Key('q', SDL_SCANCODE_Q), kKana, "\xC0"},
      {"kana A", Key('a', SDL_SCANCODE_A), kKana, "\xC1"},
      {"kana 3", Key('3', SDL_SCANCODE_3), kKana, "\xB1"},
      {"kana Shift+3 is small", Key('3', SDL_SCANCODE_3, KMOD_LSHIFT), kKana, "\xA7"},
      {"kana Shift+Q is plain", Key('q', SDL_SCANCODE_Q, KMOD_LSHIFT), kKana, "\xC0"},
      {"kana voiced mark", Key('[', SDL_SCANCODE_LEFTBRACKET), kKana, "\xDE"},
      {"kana ro", Key('\\', SDL_SCANCODE_INTERNATIONAL1), kKana, "\xDB"},
      {"kana goes by the key's place", Key('y', SDL_SCANCODE_Z), kKana, "\xC2"},
      {"kana space stays a space", Key(' ', SDL_SCANCODE_SPACE), kKana, " "},
      {"kana with text input", Key('q', SDL_SCANCODE_Q), kKanaText, "\xC0"},
      {"kana space with text input", Key(' ', SDL_SCANCODE_SPACE), kKanaText, " "},
      {"kana Ctrl+Q is the control code", Key('q', SDL_SCANCODE_Q, KMOD_LCTRL), kKana, "\x11"},
  };
  for (const Case& c : cases) EXPECT_EQ(Hex(KeyBytes(c.key, c.state)), Hex(c.bytes)) << c.name;
}

// Text only counts while text input is on. Under kana lock the key press has already typed the
// kana, so ASCII text is dropped to keep one key from typing twice; a kanji comes from no single
// key and still passes.
TEST(WindowKeyMap, HostTextTypesShiftJis) {
  struct Case {
    const char* name;
    const char* utf8;
    KeyState state;
    std::string bytes;
  } cases[] = {
      {"kanji", "日本語", kText, "\x93\xFA\x96\x7B\x8C\xEA"},
      {"half-width kana", "ｱｲ", kText, "\xB1\xB2"},
      {"ASCII", "a1", kText, "a1"},
      {"what has no Shift-JIS form is left out",
       "a\xF0\x9F\x98\x80"
       "b",
       kText, "ab"},
      {"ASCII under kana lock: the key press typed", "q", kKanaText, ""},
      {"kanji under kana lock", "日", kKanaText, "\x93\xFA"},
      {"no text while the input method is off", "日", kPlain, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Hex(TextBytes(c.utf8, c.state)), Hex(c.bytes)) << c.name;
}

TEST(WindowKeyMap, KanaLockKeys) {
  // F11 is known by its sym. The key at INTERNATIONAL2 has to be known by its place, since its sym
  // may be unknown.
  EXPECT_TRUE(IsKanaLockKey(Key(SDLK_F11, SDL_SCANCODE_F11)));
  EXPECT_TRUE(IsKanaLockKey(Key(SDLK_UNKNOWN, SDL_SCANCODE_INTERNATIONAL2)));
  EXPECT_FALSE(IsKanaLockKey(Key(SDLK_F12, SDL_SCANCODE_F12)));
  EXPECT_FALSE(IsKanaLockKey(Key('k', SDL_SCANCODE_K)));
}

// SDL's offscreen video driver, drawing without OpenGL: the GL libraries leave allocations behind
// at exit that the sanitizer build would report as leaks of ours.
const char* const kOffscreen[][2] = {
    {"SDL_VIDEODRIVER", "offscreen"},
    {"SDL_RENDER_DRIVER", "software"},
    {"SDL_FRAMEBUFFER_ACCELERATION", "0"},
};

// A window of this process under the offscreen driver, events pushed into SDL's queue as the
// host would deliver them.
class OffscreenWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL looks at these variables when it starts up, so they have to be set before StartWindow.
    for (const auto& v : kOffscreen) setenv(v[0], v[1], 1);
    Machine& m = machine();
    m.poweredOff = 0;
    m.frontEndOn = 0;
    // Keys that an earlier test left waiting would otherwise be read as the first ones of this
    // test.
    FlushKeys();
    ASSERT_TRUE(StartWindow());
  }
  void TearDown() override {
    // The window goes first: while it runs it can still set poweredOff, which would undo the reset
    // below.
    StopWindow();
    machine().poweredOff = 0;
    machine().frontEndOn = 0;
    for (const auto& v : kOffscreen) unsetenv(v[0]);
  }

  static void Press(SDL_Keycode sym, SDL_Scancode place, Uint16 mod = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym = Key(sym, place, mod);
    // SDL_PushEvent gives 1 for a queued event, 0 for one that a filter dropped and a negative
    // number for an error, so only 1 will do.
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  static void Type(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event starts out zeroed and its last byte is never written, so the text stays
    // terminated. Text that does not fit the fixed field would be cut.
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  // The next key the program gets, "" when none comes within two seconds.
  static std::string NextKey() {
    // The window takes events from the queue in its own time, so a key may not be there yet right
    // after the push. CheckKey does not wait and gives "" in the meantime.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < until) {
      std::string key = CheckKey();
      if (!key.empty()) return key;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return "";
  }
  // Lets the window go through whole frames, so that it has followed the machine's state.
  static void AwaitFrames() {
    WindowFrame f;
    // One picture could belong to a frame that began before the state changed; the second one
    // comes after it.
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(CaptureWindowFrame(f));
  }
};

TEST_F(OffscreenWindow, KeyPressesReachTheProgramAsTheirBytes) {
  Press(SDLK_F1, SDL_SCANCODE_F1);
  Press(SDLK_F4, SDL_SCANCODE_F4, KMOD_LSHIFT);
  Press(SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN);
  Press(SDLK_F11, SDL_SCANCODE_F11);  // kana lock on
  Press('q', SDL_SCANCODE_Q);
  Press(SDLK_F11, SDL_SCANCODE_F11);  // and off
  Press('q', SDL_SCANCODE_Q);
  // A special key is a NUL followed by its code: F1 is 59, hex 3B, Shift+F4 is 87, hex 57, and
  // PageDown is 81, hex 51.
  EXPECT_EQ(Hex(NextKey()), "003B");
  EXPECT_EQ(Hex(NextKey()), "0057");
  EXPECT_EQ(Hex(NextKey()), "0051");
  // The same key gives the kana 0xC0 between the two F11 presses and a plain q after them. The
  // lock key itself puts nothing in the queue.
  EXPECT_EQ(Hex(NextKey()), "C0");
  EXPECT_EQ(NextKey(), "q");
  EXPECT_EQ(CheckKey(), "");
}

TEST_F(OffscreenWindow, InputMethodTextArrivesAsShiftJisWhileTheFrontEndIsOn) {
  Type("無視");  // the front end is off: no text input
  machine().frontEndOn = 1;
  // The window has to notice the switched front end before the events below come, or it would
  // still treat them by the old state.
  AwaitFrames();
  Press('a', SDL_SCANCODE_A);  // its character comes as text
  Type("a");
  Type("地図");
  // A single a, although both a press and a text were sent: the press gives way to the text.
  EXPECT_EQ(NextKey(), "a");
  // The text 地図 is handed out one character at a time, each with both its bytes, and not as four
  // single bytes.
  EXPECT_EQ(Hex(NextKey()), "926E");
  EXPECT_EQ(Hex(NextKey()), "907D");
  machine().frontEndOn = 0;
  AwaitFrames();
  // With the front end off again the text is ignored and the press types by itself, so b is the
  // only key that follows.
  Type("x");
  Press('b', SDL_SCANCODE_B);
  EXPECT_EQ(NextKey(), "b");
  EXPECT_EQ(CheckKey(), "");
}

// The window's picture is the screen as a snapshot shows it, dot for dot at the window's scale.
void ExpectWindowShowsTheScreen(const Machine& m, const char* step) {
  // Names the step in each failure, as the same checks run several times within one test.
  SCOPED_TRACE(step);
  WindowFrame frame;
  ASSERT_TRUE(CaptureWindowFrame(frame));
  std::vector<uint32_t> expected(kScreenWidth * kScreenHeight);
  // The same arguments as for the picture of a snapshot: blinking text is shown and the cursor is
  // not. The caller has to hide the cursor for the window to match.
  ComposeScreen(m, expected.data(), true, false);
  // The scale is a divisor below, so a zero has to stop the check here.
  ASSERT_GE(frame.scale, 1);
  ASSERT_EQ(frame.width, kScreenWidth * frame.scale);
  ASSERT_EQ(frame.height, kScreenHeight * frame.scale);
  // Five wrong dots are enough to see what is off; a wholly wrong frame would otherwise report
  // every one of its dots.
  int wrong = 0;
  for (int y = 0; y < frame.height && wrong < 5; ++y) {
    for (int x = 0; x < frame.width && wrong < 5; ++x) {
      // Each screen dot covers a square of scale by scale window dots. At scale 2, window dot 5,3
      // belongs to screen dot 2,1, which is entry 1 * 640 + 2 = 642 of the expected picture.
      uint32_t want =
          expected[static_cast<size_t>(y / frame.scale) * kScreenWidth + x / frame.scale];
      uint32_t got = frame.rgb[static_cast<size_t>(y) * frame.width + x];
      if (got != want) {
        ++wrong;
        ADD_FAILURE() << "window dot " << x << "," << y << ": " << std::hex << got << " not "
                      << want;
      }
    }
  }
}

// The whole screen, then changes of a few dots at its corners and of one colour everywhere:
// each frame shows only what changed anew, and the rest stays as it was shown.
TEST_F(OffscreenWindow, FrameIsTheComposedScreen) {
  Machine& m = machine();
  SetRowMode(25);
  ClearScreen();
  // The expected picture is composed without a cursor, so the window must not show one either.
  SetCursorVisible(false);
  SetColour(6);
  Locate(2, 3);
  Print("HELLO \x93\xFA\x96\x7B");
  SetColour(2 + kReverse);
  Locate(25, 70);
  Print("ROLL");
  m.displayedPage = 0;
  std::memset(m.pages[0], 0, sizeof m.pages[0]);
  // Squares of 20 dots that run through all sixteen colours: dot 200,100 has 10 + 5 = 15, and the
  // square to its right has 16 % 16 = 0.
  for (int y = 100; y < 300; ++y) {
    for (int x = 200; x < 500; ++x) m.pages[0][y][x] = static_cast<uint8_t>((x / 20 + y / 20) % 16);
  }
  m.palette[9] = 0x5A3;
  ExpectWindowShowsTheScreen(m, "whole screen");

  SetColour(7);
  Locate(1, 1);
  Print("A");
  ExpectWindowShowsTheScreen(m, "a character in the top left corner");
  // The last dot of the page and the last one of its top line, where an area of changes that is
  // one dot too small would miss them.
  m.pages[0][kScreenHeight - 1][kScreenWidth - 1] = 12;
  m.pages[0][0][kScreenWidth - 1] = 3;
  ExpectWindowShowsTheScreen(m, "dots in the right corners");
  // The blank replaces the H of HELLO. The dot at 350,150 had colour (17 + 7) % 16 = 8, so this
  // step covers things that vanish, where the old picture must not stay behind.
  Locate(2, 3);
  Print(" ");
  m.pages[0][150][350] = 0;
  ExpectWindowShowsTheScreen(m, "a character and a dot taken away");
  // No byte of the page or the text changes here, only what colour 9 looks like, so all its
  // squares have to be drawn anew.
  m.palette[9] = 0x0F0;
  ExpectWindowShowsTheScreen(m, "one colour everywhere");
}

TEST_F(OffscreenWindow, ClosingTheWindowSwitchesTheMachineOff) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_CLOSE;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  // The close event is handled by the window and not by this thread, so the flag is awaited for at
  // most two seconds.
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (!machine().poweredOff && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(machine().poweredOff.load(), 1u);
  WindowFrame frame;
  EXPECT_FALSE(CaptureWindowFrame(frame)) << "the window is gone";
}

// A program of a run opens the window, runs and ends cleanly with it.
TEST(WindowProgram, RunsWithTheWindowAndEndsCleanly) {
  harness::Run run;
  run.SetEnv("PC98_DISPLAY", "window");
  for (const auto& v : kOffscreen) run.SetEnv(v[0], v[1]);
  // The 5 comes from the last step. A crash on the way or while the window closes would give
  // another status.
  EXPECT_EQ(run.Start("pc98probe", "", {"print HELLO;timed 100;check;exit 5"}), 5);
  EXPECT_NE(run.Stdout().find("timed 0"), std::string::npos);
  EXPECT_NE(run.Stdout().find("check -"), std::string::npos);
}

TEST(WindowProgram, WithoutADisplayTheProgramStops) {
  harness::Run run;
  run.SetEnv("PC98_DISPLAY", "window");
  // Asks for a driver that needs a display, and then takes away both variables that could lead to
  // the desktop the tests are run from.
  run.SetEnv("SDL_VIDEODRIVER", "x11");
  run.UnsetEnv("DISPLAY");
  run.UnsetEnv("WAYLAND_DISPLAY");
  // Status 1 instead of the 0 of the last step shows that the program gave up before it came to
  // the end of its steps.
  EXPECT_EQ(run.Start("pc98probe", "", {"print HELLO;exit 0"}), 1);
  EXPECT_EQ(run.Stdout(), "");
}

// The beep goes to SDL's disk audio driver, which writes what the device plays to a file: 16-bit
// samples, one channel, 48000 a second.
TEST(WindowBeep, SoundsATenthOfASecondAtTwoKilohertz) {
  // The process number keeps test programs that run at the same time from writing to the same
  // file.
  const std::string file =
      (std::filesystem::temp_directory_path() / ("beep-" + std::to_string(getpid()) + ".raw"))
          .string();
  for (const auto& v : kOffscreen) setenv(v[0], v[1], 1);
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  ASSERT_TRUE(StartWindow());
  WindowFrame f;
  // A captured frame shows that the window is up and running before the beep is asked for.
  ASSERT_TRUE(CaptureWindowFrame(f));
  Beep();
  // Four times the length of the beep, so that the whole of it gets played before the window
  // stops.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  // Stopping comes before reading, so that nothing is still writing to the file.
  StopWindow();
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
  for (const auto& v : kOffscreen) unsetenv(v[0]);

  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  std::filesystem::remove(file);
  const std::string raw = bytes.str();
  std::vector<int16_t> samples(raw.size() / 2);
  // Copying the bytes avoids reading them through a pointer that may not be aligned for 16-bit
  // values. An odd byte at the end is left out by the division above.
  std::memcpy(samples.data(), raw.data(), samples.size() * 2);
  size_t sounding = 0, changes = 0;
  int last = 0;
  for (int16_t v : samples) {
    // Zero samples are the silence around the beep, so the samples that remain measure how long it
    // sounds.
    if (v == 0) continue;
    ++sounding;
    int sign = v > 0 ? 1 : -1;
    // The first sounding sample has nothing to differ from. A tenth of a second at 2000 Hz is 200
    // periods with 399 changes between them, and 399 / 2 / 0.1 gives 1995, well within the 50
    // allowed below.
    if (last != 0 && sign != last) ++changes;
    last = sign;
  }
  // 48000 samples a second for a tenth of a second make 4800.
  EXPECT_NEAR(static_cast<double>(sounding), 4800.0, 100.0) << "a tenth of a second";
  // Two sign changes a period: the pitch over the sounding tenth of a second.
  EXPECT_NEAR(changes / 2.0 / (sounding / 48000.0), 2000.0, 50.0);
}

TEST(WindowBeep, WithoutASoundDeviceTheWindowStaysSilent) {
  for (const auto& v : kOffscreen) setenv(v[0], v[1], 1);
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  // The window has to start even though SDL finds no audio driver of that name.
  ASSERT_TRUE(StartWindow());
  uint32_t before = BeepCount();
  Beep();
  WindowFrame f;
  // Two frames, since the first one could have begun before the window came to the beep.
  EXPECT_TRUE(CaptureWindowFrame(f));
  EXPECT_TRUE(CaptureWindowFrame(f)) << "the window goes on";
  // The beep is counted whether or not it can be heard.
  EXPECT_EQ(BeepCount(), before + 1);
  StopWindow();
  unsetenv("SDL_AUDIODRIVER");
  for (const auto& v : kOffscreen) unsetenv(v[0]);
}

TEST(WindowShell, ClosingTheWindowWhileTheShellRunsSwitchesTheMachineOff) {
  // In this style the child is a plain fork that goes straight on with the block below, instead of
  // a new start of the test program.
  GTEST_FLAG_SET(death_test_style, "fast");
  Machine& m = machine();
  // The child sets the display in memory that it shares with this process, so the old value has to
  // be kept for afterwards.
  const Display display = m.display;
  // The block runs in the child, so its setenv calls do not reach this process and need no
  // undoing. Its own exits, 10 for no window and 0 for a shell that ended by itself, tell the ways
  // to fail apart; the passing way is the power-off status, reached while RunShell waits for the
  // shell.
  EXPECT_EXIT(
      {
        for (const auto& v : kOffscreen) setenv(v[0], v[1], 1);
        setenv("SHELL", "/bin/sh", 1);
        m.display = Display::kWindow;
        m.poweredOff = 0;
        if (!StartWindow()) std::_Exit(10);
        std::thread([] {
          // Gives the shell time to start, so that the close event comes while RunShell is
          // waiting.
          std::this_thread::sleep_for(std::chrono::milliseconds(500));
          SDL_Event e{};
          e.type = SDL_WINDOWEVENT;
          e.window.event = SDL_WINDOWEVENT_CLOSE;
          SDL_PushEvent(&e);
        }).detach();
        RunShell();
        std::_Exit(0);  // the shell ended while the machine stayed on
      },
      ::testing::ExitedWithCode(kPowerOffStatus), "");
  // The child shared this process's machine.
  m.display = display;
  // Closing the window in the child set this flag for the parent too.
  m.poweredOff = 0;
}

// A window of its own X server, for what only a real display shows (SDL's offscreen driver
// polls for events instead of sleeping).
class XvfbWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (access("/usr/bin/Xvfb", X_OK) != 0) GTEST_SKIP() << "Xvfb is not installed";
    // Starting from the process number, at 90 to 139, makes test programs that run side by side
    // unlikely to try the same display first. The search goes on up to 199.
    for (int n = 90 + getpid() % 50; n < 200 && display_.empty(); ++n) {
      const std::string sock = "/tmp/.X11-unix/X" + std::to_string(n);
      // A socket that is already there belongs to another server, or was left by one, so this
      // number is passed over.
      if (access(sock.c_str(), F_OK) == 0) continue;
      pid_t pid = fork();
      if (pid == 0) {
        const std::string name = ":" + std::to_string(n);
        execl("/usr/bin/Xvfb", "Xvfb", name.c_str(), "-nolisten", "tcp", "-screen", "0",
              "1280x1024x24", static_cast<char*>(nullptr));
        // Without this a failed execl would leave a second copy of the test program running on
        // from here.
        _exit(127);
      }
      // Waits up to 500 * 10 ms = 5 seconds for the socket, which appears once the server listens.
      for (int i = 0; i < 500 && access(sock.c_str(), F_OK) != 0; ++i) {
        // The server has ended by itself, so there is no use in waiting out the time.
        if (waitpid(pid, nullptr, WNOHANG) == pid) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      if (access(sock.c_str(), F_OK) == 0) {
        server_ = pid;
        display_ = ":" + std::to_string(n);
      } else {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
      }
    }
    if (display_.empty()) GTEST_SKIP() << "no X server could be started";
  }
  void TearDown() override {
    // The check matters: after a skipped SetUp the number is still -1, and kill with -1 signals
    // every process it is allowed to reach.
    if (server_ > 0) {
      kill(server_, SIGTERM);
      // Collects the ended server, so that it does not stay behind as a zombie.
      waitpid(server_, nullptr, 0);
    }
  }
  std::string display_;
  pid_t server_ = -1;
};

// CPU time of every thread of a process so far, in nanoseconds.
int64_t ProcessCpuNs(pid_t pid) {
  int64_t total = 0;
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  std::error_code ec;
  // With the error code, a process that is already gone gives an empty listing and a total of 0
  // instead of an exception.
  for (const auto& t : std::filesystem::directory_iterator(tasks, ec)) {
    std::ifstream in(t.path() / "schedstat");
    int64_t ns = 0;
    // The first number in schedstat is the time the thread has spent on a CPU. A thread that ended
    // since the listing has no file to read and is left out.
    if (in >> ns) total += ns;
  }
  return total;
}

// A program of a run in a window of the X server, waiting at the end of its steps.
struct IdleCase {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  // The pid step has to come before the one that waits, because the test finds the process by that
  // line of output.
  const char* steps;
};

class IdleXvfbWindow : public XvfbWindow, public ::testing::WithParamInterface<IdleCase> {};

TEST_P(IdleXvfbWindow, CostsWellUnderOnePercentOfACore) {
  harness::Run run;
  run.SetEnv("PC98_DISPLAY", "window");
  run.SetEnv("DISPLAY", display_);
  run.SetEnv("SDL_VIDEODRIVER", "x11");
  run.SetEnv("SDL_AUDIODRIVER", "dummy");
  run.SetEnv("SHELL", "/bin/sh");
  run.SetEnv("ASAN_OPTIONS", "detect_leaks=0");  // the X libraries keep what they allocate
  // Start returns only when the program has ended, so it runs on a thread of its own while this
  // one measures.
  auto program = std::async(std::launch::async,
                            [&] { return run.Start("pc98probe", "", {GetParam().steps}); });
  pid_t pid = 0;
  for (int i = 0; i < 1000 && pid == 0; ++i) {
    std::istringstream out(run.Stdout());
    std::string word;
    // The output may still be empty or begin with another word. The number counts only after the
    // word pid; otherwise it goes back to 0 and the loop looks again, for about ten seconds in
    // all.
    if (out >> word >> pid && word != "pid") pid = 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_GT(pid, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));  // the window has settled
  // Only the difference of two readings counts, which leaves out what starting the program and
  // opening the window cost.
  const int64_t before = ProcessCpuNs(pid);
  const auto start = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(3));
  const int64_t used = ProcessCpuNs(pid) - before;
  // The time is measured and not taken as 3 seconds, because a sleep can last longer on a busy
  // machine.
  const int64_t wall =
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start)
          .count();
  kill(pid, SIGTERM);
  // The power-off status, and not the 0 of the last step, shows that the program was still waiting
  // when the signal came and had not run through its steps.
  EXPECT_EQ(program.get(), kPowerOffStatus);
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizers make each blink frame some three times dearer, and more so on a machine busy
  // with the other tests.
  constexpr double kMostOfACore = 0.05;
#else
  // One percent of the 3 seconds is 30 ms of CPU, for all threads of the program together.
  constexpr double kMostOfACore = 0.01;
#endif
  EXPECT_LT(static_cast<double>(used) / static_cast<double>(wall), kMostOfACore)
      << used / 1000000 << " ms of CPU in " << wall / 1000000 << " ms";
}

// One case waits for a key in the program itself, the other at the prompt of a shell it has
// started. The exit 0 after each is not reached while the program idles.
INSTANTIATE_TEST_SUITE_P(Waits, IdleXvfbWindow,
                         ::testing::Values(IdleCase{"KeyWait", "print WAITING;pid;key;exit 0"},
                                           IdleCase{"ShellPrompt", "pid;shell;exit 0"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pc98
