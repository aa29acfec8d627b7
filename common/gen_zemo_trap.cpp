// GEN_ZEMO: the error trap.
#include "common/gen_zemo_trap.h"

#include <string>

namespace zemo {

int16_t errorFlag = 0;
int16_t errorCode = 0;

void RaiseError(int code) {
  throw pc98::DosError(code, "error " + std::to_string(code));
}

}  // namespace zemo
