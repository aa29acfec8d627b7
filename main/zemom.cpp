// ZEMOM: the request loop. Each pass runs the step of one request code; the step leaves the next
// code in requestCode. Children run one at a time through the interpreter and answer only
// through the exchange files.
#include "main/zemom.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "common/gen2_edit.h"
#include "common/gen2_line.h"
#include "common/gen_zemo_codes.h"
#include "common/gen_zemo_exchange.h"
#include "common/gen_zemo_panel.h"
#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "common/gen_zemo_trap.h"
#include "main/zemoc.h"
#include "main/zemoc2_palette.h"
#include "main/zemoc_print.h"
#include "main/zemoi.h"
#include "platform/beep.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/interpreter.h"
#include "platform/machine.h"
#include "platform/minute_event.h"
#include "platform/program.h"
#include "platform/text.h"

namespace zemo {

// tempDir lives in the common library: every program has one.
std::string startFile;
int insertMode = kOverwriteMode;
int dialogCancelled = 0;

namespace {

constexpr char kExchangeFilePattern[] = "~zemo_*.$$$";
constexpr char kShellBanner[] = "\"EXIT\"で、［ぜもらくⅡ］に戻ります。";
constexpr char kAlreadyRunning[] = "［ぜもらくⅡ］は既に実行中です。\"EXIT\"で戻って下さい。";
constexpr int kRefusedStatus = 1;
constexpr int kShellBannerColour = 3;

// ---- Exchange files

// Whether gridValue is the grid of the record's counts: data loaded and not yet recomputed get
// their values file from the recompute.
bool GridInMemoryCurrent() {
  const ConditionRecord& r = conditionRecord;
  return !gridStale && gridValue.Upper1() == r.xPointCount && gridValue.Upper2() == r.yPointCount;
}

// The state file a child starts from; false (the message shown) when it could not be written,
// and the child must not run. The values file goes first when it lags behind the grid in memory
// or has gone or been cut short since (from the command shell, say), so that no child reads
// values other than the record describes.
bool WriteStateFile() {
  const ConditionRecord& r = conditionRecord;
  if ((valuesFileUnwritten || !ValuesFileWhole(tempDir, r.xPointCount, r.yPointCount)) &&
      GridInMemoryCurrent() &&
      !SaveLoadGrid(tempDir, "SAVE", r.xPointCount, r.yPointCount, gridValue)) {
    return false;
  }
  return SaveLoadState(tempDir, "SAVE", colourTable, conditionRecord, xCoord, yCoord, columnMean,
                       rowMean);
}

// What this program held before a child, to go back to when what the child handed back cannot
// be read whole.
struct HeldData {
  ConditionRecord record;
  ColourTable colours;
  RealArray xCoord;
  RealArray yCoord;
  RealArray columnMean;
  RealArray rowMean;
  RealArray gridValue;
};

HeldData HoldData() {
  return {conditionRecord, colourTable, xCoord, yCoord, columnMean, rowMean, gridValue};
}

void PutDataBack(const HeldData& held) {
  conditionRecord = held.record;
  colourTable = held.colours;
  xCoord = held.xCoord;
  yCoord = held.yCoord;
  columnMean = held.columnMean;
  rowMean = held.rowMean;
  gridValue = held.gridValue;
}

// A state file that cannot be read leaves everything as it was.
bool ReadStateBack() {
  return SaveLoadState(tempDir, "LOAD", colourTable, conditionRecord, xCoord, yCoord, columnMean,
                       rowMean);
}

// A drawing program's state file and values file go together (a conversion changes both): when
// either cannot be read, this program keeps what it had before the child.
bool ReadDrawingBack() {
  const HeldData held = HoldData();
  if (!ReadStateBack()) return false;
  if (SaveLoadGrid(tempDir, "LOAD", conditionRecord.xPointCount, conditionRecord.yPointCount,
                   gridValue)) {
    return true;
  }
  PutDataBack(held);
  return false;
}

// ---- Screens

void FullTextWindow() {
  pc98::SetScrollWindow(1, 25);
}

// The file screens keep a picture under them: only a screen without one is cleared whole.
void ClearForFileScreen() {
  FullTextWindow();
  if (conditionRecord.screenContent <= kGridEdited) {
    ClearTextAndGraphics();
  } else {
    pc98::ClearScreen();
  }
}

// ---- Running a child

// The name a command line starts with, for the messages.
std::string ProgramOf(const std::string& command) {
  return command.substr(0, command.find(' '));
}

// Refuses a command the children could not read right: a "/" in the exchange directory breaks
// the file program's split of its tail, and the interpreter takes at most 124 characters.
bool CommandAllowed(const std::string& command) {
  if (tempDir.find('/') != std::string::npos) {
    ShowMessage("作業ﾃﾞｨﾚｸﾄﾘｰ名に[/]は使用できません  .......", colourTable[kMessageColour]);
    return false;
  }
  if (command.size() > kLongestCommand) {
    ShowMessage("ｺﾏﾝﾄﾞﾗｲﾝが長すぎます  .......", colourTable[kMessageColour]);
    return false;
  }
  return true;
}

// A child ends with 0 when its job is done and with 3 when the machine was switched off under
// it (this program then ends at its next wait); any other end leaves its exchange files in doubt.
bool EndedNormally(int endStatus) {
  return endStatus == 0 || endStatus == pc98::kPowerOffStatus;
}

// Runs a child and waits for it; false (with a message) when it could not be started or did not
// end normally, and the step then goes on as if it had never run.
bool RunChild(const std::string& command) {
  int endStatus = 0;
  if (!pc98::RunCommand(command, endStatus)) {
    ShowMessage(ProgramOf(command) + "を起動できません  .......", colourTable[kMessageColour]);
    return false;
  }
  if (EndedNormally(endStatus)) return true;
  ShowMessage(ProgramOf(command) + "が異常終了しました  .......", colourTable[kMessageColour]);
  return false;
}

// After a step that could not run: back to editing when the grid editor asked for it, else the
// main menu over the screen as it stands.
void ReturnToUser() {
  conditionRecord.requestCode = static_cast<int16_t>(
      conditionRecord.screenContent == kGridEdited ? kEditRequest : MainMenu());
}

// A step whose dialog this program does not have.
void ShowUnavailable(int code) {
  ShowMessage("この機能は使用できません [要求" + std::to_string(code) + "]  .......",
              colourTable[kMessageColour]);
  ReturnToUser();
}

void ShowMainMenu() {
  conditionRecord.requestCode = static_cast<int16_t>(MainMenu());
}

// ---- The steps

// 3, 4, 5, 8: a condition dialog over the editor or the picture. Data loaded since the grid was
// last computed are computed first, as for a drawing; without a grid of the record's size there
// are no conditions to set.
void OpenConditionDialog(void (*dialog)()) {
  if (!RefreshStaleGrid()) {
    conditionRecord.requestCode = kEditRequest;
    return;
  }
  const ConditionRecord& r = conditionRecord;
  if (r.xPointCount < 2 || r.yPointCount < 2 || !GridInMemoryCurrent()) {
    pc98::Beep();
    return ReturnToUser();
  }
  dialog();
}

// 13, 14, 15, 18: the map program or the solid program draws on the cleared screen.
void DrawPicture(int code) {
  const std::string command =
      code == kSolidViewRequest ? SolidProgramCommand() : MapProgramCommand();
  if (!CommandAllowed(command)) return ReturnToUser();
  // Data loaded since the grid was last computed reach the drawing only through a fresh values
  // file; empty corner cells can be mended only in the editor.
  if (!RefreshStaleGrid()) {
    conditionRecord.requestCode = kEditRequest;
    return;
  }
  if (!WriteStateFile()) return ReturnToUser();
  // The picture is kept on page 1, so that it can come back when the child cannot start.
  pc98::CopyPage(0, 1);
  ClearTextAndGraphics();
  if (!RunChild(command) || !ReadDrawingBack()) {
    // A drawing program rewrites the values file when it converts them; one that failed may
    // have left them converted while this program's record says otherwise.
    valuesFileUnwritten = true;
    pc98::CopyPage(1, 0);
    return ReturnToUser();
  }
  conditionRecord.screenContent = static_cast<int16_t>(ShownPictureOf(code));
  drawnConditions = conditionRecord;
  ApplyScreenPalette();
  ShowMainMenu();
}

// 24, 25: the colour change of the picture on the screen. It recolours and redraws lines in the
// conditions the picture was drawn in; once a dialog has stored others, the picture is drawn
// anew in them instead.
void ChangePictureColours(int code) {
  if (!PictureMatchesConditions()) return DrawPicture(code == 24 ? 14 : 15);
  EditDrawingColours();
  if (dialogCancelled == 0) drawnConditions = conditionRecord;
  ShowMainMenu();
}

// 10: the print dialog, and the print program when it was executed. The print program reads
// the values file, which data loaded since the last recompute have not reached yet.
void RunPrint() {
  EditPrintConditions();
  if (dialogCancelled == 0 && CommandAllowed(PrintProgramCommand())) {
    if (!RefreshStaleGrid()) {
      conditionRecord.requestCode = kEditRequest;
      return;
    }
    FullTextWindow();
    pc98::ClearScreen();
    // The hard copy is of the picture on the screen: in the colours and style it was drawn in,
    // whatever a dialog has stored since.
    const ConditionRecord stored = conditionRecord;
    if (drawnConditions) CopyPictureInkFields(*drawnConditions, conditionRecord);
    const bool written = WriteStateFile();
    CopyPictureInkFields(stored, conditionRecord);
    if (written) RunChild(PrintProgramCommand());
    ApplyScreenPalette();
  }
  pc98::ClearScreen();
  DrawTitleBar(conditionRecord.screenContent, conditionRecord.dataName, colourTable[kTitleColour],
               colourTable[kNameColour]);
  ShowMainMenu();
}

// A load that broke off may have left the cells of another file in the rows file while the
// record still describes the data in hand: unless the file program ends normally and hands back
// a state file, and for a load the cells it describes, the rows file is put back as it was and
// this program keeps its data.
bool RunFileProgram(const std::string& command) {
  MendRowsFile();  // the save reads it
  const std::optional<std::string> rows = RowsFileBytes();
  const HeldData held = HoldData();
  if (RunChild(command) && ReadStateBack()) {
    if (conditionRecord.screenContent != kDataLoaded || KeepRowsFileIfWhole()) return true;
    ShowFailedRead(tempDir + std::string(kRowsFileName));
    PutDataBack(held);
  }
  PutRowsFileBack(rows);
  return false;
}

// The file program's load ('0') or save ('1') screen; false when it did not run.
bool RunFileScreen(char mode) {
  const std::string command = FileProgramCommand(mode);
  if (!CommandAllowed(command) || !WriteStateFile()) return false;
  ClearForFileScreen();
  return RunFileProgram(command);
}

void ShowMainMenuAboveTwo() {
  if (conditionRecord.requestCode > kEditRequest) ShowMainMenu();
}

// 6, 7: the load or the save screen.
void RunLoadOrSave(int code) {
  if (!RunFileScreen(code == kLoadRequest ? '0' : '1')) return ReturnToUser();
  if (code == kLoadRequest && conditionRecord.screenContent == kDataLoaded) gridStale = true;
  ShowMainMenuAboveTwo();
}

// 17: the save screen, then the end when the data were saved.
void SaveThenQuit() {
  if (!RunFileScreen('1')) return ReturnToUser();
  if (conditionRecord.unsavedChanges == 0) {
    DeleteExchangeFiles();
    EndMainProgram();
  }
  ShowMainMenuAboveTwo();
}

// 11, 31: the save screen, then new data when the data were saved.
void SaveThenNewData(int code) {
  if (!RunFileScreen('1')) return ReturnToUser();
  if (conditionRecord.unsavedChanges == 0) {
    EditGrid(code == kSaveThenNewDataRequest ? kBrandNewData : kNewDataOnCurrentCoordinates);
    return;
  }
  ShowMainMenuAboveTwo();
}

// 16: the direct load of the start file; editing goes on when it loaded, else new data.
void LoadStartFile() {
  const std::string command = FileProgramCommand('2');
  if (!CommandAllowed(command) || !WriteStateFile()) return ReturnToUser();
  if (!RunFileProgram(command)) return ReturnToUser();
  const bool loaded = conditionRecord.screenContent == kDataLoaded;
  if (loaded) gridStale = true;
  conditionRecord.requestCode = static_cast<int16_t>(loaded ? kEditRequest : kNewDataRequest);
}

// 9: the interactive shell over a black picture.
void RunCommandShell() {
  FullTextWindow();
  pc98::ClearScreen();
  for (int entry = 0; entry < 16; ++entry) pc98::SetPalette(entry, 0x000);
  pc98::SetColour(kShellBannerColour);
  pc98::Locate(1, 1);
  pc98::Print(kShellBanner);
  pc98::NewLine();
  pc98::RunShell();
  pc98::ClearScreen();
  ApplyScreenPalette();
  if (conditionRecord.screenContent > kGridEdited) {
    ShowMainMenu();
  } else {
    conditionRecord.requestCode = kEditRequest;
    conditionRecord.screenContent = kDataLoaded;
  }
}

}  // namespace

// ---- Screens and ending

void ClearTextAndGraphics() {
  pc98::ClearScreen();
  pc98::ClearGraphics();
}

void EndMainProgram() {
  pc98::SetMinuteEvent(false);
  pc98::SetRowMode(25);
  pc98::SetScrollWindow(1, 25);
  pc98::ClearScreen();
  pc98::SetCursorVisible(true);
  pc98::SetFunctionKeyLine(true);
  std::exit(pc98::EndProgram(0));
}

void DeleteExchangeFiles() {
  // The files may be gone already (deleted from the shell): the program ends all the same.
  try {
    pc98::DeleteFiles(tempDir + kExchangeFilePattern);
  } catch (const pc98::DosError&) {
  }
}

int RefuseSecondMainProgram() {
  if (pc98::CursorCol() > 1) pc98::NewLine();
  pc98::Print(kAlreadyRunning);
  pc98::NewLine();
  return kRefusedStatus;
}

void QuitMainProgram() {
  ClearTextAndGraphics();
  DeleteExchangeFiles();
  EndMainProgram();
}

// ---- Command lines

std::string FileProgramCommand(char mode) {
  std::string command = "ZEMOF.EXE " + tempDir + "/" + mode;
  if (mode == '2') command += startFile;
  return command;
}

std::string MapProgramCommand() {
  return "ZEMOS.EXE " + tempDir;
}
std::string SolidProgramCommand() {
  return "ZEMOD.EXE " + tempDir;
}
std::string PrintProgramCommand() {
  return "ZEMOP.EXE " + tempDir;
}

// ---- The loop

void RunMainProgram() {
  goOnAfterExchangeFailure = true;
  colourTable.fill(0);
  gridValue.Resize(1, 1);
  xCoord.Resize(1, 1);
  yCoord.Resize(1, 1);
  columnMean.Resize(1, 1);
  rowMean.Resize(1, 1);
  conditionRecord.requestCode = static_cast<int16_t>(Startup());
  conditionRecord.screenContent = kNothingShown;
  // A state file that cannot be written here is written again before every child.
  WriteStateFile();
  for (;;) RunRequest(conditionRecord.requestCode);
}

void RunRequest(int code) {
  switch (code) {
    case kStartMenuRequest:
      conditionRecord.requestCode = static_cast<int16_t>(StartMenu());
      break;
    case kNewDataRequest:
      EditGrid(kBrandNewData);
      break;
    case kNewOnCurrentRequest:
      EditGrid(kNewDataOnCurrentCoordinates);
      break;
    case kEditRequest:
      EditGrid(kContinueEditing);
      break;
    case kContourMapRequest:
    case kColourMapRequest:
    case kSolidViewRequest:
    case kStereogramRequest:
      DrawPicture(code);
      break;
    case kLoadRequest:
    case kSaveRequest:
      RunLoadOrSave(code);
      break;
    case kSaveThenQuitRequest:
      SaveThenQuit();
      break;
    case kSaveThenNewDataRequest:
    case kSaveThenNewOnCurrentRequest:
      SaveThenNewData(code);
      break;
    case kLoadStartFileRequest:
      LoadStartFile();
      break;
    case kShellRequest:
      RunCommandShell();
      break;
    case kPrintRequest:
      RunPrint();
      break;
    case kContourConditionsRequest:
      OpenConditionDialog(zemo::EditContourConditions);
      break;
    case kColourMapConditionsRequest:
      OpenConditionDialog(zemo::EditColourMapConditions);
      break;
    case kSolidConditionsRequest:
      OpenConditionDialog(zemo::EditSolidConditions);
      break;
    case kStereogramConditionsRequest:
      OpenConditionDialog(zemo::EditRdsConditions);
      break;
    case kColourMapColoursRequest:
    case kSolidColoursRequest:
      ChangePictureColours(code);
      break;
    default:
      // A code that no step answers.
      ShowUnavailable(code);
      break;
  }
}

}  // namespace zemo
