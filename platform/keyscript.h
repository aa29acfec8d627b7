// Key scripts: the keys, waits, snapshots and checked keys a headless run is given.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pc98 {

struct ScriptEvent {
  enum Kind { kKey, kWait, kSnap, kCheck } kind;
  std::string key;   // kKey, kCheck: the key's bytes
  std::string name;  // kSnap
  int ms = 0;        // kWait
};

// Parses a script (UTF-8). Returns false with a message naming the line on a malformed script.
bool ParseKeyScript(std::string_view text, std::vector<ScriptEvent>& events, std::string& error);

}  // namespace pc98
