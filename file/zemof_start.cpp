// ZEMOF: the file program's start and end. One run does one job for the main program: the load
// screen, the save screen or the direct load of a named file; the results go back through the
// state file (and, after a load, the rows file).
#include <string>

#include "common/gen2_edit.h"
#include "common/gen2_line.h"
#include "common/gen2_number.h"
#include "common/gen2_text.h"
#include "common/gen_zemo_exchange.h"
#include "common/gen_zemo_panel.h"
#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "common/gen_zemo_trap.h"
#include "file/genf.h"
#include "file/zemof.h"
#include "platform/graphics.h"
#include "platform/program.h"
#include "platform/text.h"

namespace zemo {

void SplitArgument(std::string_view argument, std::string& directory, int& mode,
                   std::string& file) {
  const size_t slash = argument.find('/');
  directory = std::string(argument.substr(0, slash));
  mode = 0;
  file.clear();
  if (slash == std::string_view::npos || slash + 1 >= argument.size()) return;
  const char digit = argument[slash + 1];
  if (digit >= '0' && digit <= '9') mode = digit - '0';
  file = std::string(argument.substr(slash + 2));
}

void RunFileProgram() {
  std::string file;
  SplitArgument(UpperCase(TrimLeft(pc98::CommandTail())), tempDir, fileProgramMode, file);
  pc98::SelectGraphicsMode();
  pc98::SetActivePage(0);
  pc98::CopyPage(0, 1);
  SaveLoadState(tempDir, "LOAD", colourTable, conditionRecord, xCoord, yCoord, columnMean, rowMean);
  dataExtension = ".ZE2";
  if (fileProgramMode == 0) {
    LoadBrowser();
  } else if (fileProgramMode == 1) {
    SaveBrowser();
  } else {
    int none = 0, files = 0, dirs = 0, columns = 0;
    LoadDataFile(file, none, files, dirs, columns);
  }
  SaveLoadState(tempDir, "SAVE", colourTable, conditionRecord, xCoord, yCoord, columnMean, rowMean);
  pc98::ClearScreen();
  pc98::ClearGraphics();
  pc98::CopyPage(1, 0);
}

}  // namespace zemo
