// The keyboard.
//
// A key is one byte, a zero byte and a code for a special key, or the two bytes of a typed
// double-byte character. Reads that wait and reads that only check are different calls: the
// headless backend hands script keys to waiting reads only.
#pragma once

#include <cstdint>
#include <string>

namespace pc98 {

// Special key codes, after a zero byte.
enum KeyCode : unsigned char {
  kF1 = 59,       // f.1 .. f.10 are 59..68
  kShiftF1 = 84,  // Shift+f.1 .. Shift+f.10 are 84..93
  kHomeClr = 71,
  kUp = 72,
  kRollDown = 73,  // previous rows
  kLeft = 75,
  kRight = 77,
  kHelp = 79,
  kDown = 80,
  kRollUp = 81,  // next rows
  kIns = 82,
  kDel = 83,
};
constexpr char kEsc = 0x1B;
constexpr char kReturn = 0x0D;
constexpr char kTab = 0x09;
constexpr char kBackspace = 0x08;

// The bytes of a special key, and whether key is that special key.
std::string SpecialKey(unsigned char code);
bool IsSpecialKey(const std::string& key, unsigned char code);

// The codes of f.n and Shift+f.n (n from 1 to 10), and their bytes.
constexpr unsigned char FKeyCode(int n) {
  return static_cast<unsigned char>(kF1 + n - 1);
}
constexpr unsigned char ShiftFKeyCode(int n) {
  return static_cast<unsigned char>(kShiftF1 + n - 1);
}
std::string FKey(int n);
std::string ShiftFKey(int n);
// The code of key when it is a function key f.1 to f.10 or Shift+f.1 to Shift+f.10, else 0.
int FunctionKeyCode(const std::string& key);

// Waits for a key and takes it.
std::string WaitKey();
// Waits for a key or for the 60-second event, when it is on; "" means the event is due (and has
// been taken: the next period starts).
std::string WaitKeyOrEvent();
// Waits up to ms milliseconds for a key without taking it. True when a key is waiting.
bool WaitKeyFor(int ms);
// Takes a key when one is waiting, else "" at once (the busy program's ESC test).
std::string CheckKey();
// Drops every waiting key.
void FlushKeys();
// Puts a key into the queue (backends, tests).
void QueueKey(const std::string& key);

}  // namespace pc98
