// GEN_ZEMO: the program's own copy of the state.
#include "common/gen_zemo_state.h"
#include "common/gen_zemo_array.h"
#include "common/gen_zemo_record.h"

namespace zemo {

ConditionRecord conditionRecord;
ColourTable colourTable{};
std::string tempDir;
RealArray gridValue;
RealArray xCoord;
RealArray yCoord;
RealArray columnMean;
RealArray rowMean;

}  // namespace zemo
