// ZEMOM: the main program's start-up, its two menus and the request loop that runs the other
// programs of the system one at a time.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zemo {

// ---- Shared by the main program's modules

// The start file found by start-up, with its drive and directory; "" when there is none.
extern std::string startFile;
// The field editor's insert (-1) or overwrite (0) state, carried from field to field.
extern int insertMode;

// Clears the whole text screen and the graphics.
void ClearTextAndGraphics();
// Ends the program: the whole text screen cleared, the function-key line back on.
[[noreturn]] void EndMainProgram();
// Deletes every "~zemo_*.$$$" file of the exchange directory, and nothing else.
void DeleteExchangeFiles();
// A confirmed quit: clears text and graphics, deletes the exchange files and ends the program.
[[noreturn]] void QuitMainProgram();

// ---- The request loop

// Start-up, then one step per request until the program ends.
[[noreturn]] void RunMainProgram();
// A main program started while another runs on the same machine (from its command shell) would
// share its exchange files and delete them when it quits: it says so where it was started,
// touching neither the screen nor the files, and gives the status to end with.
int RefuseSecondMainProgram();
// Runs the step of one request code; the step leaves the next code in requestCode.
void RunRequest(int code);

// The child programs' command lines.
std::string FileProgramCommand(char mode);  // mode '0' load, '1' save, '2' the start file
std::string MapProgramCommand();
std::string SolidProgramCommand();
std::string PrintProgramCommand();

// The longest command the interpreter takes after its switch.
constexpr size_t kLongestCommand = 124;

// ---- Start-up

// Sets up the screens, reads the options, checks the start file and probes the drives; returns
// the first request: 16 with a start file, 1 with option X, else the title screen's choice.
int Startup();

// The record's start values, the normal colour set and no start file.
void SetStartValues();
// The exchange directory from TEMP, else TMP (a value of blanks counts as none), else "A:\".
std::string ChooseTempDir(std::string_view temp, std::string_view tmp);
// Start values, exchange directory, then the options of ZEMO and of the command line; shows the
// usage text and ends when neither gives any text.
void InitDefaults(bool& skipTitle);
// Takes the options out of an option text and checks the start file that remains. lostAt holds
// the offsets in the text where characters with no Shift-JIS form were lost on the way in: an
// option that lost some of its letter or value is invalid, and a start file that did names no
// file it can be trusted with, so it counts as one that cannot be read.
void ParseOptions(const std::string& optionText, bool& skipTitle,
                  const std::vector<size_t>& lostAt = {});
// Applies every option of the working text to the record and blanks it out, leaving the start
// file's name. False at an invalid option (the text then stands as far as it was taken), also one
// whose letter or value lost a character at one of the offsets of lostAt.
bool TakeOptions(std::string& work, bool& skipTitle, const std::vector<size_t>& lostAt = {});
// The value of option P made a data directory: trailing blanks dropped, "\" at both ends, and
// cut so that it fits its 55 bytes still ending in "\".
std::string NormalisedDataPath(std::string_view value);

// The start file's name with ".ZE2" when its own name has no extension.
std::string WithDefaultExtension(const std::string& name);
// The name without its drive and directory.
std::string BareName(const std::string& name);
// The padded 8.3 data name of a bare file name.
std::string DataNameOf(const std::string& bareName);
// Opens the start file, searching the data directory when the name has no drive or directory,
// and asks what to do when it cannot be read.
void CheckStartFile(std::string name);
// A start file that cannot be read: the prompt to start without it (X) or to end (Q).
void RefuseStartFile();
// Finds the highest drive that answers and makes its root its current directory.
void ProbeDrives();
[[noreturn]] void ShowUsage();
// The title screen with its three-item menu: 1 new data, 6 load; its end item ends the program.
int ShowTitleScreen();
// The title logo in its window on its viewport: the outlines in colour 14, then the paints inside
// them (the paints leave the window and the viewport reset).
void DrawTitleLogoOutlines();
void PaintTitleLogo();
void DrawBevelFrame(int light, int dark, int depth, int x1, int y1, int x2, int y2);

// ---- Menus

// 1 new data or 6 load; ESC ends the program.
int StartMenu();
// The next request; a confirmed quit ends the program.
int MainMenu();
void DrawKeyLine();
// Switches the fixed palette entries between the normal set and the white background.
void TogglePalette();
// Edits the base of dataName at (row, column); key receives the key that ended the last edit.
void AskFileName(int column, int row, int colour, std::string& key);
// The clock at row 25, column 39: hours, a blinking colon, minutes.
void ShowClock();

// The characters a data name may not hold.
inline constexpr std::string_view forbiddenNameChars = ";:.,\"<>[]\\?|/*+=";

}  // namespace zemo
