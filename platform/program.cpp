#include "platform/program.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "platform/dos.h"
#include "platform/host/window.h"
#include "platform/machine.h"
#include "platform/sjis.h"

namespace pc98 {
namespace {

std::string tail;
std::vector<size_t> tailLostAt;

const char* ProgramName(int argc, char** argv) {
  return argc > 0 ? argv[0] : "zemo2";
}

// A headless run takes its keys and its clock from the environment; without them it cannot run
// as asked, and says so before anything starts.
void CheckHeadlessSettings(int argc, char** argv) {
  const char* keys = std::getenv("PC98_KEYS");
  const char* problem = nullptr;
  if (!keys || !*keys) {
    problem = "a headless run needs its key script: set PC98_KEYS to the script's file";
  } else if (!ClockSettingValid()) {
    problem = "PC98_CLOCK must be a time as YYYY-MM-DDTHH:MM:SS";
  }
  if (!problem) return;
  std::fprintf(stderr, "%s: %s\n", ProgramName(argc, argv), problem);
  std::exit(2);
}

}  // namespace

void StartProgram(int argc, char** argv) {
  bool first = AttachMachine();
  if (first && machine().display == Display::kHeadless) CheckHeadlessSettings(argc, argv);
  SwitchOffOnSignals();
  if (machine().poweredOff) PowerOffExit();
  std::string host;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) host += ' ';
    host += argv[i];
  }
  // Arguments arrive in the host's UTF-8; the programs read their tail as Shift-JIS.
  Utf8ToSjis(host, tail, &tailLostAt);
  InitDos(argc > 0 ? argv[0] : "");
  if (first && machine().display == Display::kWindow && !StartWindow()) {
    std::fprintf(stderr,
                 "%s: no window can be opened (no display); run headless with "
                 "PC98_DISPLAY=headless PC98_KEYS=script\n",
                 ProgramName(argc, argv));
    std::exit(1);
  }
}

void ExitIfPoweredOff() {
  if (machine().poweredOff.load(std::memory_order_relaxed) != 0) PowerOffExit();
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

const std::vector<size_t>& CommandTailLostAt() {
  return tailLostAt;
}

}  // namespace pc98
