// GEN2: the row-25 message, prompt and status.
#pragma once

#include <string>
#include <string_view>

namespace zemo {

// Text at row and column in colour.
void PrintAt(int row, int column, std::string_view text, int colour);

// The row-25 line: the text (cut to 78 bytes) centred in 80 blanks, and its start column.
int CentreColumn(int length);
std::string CentredLine(std::string_view text);

// Shows message for 2 seconds or until a key, which stays queued for the next read.
void ShowMessage(std::string_view message, int colour);
// Shows prompt, whose last character is the default answer, and takes one key, upper-cased.
void AskKey(std::string_view prompt, std::string& answer, int colour);
// Decorates the caller's message as "---  " + message + "  ---" and shows it blinking.
void ShowStatus(std::string& message, int colour);

}  // namespace zemo
