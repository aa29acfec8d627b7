// Row 25: the timed message, the one-key prompt and the status line.
#include <cmath>

#include "common/gen2_line.h"
#include "common/gen2_text.h"
#include "platform/beep.h"
#include "platform/keyboard.h"
#include "platform/text.h"

namespace zemo {

namespace {

// Shows text centred on row 25 for messages, prompts and status, and prints text elsewhere through
// PrintAt. CentredLine builds a full 80-byte row, so a new line covers the one before it. Messages
// and prompts blank the row when done, whereas a status stays.
constexpr int kLineRow = 25;
constexpr int kLongestLineText = 78;  // so that the centred text starts at column 1 or later
constexpr int kMessageWaitMs = 2000;

void PrintLine(const std::string& line, int colour) {
  pc98::Locate(kLineRow, 1);
  pc98::SetColour(colour);
  pc98::Print(line);
}

}  // namespace

void PrintAt(int row, int column, std::string_view text, int colour) {
  pc98::Locate(row, column);
  pc98::SetColour(colour);
  pc98::Print(text);
}

int CentreColumn(int length) {
  // A length of 78 gives column 1; 5 gives 37.5 and so 38, while 7 gives 36.5 and so 36.
  return static_cast<int>(RoundHalfEven(40 - length / 2.0));
}

std::string CentredLine(std::string_view text) {
  const std::string shown = CutText(text, kLongestLineText);
  std::string line(80, ' ');
  line.replace(CentreColumn(static_cast<int>(shown.size())) - 1, shown.size(), shown);
  return line;
}

void ShowMessage(std::string_view message, int colour) {
  pc98::SetCursorVisible(false);
  PrintLine(CentredLine(message), colour + pc98::kReverse);
  pc98::Beep();
  pc98::Beep();
  pc98::WaitKeyFor(kMessageWaitMs);
  pc98::SetCursorVisible(false);
  PrintLine(std::string(80, ' '), 0);
}

void AskKey(std::string_view prompt, std::string& answer, int colour) {
  const int length = static_cast<int>(CutText(prompt, kLongestLineText).size());
  PrintLine(CentredLine(prompt), colour + pc98::kReverse);
  // Puts the cursor on the default answer: a prompt of 20 bytes starts at column 30, so its last
  // byte is at 49.
  pc98::Locate(kLineRow, CentreColumn(length) + length - 1);
  pc98::SetCursorShape(0, 15);
  pc98::SetCursorVisible(true);
  pc98::Beep();
  const std::string key = pc98::WaitKey();
  // The default is not filled in here: RETURN comes back as the key itself.
  answer = key.size() == 1 ? UpperCase(key) : key;
  PrintLine(std::string(80, ' '), 1);
}

void ShowStatus(std::string& message, int colour) {
  // The marks add 10 bytes, so a message over 68 bytes is cut, and passing the same string again
  // adds them twice.
  message = "---  " + message + "  ---";
  pc98::SetCursorVisible(false);
  PrintLine(CentredLine(message), colour + pc98::kBlink);
}

}  // namespace zemo
