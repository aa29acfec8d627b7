// GEN_ZEMO: the codes every program shares: the request codes of requestCode, the screen-content
// codes of screenContent and the roles of the colourTable entries.
#pragma once

namespace zemo {

// ---- RequestCode: the step the main program's request loop runs next

inline constexpr int kStartMenuRequest = 0;
inline constexpr int kNewDataRequest = 1;  // new data with the coordinate dialogs
inline constexpr int kEditRequest = 2;     // go on editing the current data
inline constexpr int kContourConditionsRequest = 3;
inline constexpr int kColourMapConditionsRequest = 4;
inline constexpr int kSolidConditionsRequest = 5;
inline constexpr int kLoadRequest = 6;
inline constexpr int kSaveRequest = 7;
inline constexpr int kStereogramConditionsRequest = 8;
inline constexpr int kShellRequest = 9;
inline constexpr int kPrintRequest = 10;  // the print dialog and the print run
inline constexpr int kSaveThenNewDataRequest = 11;
inline constexpr int kContourMapRequest = 13;
inline constexpr int kColourMapRequest = 14;
inline constexpr int kSolidViewRequest = 15;
inline constexpr int kLoadStartFileRequest = 16;
inline constexpr int kSaveThenQuitRequest = 17;
inline constexpr int kStereogramRequest = 18;
inline constexpr int kNewOnCurrentRequest = 21;  // new data on the current coordinates
inline constexpr int kColourMapColoursRequest = 24;
inline constexpr int kSolidColoursRequest = 25;
inline constexpr int kSaveThenNewOnCurrentRequest = 31;

// ---- ScreenContent: what the screen shows, and the title code of the title bar

inline constexpr int kNothingShown = 0;
inline constexpr int kNewDataScreen = 1;  // a title only, never stored
inline constexpr int kGridEdited = 2;     // the grid editor has run
inline constexpr int kContourMapShown = 3;
inline constexpr int kColourMapShown = 4;
inline constexpr int kSolidViewShown = 5;
inline constexpr int kDataLoaded =
    6;  // loaded and not edited yet; also after a shell over no picture
inline constexpr int kSaveScreen = 7;  // a title only, never stored
inline constexpr int kStereogramShown = 8;

// A picture's conditions request is its screen-content code; its drawing request is ten more.
constexpr int ShownPictureOf(int drawingRequest) {
  return drawingRequest - 10;
}
constexpr int DrawingRequestOf(int shownPicture) {
  return shownPicture + 10;
}

// ---- The roles of the colourTable entries (text colour attributes)

inline constexpr int kTitleColour = 0;        // the title bar; the field editor's mode label
inline constexpr int kNameColour = 1;         // the data name; free X fields; file-screen frames
inline constexpr int kCellColour = 2;         // the grid editor's cells; the file screens' entries
inline constexpr int kStatusColour = 3;       // the blinking status line
inline constexpr int kMessageColour = 4;      // messages and prompts on row 25; scroll markers
inline constexpr int kKeyLineColour = 5;      // the key line and the clock on row 25
inline constexpr int kLabelColour = 6;        // the grid editor's header and row labels
inline constexpr int kHeaderBarColour = 7;    // the bar behind the X values
inline constexpr int kPanelColour = 8;        // text and frame of the dialog panels
inline constexpr int kFieldColour = 9;        // values being edited in the dialogs
inline constexpr int kShadowColour = 10;      // the shadow of the dialog panels
inline constexpr int kStatisticsColour = 11;  // the statistics line of the condition dialogs
inline constexpr int kDirectoryColour = 12;   // drives and directories of the file list

}  // namespace zemo
