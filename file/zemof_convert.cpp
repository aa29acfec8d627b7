// ZEMOF: the converter of text tables into data files. Until it is built, a file without the
// format tag is refused.
#include "common/gen2_edit.h"
#include "common/gen2_line.h"
#include "common/gen2_number.h"
#include "common/gen2_text.h"
#include "common/gen_zemo_exchange.h"
#include "common/gen_zemo_panel.h"
#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "common/gen_zemo_trap.h"
#include "file/zemof.h"

namespace zemo {

void ConvertTextFile(int, std::string&, int&, int&, int&, int&) {
  ShowMessage("ファイル形式が違います  .....", colourTable[4]);
  errorFlag = -1;
  errorCode = 0;
}

}  // namespace zemo
