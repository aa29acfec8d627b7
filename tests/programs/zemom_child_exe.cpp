// A stand-in for the main program's children in the request-loop scenarios. Copied beside a copy
// of zemo2 under a child's name (zemof, zemos, zemod, zemop), it reads the state file from the
// exchange directory of its command tail, logs what it got, changes the record as the variable
// ZEMOM_CHILD_<NAME> says ("rc=2,sc=6,us=0,xc=2,yc=2,ss=S,sl=7FE,sb=-,pf=12.5,dn=DEMO.ZE2";
// "draw=5" fills the screen in palette entry 5; one group per call separated by ";", the last group
// serving every later call) and writes the exchange files back as the real child would: the state
// file (all but the print program) and, for the drawing programs, the values file. "end=5" then
// ends it with status 5 and "kill=9" makes it die of signal 9 after its writes; "rows=A|B" writes
// a rows file of those lines, as a load does. After its writes "spoil=c:gone" deletes the state
// file (c), the values file (v) or the rows file (m), "spoil=v:7" cuts one to its first 7 bytes
// and "spoil=c:x51" puts 51 in the state file's X count; "break=gone", "break=644" and
// "break=junk" leave this program's own file missing, not executable or no program at all, so
// that the next start of this child fails.
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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
std::vector<std::string> spoils;
std::string breakHow;

std::string HostExchangeFile(const std::string& dir, char which) {
  const char* name = which == 'c' ? "~zemo_c.$$$" : which == 'v' ? "~zemo_v.$$$" : "~zemo_m.$$$";
  return pc98::HostPath(dir + name);
}

// What a broken child leaves of an exchange file it wrote: "c:gone", "v:7", "c:x51".
void Spoil(const std::string& dir, const std::string& how) {
  namespace fs = std::filesystem;
  const std::string path = HostExchangeFile(dir, how[0]);
  const std::string what = how.substr(2);
  if (what == "gone") {
    fs::remove(path);
  } else if (what[0] == 'x') {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    const int count = std::atoi(what.c_str() + 1);
    f.seekp(8);
    f.put(static_cast<char>(count & 0xFF));
    f.put(static_cast<char>(count >> 8 & 0xFF));
  } else {
    fs::resize_file(path, static_cast<uintmax_t>(std::atoll(what.c_str())));
  }
}

// Leaves this program's own file so that it cannot be started again.
void BreakOwnFile(const std::string& how) {
  namespace fs = std::filesystem;
  const fs::path self = fs::read_symlink("/proc/self/exe");
  if (how == "gone") {
    fs::remove(self);
  } else if (how == "644") {
    fs::permissions(self, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
  } else {
    fs::remove(self);
    std::ofstream(self) << "not a program\n";
    fs::permissions(self, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
  }
}

void Apply(const std::string& name, const std::string& value, ConditionRecord& r) {
  const int n = std::atoi(value.c_str());
  if (name == "end") endStatus = n;
  if (name == "rows") {
    // A load's first write: the cells of another file.
    const int file = pc98::OpenFile("B:\\~zemo_m.$$$", pc98::FileMode::kOutput);
    std::stringstream lines(value);
    for (std::string line; std::getline(lines, line, '|');) {
      pc98::PrintText(file, "\"" + line + "\"\r\n");
    }
    pc98::CloseFile(file);
  }
  if (name == "kill") killSignal = n;
  if (name == "spoil") spoils.push_back(value);
  if (name == "break") breakHow = value;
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
  for (const std::string& how : spoils) Spoil(dir, how);
  if (!breakHow.empty()) BreakOwnFile(breakHow);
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
