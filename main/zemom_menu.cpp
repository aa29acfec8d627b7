// ZEMOM menus: the start menu before any data exist, the main menu over the editor's screen or a
// picture, the data-name editor and the clock on row 25.
#include <cstdio>
#include <initializer_list>
#include <string>

#include "common/gen2_edit.h"
#include "common/gen2_line.h"
#include "common/gen2_text.h"
#include "common/gen_zemo_codes.h"
#include "common/gen_zemo_panel.h"
#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "main/zemom.h"
#include "platform/beep.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/minute_event.h"
#include "platform/text.h"

namespace zemo {

namespace {

constexpr int kLineRow = 25;
constexpr int kClockColumn = 39;

constexpr char kQuitPrompt[] = "終了しますか (Y/N)?  N";
constexpr char kQuitPromptUnsaved[] =
    "データが保存されていません。終了しますか (Y:終了 N:中止 S:保存後終了)?  N";
constexpr char kNewDataPromptUnsaved[] =
    "データが保存されていません。実行しますか (Y:実行 N:中止 S:保存後実行)?　N";

struct KeyLineText {
  int column;
  const char* text;
};
constexpr KeyLineText kKeyLineMarks[] = {{3, "["},  {10, "["}, {17, "["}, {24, "["},
                                         {31, "["}, {58, "]"}, {65, "]"}};
constexpr KeyLineText kKeyLineCaptions[] = {
    {4, "N:新規"},  {11, "A:更新"}, {18, "T:等高"}, {25, "H:色分"}, {32, "D:立体"},
    {45, "L:読込"}, {52, "S:保存"}, {59, "R:RDS "}, {66, "M:DOS "}, {73, "P:印刷"},
};
constexpr int kStartMenuEmptyCaptions[] = {11, 18, 25, 32, 52, 59, 66, 73};

// The fixed palette entries of every picture and the title bar's colours, in the two sets of the
// main menu's toggle.
struct PaletteSet {
  int entry0;
  int entries9to14[6];
  int16_t titleColour;
  int16_t nameColour;
};
constexpr PaletteSet kNormalSet = {0x000, {0xFFF, 0xF0F, 0xF00, 0x0FF, 0xFF0, 0xFFF}, 15, 3};
constexpr PaletteSet kWhiteBackgroundSet = {
    0xFFF, {0x000, 0x00F, 0x000, 0x0F0, 0xF00, 0x000}, 9, 1};

// Which set of the toggle is on; the white background lives only while the main menu is open.
bool whiteBackground = false;

const std::string kEscKey(1, pc98::kEsc);
const std::string kReturnKey(1, pc98::kReturn);

bool IsAny(const std::string& key, std::initializer_list<std::string_view> keys) {
  for (std::string_view k : keys) {
    if (key == k) return true;
  }
  return false;
}

bool IsYes(const std::string& answer) {
  return IsAny(answer, {"Y", "ﾝ"});
}
bool IsSave(const std::string& answer) {
  return IsAny(answer, {"S", "ﾄ"});
}

void DrawMenuTitleBar() {
  DrawTitleBar(conditionRecord.screenContent, conditionRecord.dataName, colourTable[kTitleColour],
               colourTable[kNameColour]);
}

// The columns of the Shift marks whose function the picture on the screen refuses.
bool MarkRefused(int column) {
  const ConditionRecord& r = conditionRecord;
  switch (column) {
    case 17:
      return r.screenContent == kContourMapShown;
    case 31:
      return r.screenContent == kSolidViewShown && r.solidStyle == "W";
    case 65:
      return r.screenContent == kStereogramShown;
    default:
      return false;
  }
}

// The clock's place and its minute event.
void StartClock() {
  pc98::SetCursorVisible(false);
  pc98::Locate(kLineRow, kClockColumn);
  ShowClock();
  pc98::SetMinuteEvent(true);
}

// The menu's way out with a request: the normal palette set comes back first.
int LeaveMainMenu(int request) {
  if (whiteBackground) {
    TogglePalette();
    DrawMenuTitleBar();
  }
  pc98::SetMinuteEvent(false);
  return request;
}

// New data over unsaved data: 0 when the user keeps them, else the request to run.
int ConfirmNewData(int request, int saveFirstRequest) {
  if (conditionRecord.unsavedChanges == 0) return request;
  pc98::SetMinuteEvent(false);
  std::string answer;
  AskKey(kNewDataPromptUnsaved, answer, colourTable[kMessageColour]);
  if (IsYes(answer)) return request;
  if (IsSave(answer)) return saveFirstRequest;
  DrawKeyLine();
  return 0;
}

// The quit prompt: ends the program, or gives the save-then-quit request or 0 (stay).
int ConfirmQuit() {
  pc98::SetMinuteEvent(false);
  std::string answer;
  AskKey(conditionRecord.unsavedChanges == 0 ? kQuitPrompt : kQuitPromptUnsaved, answer,
         colourTable[kMessageColour]);
  if (IsYes(answer)) QuitMainProgram();
  if (IsSave(answer)) return kSaveThenQuitRequest;
  DrawKeyLine();
  return 0;
}

void EditDataName() {
  pc98::SetMinuteEvent(false);
  pc98::SetScrollWindow(kLineRow, kLineRow);
  pc98::ClearWindow();
  pc98::SetScrollWindow(1, 25);
  std::string key;
  do {
    AskFileName(30, 1, colourTable[kNameColour] + pc98::kReverse, key);
  } while (key != kEscKey && key != kReturnKey);
  DrawKeyLine();
}

// Rows 1 and 25 blanked so that the whole picture shows; the palette toggle still works.
void HideMenu() {
  pc98::SetColour(1);
  pc98::SetCursorVisible(false);
  PrintAt(1, 1, std::string(80, ' '), 1);
  PrintAt(kLineRow, 1, std::string(80, ' '), 1);
  pc98::SetMinuteEvent(false);
  while (pc98::WaitKey() == " ") TogglePalette();
  DrawMenuTitleBar();
  DrawKeyLine();
}

// The requests that work on the grid: the condition dialogs, the drawings, the colour changes
// and the print dialog.
bool NeedsData(int request) {
  switch (request) {
    case 3:
    case 4:
    case 5:
    case 8:
    case 10:
    case 13:
    case 14:
    case 15:
    case 18:
    case 24:
    case 25:
      return true;
    default:
      return false;
  }
}

// No grid yet (nothing entered or loaded): there is nothing to draw, set up or print.
bool NoData() {
  return conditionRecord.xPointCount < 2 || conditionRecord.yPointCount < 2;
}

// The request of a main-menu key: 0 when the key asks for none (or the menu handled it).
int MainMenuRequest(const std::string& key) {
  const ConditionRecord& r = conditionRecord;
  if (IsAny(key, {pc98::FKey(1), "N", "ﾐ"}))
    return ConfirmNewData(kNewDataRequest, kSaveThenNewDataRequest);
  if (key == pc98::ShiftFKey(1))
    return ConfirmNewData(kNewOnCurrentRequest, kSaveThenNewOnCurrentRequest);
  if (IsAny(key, {pc98::FKey(2), "A", "ﾁ"})) return kEditRequest;
  if (key == pc98::ShiftFKey(2)) {
    EditDataName();
    return 0;
  }
  if (IsAny(key, {pc98::FKey(3), "T", "ｶ"})) return kContourConditionsRequest;
  if (key == pc98::ShiftFKey(3))
    return r.screenContent == kContourMapShown ? 0 : kContourMapRequest;
  if (IsAny(key, {pc98::FKey(4), "H", "ｸ"})) return kColourMapConditionsRequest;
  if (key == pc98::ShiftFKey(4))
    return r.screenContent == kColourMapShown ? kColourMapColoursRequest : kColourMapRequest;
  if (IsAny(key, {pc98::FKey(5), "D", "ｼ"})) return kSolidConditionsRequest;
  if (key == pc98::ShiftFKey(5)) {
    if (r.screenContent != kSolidViewShown) return kSolidViewRequest;
    return r.solidStyle == "S" ? kSolidColoursRequest : 0;
  }
  if (IsAny(key, {pc98::FKey(6), "L", "ﾘ"})) return kLoadRequest;
  if (IsAny(key, {pc98::FKey(7), "S", "ﾄ"})) return kSaveRequest;
  if (key == pc98::ShiftFKey(7)) return kSaveThenQuitRequest;
  if (IsAny(key, {pc98::FKey(8), "R", "ｽ"})) return kStereogramConditionsRequest;
  if (key == pc98::ShiftFKey(8))
    return r.screenContent == kStereogramShown ? 0 : kStereogramRequest;
  if (IsAny(key, {pc98::FKey(9), "M", "ﾓ"})) return kShellRequest;
  if (IsAny(key, {pc98::FKey(10), "P", "ｾ"})) return kPrintRequest;
  if (key == " ") {
    TogglePalette();
    DrawMenuTitleBar();
    return 0;
  }
  if (key == pc98::SpecialKey(pc98::kHomeClr)) {
    HideMenu();
    return 0;
  }
  if (IsAny(key, {kEscKey, "Q", "ﾀ"})) return ConfirmQuit();
  return 0;
}

int MainMenuKey(const std::string& key) {
  const int request = MainMenuRequest(key);
  if (NeedsData(request) && NoData()) {
    pc98::Beep();
    return 0;
  }
  return request;
}

}  // namespace

void ShowClock() {
  const pc98::DateTime now = pc98::Now();
  char time[16];
  std::snprintf(time, sizeof time, "%02d:%02d:%02d", now.hour % 100, now.minute % 100,
                now.second % 100);
  const std::string text(time);
  pc98::Locate(kLineRow, kClockColumn);
  pc98::SetColour(colourTable[kKeyLineColour]);
  pc98::Print(text.substr(0, 2));
  pc98::SetColour(colourTable[kKeyLineColour] + pc98::kBlink);
  pc98::Print(":");
  pc98::SetColour(colourTable[kKeyLineColour]);
  pc98::Print(text.substr(3, 2));
}

int StartMenu() {
  pc98::SetScrollWindow(24, kLineRow);
  pc98::ClearWindow();
  const int caption = colourTable[kKeyLineColour] + pc98::kReverse;
  PrintAt(kLineRow, 4, "N:新規", caption);
  PrintAt(kLineRow, 45, "L:読込", caption);
  for (int column : kStartMenuEmptyCaptions) PrintAt(kLineRow, column, "      ", caption);
  StartClock();
  int result = 0;
  while (result == 0) {
    const std::string key = pc98::WaitKeyOrEvent();
    if (key.empty()) {
      ShowClock();
      continue;
    }
    const std::string k = UpperCase(key);
    if (k == kEscKey) QuitMainProgram();
    if (IsAny(k, {pc98::FKey(1), "N", "ﾐ"})) result = kNewDataRequest;
    if (IsAny(k, {pc98::FKey(6), "L", "ﾘ"})) result = kLoadRequest;
  }
  pc98::SetMinuteEvent(false);
  return result;
}

int MainMenu() {
  whiteBackground = false;
  pc98::SetScrollWindow(1, 25);
  DrawMenuTitleBar();
  DrawKeyLine();
  pc98::FlushKeys();
  for (;;) {
    const std::string key = pc98::WaitKeyOrEvent();
    if (key.empty()) {
      ShowClock();
      continue;
    }
    const int request = MainMenuKey(UpperCase(key));
    if (request != 0) return LeaveMainMenu(request);
  }
}

void DrawKeyLine() {
  PrintAt(kLineRow, 1, std::string(80, ' '), colourTable[kKeyLineColour]);
  for (const KeyLineText& mark : kKeyLineMarks) {
    PrintAt(kLineRow, mark.column, MarkRefused(mark.column) ? " " : mark.text,
            colourTable[kKeyLineColour]);
  }
  for (const KeyLineText& caption : kKeyLineCaptions) {
    PrintAt(kLineRow, caption.column, caption.text, colourTable[kKeyLineColour] + pc98::kReverse);
  }
  StartClock();
}

void TogglePalette() {
  whiteBackground = !whiteBackground;
  const PaletteSet& set = whiteBackground ? kWhiteBackgroundSet : kNormalSet;
  pc98::SetPalette(0, set.entry0);
  for (int i = 0; i < 6; ++i) pc98::SetPalette(9 + i, set.entries9to14[i]);
  colourTable[kTitleColour] = set.titleColour;
  colourTable[kNameColour] = set.nameColour;
}

void AskFileName(int column, int row, int colour, std::string& key) {
  std::string base = conditionRecord.dataName.Text().substr(0, 8);
  // A name never given yet holds zero bytes: the field starts blank.
  for (char& c : base) {
    if (c == '\0') c = ' ';
  }
  for (;;) {
    pc98::Locate(row, column);
    base = EditLine(base, 8, key, 0, insertMode, colour, colourTable[kTitleColour]);
    if (base.empty()) {
      pc98::Beep();
      pc98::Beep();
      continue;
    }
    if (base.find_first_of(forbiddenNameChars) != std::string::npos) {
      ShowMessage("ﾌｧｲﾙ名には[ " + std::string(forbiddenNameChars) + "  ]は使用できません　.......",
                  colourTable[kMessageColour]);
      continue;
    }
    break;
  }
  conditionRecord.dataName = FitText(UpperCase(base), 8) + ".ZE2";
  PrintAt(row, column, conditionRecord.dataName.Text(), colour);
}

}  // namespace zemo
