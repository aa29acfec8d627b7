// A stand-in for the main program's children in the request-loop scenarios. Copied beside a copy
// of zemo2 under a child's name (zemof, zemos, zemod, zemop), it reads the state file from the
// exchange directory of its command tail, logs what it got, changes the record as the variable
// ZEMOM_CHILD_<NAME> says ("rc=2,sc=6,us=0,xc=2,yc=2,ss=S,sl=7FE,sb=-,pf=12.5,dn=DEMO.ZE2";
// "draw=5" fills the screen in palette entry 5; one group per call separated by ";", the last group
// serving every later call) and writes the exchange files back as the real child would: the state
// file (all but the print program) and, for the drawing programs, the values file. "end=5" then
// ends it with status 5 and "kill=9" makes it die of signal 9 after its writes; "rows=TEXT" writes
// a rows file of that one line.
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "common/gen_zemo_exchange.h"
#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/program.h"

namespace zemo {
namespace {

std::string BaseName(const char* path) {
  std::string p = path;
  return p.substr(p.rfind('/') + 1);
}

std::string Upper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

// A text field never assigned holds zero bytes.
std::string Printable(std::string s) {
  for (char& c : s) {
    if (c == '\0') c = '.';
  }
  return s;
}

// How often this child ran before in the run, from the log.
int EarlierCalls(const char* log, const std::string& name) {
  std::ifstream in(log);
  int calls = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(name + " ", 0) == 0) ++calls;
  }
  return calls;
}

// Settings group k of "a;b;c", or the last one.
std::string Group(const std::string& settings, int k) {
  std::stringstream groups(settings);
  std::string group, last;
  for (int i = 0; std::getline(groups, group, ';'); ++i) {
    last = group;
    if (i == k) break;
  }
  return last;
}

// How the child ends, as its settings ask.
int endStatus = 0;
int killSignal = 0;

void Apply(const std::string& name, const std::string& value, ConditionRecord& r) {
  const int n = std::atoi(value.c_str());
  if (name == "end") endStatus = n;
  if (name == "rows") {
    // A load's first write: the cells of another file.
    const int file = pc98::OpenFile("B:\\~zemo_m.$$$", pc98::FileMode::kOutput);
    pc98::PrintText(file, "\"" + value + "\"\r\n");
    pc98::CloseFile(file);
  }
  if (name == "kill") killSignal = n;
  if (name == "rc") r.requestCode = static_cast<int16_t>(n);
  if (name == "sc") r.screenContent = static_cast<int16_t>(n);
  if (name == "us") r.unsavedChanges = static_cast<int16_t>(n);
  if (name == "ss") r.solidStyle = value;
  if (name == "sb") r.solidBoundaryColour = value;
  if (name == "sl") r.solidColours = value;
  if (name == "dn") r.dataName = value;
  if (name == "draw") pc98::BoxFill(0, 0, 639, 399, n);
  if (name == "pf") r.printFrameX = static_cast<float>(std::atof(value.c_str()));
  if (name == "xc" || name == "yc") {
    (name == "xc" ? r.xPointCount : r.yPointCount) = static_cast<int16_t>(n);
    xCoord.Resize(1, r.xPointCount);
    columnMean.Resize(1, r.xPointCount);
    yCoord.Resize(1, r.yPointCount);
    rowMean.Resize(1, r.yPointCount);
    for (int j = 0; j <= r.xPointCount; ++j) xCoord(0, j) = static_cast<float>(10 * j);
    for (int j = 0; j <= r.yPointCount; ++j) yCoord(0, j) = static_cast<float>(10 * j);
  }
}

}  // namespace

int RunChild(char** argv) {
  const std::string name = BaseName(argv[0]);
  const std::string tail = pc98::CommandTail();
  const std::string dir = name == "zemof" ? tail.substr(0, tail.find('/')) : tail;

  SaveLoadState(dir, "LOAD", colourTable, conditionRecord, xCoord, yCoord, columnMean, rowMean);
  ConditionRecord& r = conditionRecord;
  const char* log = std::getenv("ZEMOM_CHILD_LOG");
  const int call = log ? EarlierCalls(log, name) : 0;
  if (log) {
    std::ofstream out(log, std::ios::app);
    out << name << " " << tail << " rc=" << r.requestCode << " sc=" << r.screenContent
        << " us=" << r.unsavedChanges << " pf=" << r.printFrameX
        << " dn=" << Printable(r.dataName.Text()) << "\n";
  }
  if (const char* set = std::getenv(("ZEMOM_CHILD_" + Upper(name)).c_str())) {
    std::stringstream items(Group(set, call));
    std::string item;
    while (std::getline(items, item, ',')) {
      const size_t eq = item.find('=');
      Apply(item.substr(0, eq), item.substr(eq + 1), r);
    }
  }
  if (name == "zemos" || name == "zemod") {
    gridValue.Resize(r.xPointCount, r.yPointCount);
    SaveLoadGrid(dir, "SAVE", r.xPointCount, r.yPointCount, gridValue);
  }
  if (name != "zemop") {
    SaveLoadState(dir, "SAVE", colourTable, r, xCoord, yCoord, columnMean, rowMean);
  }
  if (killSignal != 0) {
    std::signal(killSignal, SIG_DFL);
    std::raise(killSignal);
  }
  return endStatus;
}

}  // namespace zemo

int main(int argc, char** argv) {
  pc98::StartProgram(argc, argv);
  return pc98::EndProgram(zemo::RunChild(argv));
}
