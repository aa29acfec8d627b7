// GEN_ZEMO: the program's own copy of the record, the colours and the arrays, and the exchange
// directory.
#pragma once

#include <string>
#include "common/gen_zemo_array.h"
#include "common/gen_zemo_record.h"

namespace zemo {

// The program's own copy of the state; the main program's copy is the master.
extern ConditionRecord conditionRecord;
extern ColourTable colourTable;
extern RealArray gridValue;   // (0 to xPointCount, 0 to yPointCount)
extern RealArray xCoord;      // (0 to 1, 0 to xPointCount)
extern RealArray yCoord;      // (0 to 1, 0 to yPointCount)
extern RealArray columnMean;  // (0 to 1, 0 to xPointCount)
extern RealArray rowMean;     // (0 to 1, 0 to yPointCount)

// The exchange directory, ending in "\": the main program derives it, a child takes its command
// tail. The routines that several programs link name it here.
extern std::string tempDir;

}  // namespace zemo
