#include "platform/program.h"

#include <cstdio>
#include <cstdlib>

#include "platform/dos.h"
#include "platform/host/window.h"
#include "platform/machine.h"
#include "platform/sjis.h"

namespace pc98 {
namespace {

std::string tail;
bool tailLost = false;

}  // namespace

void StartProgram(int argc, char** argv) {
  bool first = AttachMachine();
  if (machine().poweredOff) PowerOffExit();
  std::string host;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) host += ' ';
    host += argv[i];
  }
  // Arguments arrive in the host's UTF-8; the programs read their tail as Shift-JIS.
  tailLost = !Utf8ToSjis(host, tail);
  InitDos(argc > 0 ? argv[0] : "");
  if (first && machine().display == Display::kWindow && !StartWindow()) {
    std::fprintf(stderr,
                 "%s: no window can be opened (no display); run headless with "
                 "PC98_DISPLAY=headless PC98_KEYS=script\n",
                 argc > 0 ? argv[0] : "zemo2");
    std::exit(1);
  }
}

int EndProgram(int status) {
  if (OwnsMachine()) {
    StopWindow();
    EndDos();
  }
  return status;
}

const std::string& CommandTail() {
  return tail;
}

bool CommandTailLostCharacters() {
  return tailLost;
}

}  // namespace pc98
