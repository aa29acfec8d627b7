#include "platform/host/window_keys.h"

#include "platform/host/sdl.h"
#include "platform/keyboard.h"
#include "platform/sjis.h"

namespace pc98 {
namespace {

// The keyboard map: the host's special keys and what the machine's keys they stand for type.
// A row with a zero-byte code types the zero byte and that code (the shifted code with Shift); a
// row without one types its single control byte.
struct MappedKey {
  SDL_Keycode sym;
  bool zeroByte;
  unsigned char plain;
  unsigned char shifted;
};

constexpr MappedKey kKeyMap[] = {
    {SDLK_F1, true, kF1 + 0, kShiftF1 + 0},
    {SDLK_F2, true, kF1 + 1, kShiftF1 + 1},
    {SDLK_F3, true, kF1 + 2, kShiftF1 + 2},
    {SDLK_F4, true, kF1 + 3, kShiftF1 + 3},
    {SDLK_F5, true, kF1 + 4, kShiftF1 + 4},
    {SDLK_F6, true, kF1 + 5, kShiftF1 + 5},
    {SDLK_F7, true, kF1 + 6, kShiftF1 + 6},
    {SDLK_F8, true, kF1 + 7, kShiftF1 + 7},
    {SDLK_F9, true, kF1 + 8, kShiftF1 + 8},
    {SDLK_F10, true, kF1 + 9, kShiftF1 + 9},
    {SDLK_HOME, true, kHomeClr, kHomeClr},
    {SDLK_END, true, kHelp, kHelp},
    {SDLK_PAGEUP, true, kRollDown, kRollDown},
    {SDLK_PAGEDOWN, true, kRollUp, kRollUp},
    {SDLK_INSERT, true, kIns, kIns},
    {SDLK_DELETE, true, kDel, kDel},
    {SDLK_UP, true, kUp, kUp},
    {SDLK_LEFT, true, kLeft, kLeft},
    {SDLK_RIGHT, true, kRight, kRight},
    {SDLK_DOWN, true, kDown, kDown},
    {SDLK_ESCAPE, false, kEsc, kEsc},
    {SDLK_RETURN, false, kReturn, kReturn},
    {SDLK_KP_ENTER, false, kReturn, kReturn},
    {SDLK_TAB, false, kTab, kTab},
    {SDLK_BACKSPACE, false, kBackspace, kBackspace},
};

// The half-width kana of the JIS layout, by the key's place on the keyboard; a shifted kana of 0
// is the plain one.
struct KanaKey {
  SDL_Scancode place;
  unsigned char plain;
  unsigned char shifted;
};

constexpr KanaKey kKanaKeys[] = {
    {SDL_SCANCODE_1, 0xC7, 0},                // nu
    {SDL_SCANCODE_2, 0xCC, 0},                // fu
    {SDL_SCANCODE_3, 0xB1, 0xA7},             // a, small a
    {SDL_SCANCODE_4, 0xB3, 0xA9},             // u, small u
    {SDL_SCANCODE_5, 0xB4, 0xAA},             // e, small e
    {SDL_SCANCODE_6, 0xB5, 0xAB},             // o, small o
    {SDL_SCANCODE_7, 0xD4, 0xAC},             // ya, small ya
    {SDL_SCANCODE_8, 0xD5, 0xAD},             // yu, small yu
    {SDL_SCANCODE_9, 0xD6, 0xAE},             // yo, small yo
    {SDL_SCANCODE_0, 0xDC, 0xA6},             // wa, wo
    {SDL_SCANCODE_MINUS, 0xCE, 0},            // ho
    {SDL_SCANCODE_EQUALS, 0xCD, 0},           // he (the JIS "^" key)
    {SDL_SCANCODE_INTERNATIONAL3, 0xB0, 0},   // long vowel (the yen key)
    {SDL_SCANCODE_Q, 0xC0, 0},                // ta
    {SDL_SCANCODE_W, 0xC3, 0},                // te
    {SDL_SCANCODE_E, 0xB2, 0xA8},             // i, small i
    {SDL_SCANCODE_R, 0xBD, 0},                // su
    {SDL_SCANCODE_T, 0xB6, 0},                // ka
    {SDL_SCANCODE_Y, 0xDD, 0},                // n
    {SDL_SCANCODE_U, 0xC5, 0},                // na
    {SDL_SCANCODE_I, 0xC6, 0},                // ni
    {SDL_SCANCODE_O, 0xD7, 0},                // ra
    {SDL_SCANCODE_P, 0xBE, 0},                // se
    {SDL_SCANCODE_LEFTBRACKET, 0xDE, 0},      // voiced mark (the JIS "@" key)
    {SDL_SCANCODE_RIGHTBRACKET, 0xDF, 0xA2},  // semi-voiced mark, opening bracket (JIS "[")
    {SDL_SCANCODE_A, 0xC1, 0},                // chi
    {SDL_SCANCODE_S, 0xC4, 0},                // to
    {SDL_SCANCODE_D, 0xBC, 0},                // shi
    {SDL_SCANCODE_F, 0xCA, 0},                // ha
    {SDL_SCANCODE_G, 0xB7, 0},                // ki
    {SDL_SCANCODE_H, 0xB8, 0},                // ku
    {SDL_SCANCODE_J, 0xCF, 0},                // ma
    {SDL_SCANCODE_K, 0xC9, 0},                // no
    {SDL_SCANCODE_L, 0xD8, 0},                // ri
    {SDL_SCANCODE_SEMICOLON, 0xDA, 0},        // re
    {SDL_SCANCODE_APOSTROPHE, 0xB9, 0},       // ke (the JIS ":" key)
    {SDL_SCANCODE_BACKSLASH, 0xD1, 0xA3},     // mu, closing bracket (the JIS "]" key)
    {SDL_SCANCODE_NONUSHASH, 0xD1, 0xA3},     // the same key as some keyboards report it
    {SDL_SCANCODE_Z, 0xC2, 0xAF},             // tsu, small tsu
    {SDL_SCANCODE_X, 0xBB, 0},                // sa
    {SDL_SCANCODE_C, 0xBF, 0},                // so
    {SDL_SCANCODE_V, 0xCB, 0},                // hi
    {SDL_SCANCODE_B, 0xBA, 0},                // ko
    {SDL_SCANCODE_N, 0xD0, 0},                // mi
    {SDL_SCANCODE_M, 0xD3, 0},                // mo
    {SDL_SCANCODE_COMMA, 0xC8, 0xA4},         // ne, comma
    {SDL_SCANCODE_PERIOD, 0xD9, 0xA1},        // ru, full stop
    {SDL_SCANCODE_SLASH, 0xD2, 0xA5},         // me, middle dot
    {SDL_SCANCODE_INTERNATIONAL1, 0xDB, 0},   // ro
};

// What Shift makes of a character key on the two host layouts (0: the key's own character).
struct ShiftedChar {
  char plain;
  char us;
  char jis;
};

constexpr ShiftedChar kShiftedChars[] = {
    {'1', '!', '!'}, {'2', '@', '"'},  {'3', '#', '#'}, {'4', '$', '$'}, {'5', '%', '%'},
    {'6', '^', '&'}, {'7', '&', '\''}, {'8', '*', '('}, {'9', '(', ')'}, {'0', ')', 0},
    {'-', '_', '='}, {'=', '+', 0},    {'^', 0, '~'},   {'@', 0, '`'},   {'[', '{', '{'},
    {']', '}', '}'}, {'\\', '|', '|'}, {';', ':', '+'}, {':', 0, '*'},   {'\'', '"', 0},
    {',', '<', '<'}, {'.', '>', '>'},  {'/', '?', '?'}, {'`', '~', 0},
};

// The keypad's keys as characters, with Num Lock on.
struct PadChar {
  SDL_Keycode sym;
  char c;
};

constexpr PadChar kPadChars[] = {
    {SDLK_KP_0, '0'},     {SDLK_KP_1, '1'},        {SDLK_KP_2, '2'},      {SDLK_KP_3, '3'},
    {SDLK_KP_4, '4'},     {SDLK_KP_5, '5'},        {SDLK_KP_6, '6'},      {SDLK_KP_7, '7'},
    {SDLK_KP_8, '8'},     {SDLK_KP_9, '9'},        {SDLK_KP_PERIOD, '.'}, {SDLK_KP_PLUS, '+'},
    {SDLK_KP_MINUS, '-'}, {SDLK_KP_MULTIPLY, '*'}, {SDLK_KP_DIVIDE, '/'},
};

// The keypad's keys as the cursor keys they carry, with Num Lock off.
struct PadMove {
  SDL_Keycode sym;
  SDL_Keycode move;
};

constexpr PadMove kPadMoves[] = {
    {SDLK_KP_8, SDLK_UP},          {SDLK_KP_2, SDLK_DOWN},     {SDLK_KP_4, SDLK_LEFT},
    {SDLK_KP_6, SDLK_RIGHT},       {SDLK_KP_7, SDLK_HOME},     {SDLK_KP_1, SDLK_END},
    {SDLK_KP_9, SDLK_PAGEUP},      {SDLK_KP_3, SDLK_PAGEDOWN}, {SDLK_KP_0, SDLK_INSERT},
    {SDLK_KP_PERIOD, SDLK_DELETE},
};

bool Shifted(const SDL_Keysym& key) {
  return (key.mod & KMOD_SHIFT) != 0;
}

// Ctrl, Alt or the system key held: the press is a host shortcut, not a character.
bool CommandHeld(const SDL_Keysym& key) {
  return (key.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) != 0;
}

// CTRL with a letter or with [ \ ] ^ types the control codes 01h to 1Eh, as the machine's
// keyboard does, whatever Shift and kana lock say (CTRL+H is BS, CTRL+M RETURN, CTRL+[ ESC). The
// machine's CTRL+@ would type 00h, which the programs read as the start of a special key: it
// types nothing here. With Alt or the system key also held the press stays the host's.
std::string ControlBytes(const SDL_Keysym& key) {
  if ((key.mod & (KMOD_ALT | KMOD_GUI)) != 0) return "";
  int code = 0;
  if (key.sym >= 'a' && key.sym <= 'z') {
    code = static_cast<int>(key.sym - 'a' + 1);
  } else if (key.sym == '[' || key.sym == '\\' || key.sym == ']' || key.sym == '^') {
    code = static_cast<int>(key.sym) - '@';
  }
  return code ? std::string(1, static_cast<char>(code)) : "";
}

SDL_Keycode PadAsMove(const SDL_Keysym& key) {
  if (key.mod & KMOD_NUM) return key.sym;
  for (const PadMove& p : kPadMoves) {
    if (p.sym == key.sym) return p.move;
  }
  return key.sym;
}

std::string MappedBytes(const SDL_Keysym& key) {
  SDL_Keycode sym = PadAsMove(key);
  for (const MappedKey& k : kKeyMap) {
    if (k.sym != sym) continue;
    unsigned char code = Shifted(key) ? k.shifted : k.plain;
    return k.zeroByte ? SpecialKey(code) : std::string(1, static_cast<char>(code));
  }
  return "";
}

std::string KanaBytes(const SDL_Keysym& key) {
  for (const KanaKey& k : kKanaKeys) {
    if (k.place != key.scancode) continue;
    unsigned char c = Shifted(key) && k.shifted ? k.shifted : k.plain;
    return std::string(1, static_cast<char>(c));
  }
  return "";
}

// The ASCII character of a key press read from the host layout's key code, for when no text
// input comes.
std::string AsciiBytes(const SDL_Keysym& key, bool jisLayout) {
  if (key.mod & KMOD_NUM) {
    for (const PadChar& p : kPadChars) {
      if (p.sym == key.sym) return std::string(1, p.c);
    }
  }
  if (key.sym < 0x20 || key.sym > 0x7E) return "";
  char c = static_cast<char>(key.sym);
  bool shift = Shifted(key);
  if (c >= 'a' && c <= 'z') {
    bool upper = shift != ((key.mod & KMOD_CAPS) != 0);
    return std::string(1, upper ? static_cast<char>(c - 'a' + 'A') : c);
  }
  if (!shift) return std::string(1, c);
  // The JIS layout's "ro" key reports a backslash, like its yen key, but shifts to "_".
  if (jisLayout && key.scancode == SDL_SCANCODE_INTERNATIONAL1) return "_";
  for (const ShiftedChar& s : kShiftedChars) {
    if (s.plain != c) continue;
    char shifted = jisLayout ? s.jis : s.us;
    return std::string(1, shifted ? shifted : c);
  }
  return std::string(1, c);
}

bool AllAscii(const char* text) {
  for (const char* p = text; *p; ++p) {
    if (static_cast<unsigned char>(*p) >= 0x80) return false;
  }
  return true;
}

}  // namespace

std::string KeyBytes(const SDL_Keysym& key, const KeyState& state) {
  std::string mapped = MappedBytes(key);
  if (mapped.empty() && (key.mod & KMOD_CTRL) != 0) return ControlBytes(key);
  if (!mapped.empty() || CommandHeld(key)) return mapped;
  if (state.kanaLock) {
    std::string kana = KanaBytes(key);
    if (!kana.empty()) return kana;
  } else if (state.textInput) {
    return "";
  }
  return AsciiBytes(key, state.jisLayout);
}

std::string TextBytes(const char* utf8, const KeyState& state) {
  if (!state.textInput || (state.kanaLock && AllAscii(utf8))) return "";
  std::string sjis;
  Utf8ToSjis(utf8, sjis);  // what has no Shift-JIS form cannot be typed and is left out
  return sjis;
}

bool IsKanaLockKey(const SDL_Keysym& key) {
  return key.sym == SDLK_F11 || key.scancode == SDL_SCANCODE_INTERNATIONAL2 ||
         key.scancode == SDL_SCANCODE_LANG3 || key.scancode == SDL_SCANCODE_LANG4;
}

bool HostLayoutIsJis() {
  return Sdl()->SDL_GetKeyFromScancode(SDL_SCANCODE_LEFTBRACKET) == SDLK_AT;
}

}  // namespace pc98
