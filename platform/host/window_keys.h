// The window's keyboard map: what a host key press or a piece of host text types on the machine.
//
// Kept apart from the window so that the map can be checked without a display.
#pragma once

#include <SDL2/SDL.h>

#include <string>

namespace pc98 {

// What decides how a key types besides the key itself.
struct KeyState {
  bool kanaLock = false;   // the letter and number keys type half-width kana
  bool textInput = false;  // the host's input method is on: printable characters come as text
  bool jisLayout = false;  // the host keyboard is a Japanese one (its shifted characters differ)
};

// The bytes one key press types: a special key's zero byte and code, a character, or "" when the
// press types nothing by itself (a modifier, an unmapped key, or a printable key whose character
// arrives as text input instead).
std::string KeyBytes(const SDL_Keysym& key, const KeyState& state);

// The bytes a piece of host text (UTF-8, from the input method) types, in Shift-JIS. Plain ASCII
// text is dropped under kana lock, where the key presses themselves type.
std::string TextBytes(const char* utf8, const KeyState& state);

// True for the key that switches kana lock (F11, or the host's katakana/hiragana key).
bool IsKanaLockKey(const SDL_Keysym& key);

// True when the host's keyboard layout is a Japanese one: its key right of P types "@".
bool HostLayoutIsJis();

}  // namespace pc98
