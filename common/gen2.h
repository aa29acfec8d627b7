// GEN2: the field editor and the input front end, the row-25 message, prompt and status, and the
// text and number helpers every program uses. Texts are Shift-JIS bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// ---- Text helpers ----

// Trimming removes single-byte blanks and double-byte blanks (81h 40h) in any mix.
std::string TrimRight(std::string_view text);
std::string TrimLeft(std::string_view text);
std::string Trim(std::string_view text);

// Upper-cases single-byte a-z only; the second byte of a double-byte character is left alone.
std::string UpperCase(std::string_view text);

// Exactly width bytes: padded with blanks or cut, never ending inside a double-byte character
// (a lead byte left without its second byte becomes a blank).
std::string FitText(std::string_view text, int width);

// Cuts text to at most width bytes without splitting a double-byte character.
std::string CutText(std::string_view text, int width);

// toStore nonzero: double quotes become the byte 127; else the byte 127 becomes a double quote.
// The text is trimmed on the right first.
std::string ConvertQuotes(std::string_view text, int toStore);

// The value of a text: the number at its start (sign, digits, point, exponent with E or D and an
// optional sign). Blanks inside are ignored; reading stops at any other character; no number
// gives 0. A number beyond the range of 4-byte reals gives the largest one of its sign.
double TextValue(std::string_view text);

// ---- Rounding ----

// To the nearest integer, a half to the even neighbour (0.5 gives 0, 2.5 gives 2, -2.5 gives -2).
double RoundHalfEven(double value);
// The same rounding into a 16-bit integer; nothing when the result lies outside -32768..32767.
std::optional<int16_t> ToInteger(double value);

// Rounds value to digits significant digits. digits of 10 or more become 1 and snap the result
// to 1, 2, 4, 5 or 10 times a power of ten; the caller's digits is changed then.
void RoundSignificant(float value, int& digits, float& result);
// The same for a caller that keeps no digit count.
float RoundSignificant(float value, int digits);

// ---- The number's text ----

// A sign character (blank, or minus for negative values) and the decimal digits. A real is
// rounded to 7 significant digits, halves away from zero, and shown in plain or exponent form.
std::string NumberText(float value);
std::string NumberText(int value);
// As an item of printed output: the number's text and one blank.
std::string PrintedNumber(float value);
std::string PrintedNumber(int value);
// As an item of a written line: the number's text without the leading blank.
std::string WrittenNumber(float value);
std::string WrittenNumber(int value);
// A text item of a written line: the text in double quotes, unchanged.
std::string QuotedItem(std::string_view text);
// The items separated by commas, ended by CR LF.
std::string WrittenLine(const std::vector<std::string>& items);

// The number's text without the leading blank, padded or cut to exactly width bytes.
std::string FormatInt(int value, int width);
std::string FormatReal(float value, int width);

// ---- Input front end ----

// Switches the kana-kanji front end: "ON" or "OFF" in any case (the text is upper-cased in place);
// any other text only probes the devices.
void SetFep(std::string& mode);
void SetFep(std::string_view mode);

// ---- Field editor ----

// The insert (-1) and overwrite (0) values of a caller's insertMode.
constexpr int kInsertMode = -1;
constexpr int kOverwriteMode = 0;

// A field edit as keys arrive: exactly width bytes of text and the cursor's byte offset.
struct FieldEdit {
  std::string field;
  int cursor;
  int width;
};
// Acts on one key of the edit; true when the key ends it (field and cursor are then unchanged).
bool ApplyEditKey(FieldEdit& edit, const std::string& key, int& insertMode);

// Edits width bytes in place from the cursor's position. key receives the key that ended the
// edit; insertMode is toggled by INS. fepOn nonzero switches the front end on for the edit; it is
// always off afterwards. Returns the text trimmed on the right.
std::string EditLine(std::string_view text, int width, std::string& key, int fepOn, int& insertMode,
                     int colour, int labelColour);

// ---- Row 25 ----

// The row-25 line: the text (cut to 78 bytes) centred in 80 blanks, and its start column.
int CentreColumn(int length);
std::string CentredLine(std::string_view text);

// Shows message for 2 seconds or until a key, which stays queued for the next read.
void ShowMessage(std::string_view message, int colour);
// Shows prompt, whose last character is the default answer, and takes one key, upper-cased.
void AskKey(std::string_view prompt, std::string& answer, int colour);
// Decorates the caller's message as "---  " + message + "  ---" and shows it blinking.
void ShowStatus(std::string& message, int colour);
