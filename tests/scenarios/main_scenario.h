// The main program run headless, alone or as a copy in a scratch folder beside stand-in children
// (the interpreter finds children beside the running program), with what the run left behind:
// the state file it wrote, the children's log, the screens.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "common/gen_zemo_record.h"
#include "tests/harness/exchange.h"
#include "tests/harness/harness.h"

namespace zemo {

namespace main_scenario {

namespace fs = std::filesystem;

// Exit status of a run whose key script ran out while a program waited.
constexpr int kScriptEnded = 3;

// A screen text as the snapshots hold it: UTF-8, whatever the test's own execution charset.
inline std::string Utf8(std::u8string_view text) {
  return std::string(text.begin(), text.end());
}

inline std::string StateFile() {
  return harness::kStateFile;
}

// The record and colour table of the state file the run left.
struct State {
  ConditionRecord record;
  ColourTable colours{};
};

inline State ReadState(const harness::Run& run) {
  const std::string bytes = run.Read(StateFile());
  State s;
  if (bytes.size() < kConditionRecordSize + 2 * kColourTableSize) {
    ADD_FAILURE() << "no state file";
    return s;
  }
  const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
  s.record = DecodeRecord(std::string_view(bytes).substr(0, kConditionRecordSize));
  for (int i = 0; i < kColourTableSize; ++i) {
    const int at = kConditionRecordSize + 2 * i;
    s.colours[i] = static_cast<int16_t>(b[at] | b[at + 1] << 8);
  }
  return s;
}

// The numbers of the rows of the kept machine's text screen that hold more than blanks, as
// "3 24 "; "" when the whole text screen is clear.
inline std::string NonBlankRows(const harness::Run& run) {
  std::string rows;
  if (!run.machine()) return "no machine";
  for (int r = 0; r < pc98::kRows; ++r) {
    for (const pc98::Cell& cell : run.machine()->text[r]) {
      if (cell.byte != ' ' && cell.byte != 0) {
        rows += std::to_string(r + 1) + " ";
        break;
      }
    }
  }
  return rows;
}

// Title screen: new data; X 5 points and Y 4 points at 0, 10, 20, ... ; then the cells row by
// row, each ended by RETURN. The editor waits on the cell after the last one.
inline std::string NewFiveByFour() {
  std::string keys = "{RET}5{RET}{RET}{RET}{F1}4{F1}";
  const int values[] = {10, 20, 30, 20, 10, 20, 45, 60, 40, 20,
                        25, 50, 70, 45, 25, 10, 30, 40, 30, 15};
  for (int v : values) keys += std::to_string(v) + "{RET}";
  return keys;
}

// A run of a copy of zemo2 in <root>/bin, beside the stand-in children that a test adds.
class LoopRun {
 public:
  LoopRun() {
    fs::create_directories(Bin());
    Copy("zemo2", "zemo2");
    run.SetEnv("ZEMOM_CHILD_LOG", run.root() + "/children.log");
  }

  // A child under its program name ("zemof", ...); settings as the stand-in reads them, one
  // group per call separated by ";" (the last group serves every later call).
  void AddChild(const std::string& name, const std::string& settings = "") {
    Copy("zemomchild", name);
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!settings.empty()) run.SetEnv("ZEMOM_CHILD_" + upper, settings);
  }

  int Start(const std::string& script, const std::vector<std::string>& args = {"-"}) {
    const std::string relative =
        fs::relative(Bin() + "/zemo2", fs::canonical(harness::BinDir())).string();
    return run.Start(relative, script, args);
  }

  // The children's log, a line per call: name, command tail, then what the state file held.
  std::vector<std::string> Children() const {
    std::vector<std::string> lines;
    std::istringstream in(run.Read("children.log"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  harness::Run run;

 private:
  std::string Bin() const { return run.root() + "/bin"; }
  void Copy(const std::string& from, const std::string& to) {
    fs::copy_file(harness::BinDir() + "/" + from, Bin() + "/" + to,
                  fs::copy_options::overwrite_existing);
  }
};

}  // namespace main_scenario

}  // namespace zemo
