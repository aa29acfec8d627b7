// GENF: what the load and save screens share: the frame, the key bars and the path field.
#include <string>
#include <vector>

#include "common/gen2_edit.h"
#include "common/gen2_line.h"
#include "common/gen2_number.h"
#include "common/gen2_text.h"
#include "common/gen_zemo_codes.h"
#include "common/gen_zemo_exchange.h"
#include "common/gen_zemo_panel.h"
#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "common/gen_zemo_trap.h"
#include "file/genf.h"
#include "file/genf_screen.h"
#include "file/zemof.h"
#include "main/zemoc2_palette.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/text.h"

namespace zemo {

namespace {

// Draws the frame, the key bar on row 25 and the path field on row 3 of a file browser, and runs
// the editing of that path. EditPath takes the typed line apart with Split, stores drive,
// directory and mask in conditionRecord, has ReadDirectory refill the caller's ListState and
// redraws the list. The path text is rebuilt from conditionRecord, so the record has to be current
// before the field is shown. DrawBrowserScreen clears the screen and therefore comes before any
// list or key bar.
constexpr int kBrowserFrameEntry = 8;
// Two characters of drive plus the kDataPathWidth of 55; the mask has to share this width on
// screen.
constexpr int kPathWidth = 57;

struct Caption {
  const char* text;
  int column;
};

// The row is blanked first, since a prompt may have been left between and beyond the captions.
void ShowKeyBar(const std::vector<Caption>& captions) {
  PrintAt(25, 1, std::string(80, ' '), 0);
  for (const Caption& c : captions)
    PrintAt(25, c.column, c.text, colourTable[kKeyLineColour] + pc98::kReverse);
}

// The path field's text: drive and directory, then the mask (or the given mask).
std::string PathFieldText(std::string_view mask) {
  return ListedDirectory() + TrimRight(mask);
}

// "A:\DATA\*.ZE2" splits into "A:", "\DATA\" and "*.ZE2". A directory needs its closing "\": in
// "A:\DATA" the last part counts as a mask without a dot, leaving "\" and "*.*".
struct SplitPath {
  std::string drive;
  std::string directory;
  std::string mask;
};

// The typed text taken apart: two characters of drive, the directory up to its last "\", the
// mask after it ("*.*" for none, "." or one without a dot).
SplitPath Split(const std::string& text) {
  SplitPath s;
  s.drive = text.substr(0, std::min<size_t>(2, text.size()));
  std::string rest = text.size() > 2 ? text.substr(2) : "";
  // With a leading "\" ensured, rfind below finds one in every case; "A:DATA\" is taken as
  // "\DATA\".
  if (rest.empty() || rest[0] != '\\') rest.insert(0, "\\");
  const size_t last = rest.rfind('\\');
  s.directory = rest.substr(0, last + 1);
  s.mask = rest.substr(last + 1);
  if (s.mask.empty() || s.mask == "." || s.mask.find('.') == std::string::npos) s.mask = "*.*";
  return s;
}

}  // namespace

bool IsYes(const std::string& answer) {
  return answer == "Y" || answer == kKanaY;
}

// Whatever is not Y or its kana counts as no, an empty answer included. The prompt overwrites the
// key bar, so callers that stay on the screen draw it again.
bool Confirmed(std::string_view prompt) {
  std::string answer;
  AskKey(prompt, answer, colourTable[kMessageColour]);
  return IsYes(answer);
}

void ShowLoadKeyBar() {
  ShowKeyBar({{"Q:中止", 4},
              {"Z:パス", 11},
              {"N:名前", 18},
              {"D:削除", 25},
              {"P:印刷", 32},
              {"S:整列", 45},
              {"F:変換", 52},
              {"1:１列", 59},
              {"3:３列", 66},
              {"5:５列", 73}});
}

// The captions stand in function key order, F1 at column 4 to F10 at column 73, matching the keys
// SaveBrowser handles. Keys without a use keep a blank caption, which still shows as a reversed
// box.
void ShowSaveKeyBar() {
  ShowKeyBar({{" 中止 ", 4},
              {" パス ", 11},
              {"      ", 18},
              {"      ", 25},
              {"      ", 32},
              {" 整列 ", 45},
              {"      ", 52},
              {" １列 ", 59},
              {" ３列 ", 66},
              {" ５列 ", 73}});
}

void ShowPathField(std::string_view mask) {
  PrintAt(3, 11, FitText(PathFieldText(mask), kPathWidth), colourTable[kCellColour]);
}

void DrawBrowserScreen(int titleCode) {
  pc98::SetPalette(kBrowserFrameEntry, PaletteValue(conditionRecord.monochrome != 0 ? '5' : '1'));
  pc98::SetRowMode(25);
  pc98::SetScrollWindow(1, 25);
  pc98::ClearScreen();
  pc98::ClearGraphics();
  DrawTitleBar(titleCode, "", colourTable[kTitleColour], colourTable[kTitleColour]);
  // The label takes 10 columns, so the field begins at column 11, where ShowPathField prints. It
  // must be drawn first because its blanks would wipe the path.
  PrintAt(3, 1, "    ﾊﾟ ｽ [" + std::string(kPathWidth, ' ') + "]  ", colourTable[kNameColour]);
  ShowPathField(conditionRecord.fileMask);
  PrintAt(4, 1, "    ﾌｧｲﾙ [" + std::string(30, ' ') + "]", colourTable[kNameColour]);
  pc98::Box(12, 24, 625, 360, kBrowserFrameEntry);
  pc98::Line(12, 72, 625, 72, kBrowserFrameEntry);
  // Two strips 5 pixels thick along the right and bottom edges, offset by 5 from the box, give it
  // a shadow.
  pc98::BoxFill(626, 29, 630, 365, kBrowserFrameEntry);
  pc98::BoxFill(17, 361, 630, 365, kBrowserFrameEntry);
}

// RETURN or cursor down accepts the text, ESC restores the old one, and other keys that end the
// line edit start it again from the old text.
void EditPath(ListState& list, std::string* typedDirectory) {
  // Both are taken before the record is overwritten: previous goes to ReadDirectory, old is the
  // text to compare with and to restore.
  const std::string previous = ListedDirectory();
  const std::string old = PathFieldText(conditionRecord.fileMask);
  dialogCancelled = 0;
  PrintAt(25, 1, std::string(80, ' '), 0);
  for (;;) {
    std::string key;
    pc98::Locate(3, 11);
    const std::string text = UpperCase(EditLine(
        old, kPathWidth, key, 0, insertMode, colourTable[kCellColour], colourTable[kTitleColour]));
    const SplitPath typed = Split(text);
    // Filled before the key is examined, so the caller gets the typed directory even if reading it
    // fails later.
    if (typedDirectory) *typedDirectory = typed.drive + typed.directory;
    if (key == "\r" || pc98::IsSpecialKey(key, pc98::kDown)) {
      // Unchanged text leaves record and listing alone and reads no directory.
      if (text == old) return;
      if (typed.directory.size() > static_cast<size_t>(kDataPathWidth)) {
        ShowMessage("パス名が不適切です ....", colourTable[kMessageColour]);
        continue;
      }
      conditionRecord.dataDrive = typed.drive;
      conditionRecord.dataPath = typed.directory;
      conditionRecord.fileMask = typed.mask;
      PrintAt(3, 11, FitText(typed.drive + typed.directory + typed.mask, kPathWidth),
              colourTable[kCellColour]);
      ReadDirectory(list.fileCount, list.dirCount, conditionRecord.fileMask, previous);
      list.firstVisibleColumn = 0;
      DrawFileList(list.firstVisibleColumn, list.fileCount, list.dirCount, list.columns);
      return;
    }
    if (key == "\x1b") {
      PrintAt(3, 11, FitText(old, kPathWidth), colourTable[kCellColour]);
      // Only files count here: with none listed there is nothing to go back to, so ESC cancels the
      // whole dialog; otherwise it just leaves the field.
      if (list.fileCount == 0) dialogCancelled = -1;
      return;
    }
  }
}

}  // namespace zemo
