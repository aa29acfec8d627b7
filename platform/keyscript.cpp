#include "platform/keyscript.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <utility>

#include "platform/keyboard.h"
#include "platform/sjis.h"

namespace pc98 {
namespace {

struct NamedKey {
  std::string_view name;
  std::string_view bytes;
};

// Key names as the script spells them, and the bytes each key sends.
const NamedKey kNamedKeys[] = {
    {"HOME", {"\0\x47", 2}},
    {"HELP", {"\0\x4F", 2}},
    {"UP", {"\0\x48", 2}},
    {"DOWN", {"\0\x50", 2}},
    {"LEFT", {"\0\x4B", 2}},
    {"RIGHT", {"\0\x4D", 2}},
    {"ROLLUP", {"\0\x51", 2}},
    {"ROLLDOWN", {"\0\x49", 2}},
    {"INS", {"\0\x52", 2}},
    {"DEL", {"\0\x53", 2}},
    {"ESC", "\x1B"},
    {"RET", "\r"},
    {"TAB", "\t"},
    {"BS", "\b"},
};

bool FunctionKey(std::string_view name, std::string& key) {
  bool shift = name.starts_with("S-");
  if (shift) name.remove_prefix(2);
  if (name.size() < 2 || name[0] != 'F') return false;
  int n = std::atoi(std::string(name.substr(1)).c_str());
  if (n < 1 || n > 10 || std::to_string(n) != name.substr(1)) return false;
  key = SpecialKey(static_cast<unsigned char>((shift ? kShiftF1 : kF1) + n - 1));
  return true;
}

// The key a brace name stands for: a named key, a function key or {xHH}.
bool KeyByName(std::string_view name, std::string& key) {
  for (const NamedKey& k : kNamedKeys) {
    if (k.name == name) {
      key = std::string(k.bytes);
      return true;
    }
  }
  if (FunctionKey(name, key)) return true;
  if (name.size() == 3 && name[0] == 'x' && std::isxdigit(static_cast<unsigned char>(name[1])) &&
      std::isxdigit(static_cast<unsigned char>(name[2]))) {
    key = std::string(1, static_cast<char>(std::stoi(std::string(name.substr(1)), nullptr, 16)));
    return true;
  }
  return false;
}

// One UTF-8 character of the script as the key it types.
bool CharacterKey(std::string_view text, size_t& i, std::string& key) {
  auto lead = static_cast<unsigned char>(text[i]);
  size_t len = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  if (i + len > text.size()) len = text.size() - i;
  bool ok = Utf8ToSjis(text.substr(i, len), key);
  i += len;
  return ok && !key.empty();
}

// The key of a {CHECK ...}: a key name, a braced key name, or one character.
bool CheckedKey(std::string_view arg, std::string& key) {
  if (arg.empty()) return false;
  if (arg.size() > 2 && arg.front() == '{' && arg.back() == '}')
    arg = arg.substr(1, arg.size() - 2);
  if (KeyByName(arg, key)) return true;
  size_t i = 0;
  return CharacterKey(arg, i, key) && i == arg.size();
}

bool Command(std::string_view body, ScriptEvent& ev) {
  auto space = body.find(' ');
  std::string_view verb = body.substr(0, space);
  std::string_view arg = space == std::string_view::npos ? "" : body.substr(space + 1);
  if (verb == "WAIT") {
    // Digits only, and no more milliseconds than the machine's wait counter holds.
    if (arg.empty() || arg.size() > 10 ||
        arg.find_first_not_of("0123456789") != std::string_view::npos)
      return false;
    long long v = std::stoll(std::string(arg));
    if (v > std::numeric_limits<int32_t>::max()) return false;
    ev = {ScriptEvent::kWait, "", "", static_cast<int>(v)};
    return true;
  }
  if (verb == "SNAP") {
    if (arg.empty() || arg.find('/') != std::string_view::npos) return false;
    ev = {ScriptEvent::kSnap, "", std::string(arg), 0};
    return true;
  }
  if (verb == "CHECK") {
    ev = {ScriptEvent::kCheck, "", "", 0};
    return CheckedKey(arg, ev.key);
  }
  ev = {ScriptEvent::kKey, "", "", 0};
  return space == std::string_view::npos && KeyByName(body, ev.key);
}

// The end of the brace that opens at i: a {CHECK {ESC}} holds one nested pair.
size_t BraceEnd(std::string_view line, size_t i) {
  size_t close = line.find('}', i);
  size_t nested = line.find('{', i + 1);
  if (close != std::string_view::npos && nested != std::string_view::npos && nested < close) {
    close = line.find('}', line.find('}', nested) + 1);
  }
  return close;
}

// On failure `bad` is the piece of the line that could not be read.
bool ParseLine(std::string_view line, std::vector<ScriptEvent>& events, std::string_view& bad) {
  for (size_t i = 0; i < line.size();) {
    ScriptEvent ev{ScriptEvent::kKey, "", "", 0};
    size_t next = i;
    bool read = true;
    if (line[i] == '{') {
      if (i + 1 < line.size() && line[i + 1] == '{') {
        ev.key = "{";
        next = i + 2;
      } else {
        size_t close = BraceEnd(line, i);
        next = close == std::string_view::npos ? line.size() : close + 1;
        read = close != std::string_view::npos && Command(line.substr(i + 1, close - i - 1), ev);
      }
    } else {
      read = CharacterKey(line, next, ev.key);
    }
    if (!read) {
      bad = line.substr(i, next - i);
      return false;
    }
    events.push_back(std::move(ev));
    i = next;
  }
  return true;
}

}  // namespace

bool ParseKeyScript(std::string_view text, std::vector<ScriptEvent>& events, std::string& error) {
  events.clear();
  // Editors on some hosts begin a UTF-8 file with a byte order mark; it is no key.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  int number = 0;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? "" : text.substr(end + 1);
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.starts_with("#")) continue;
    std::string_view bad;
    if (!ParseLine(line, events, bad)) {
      error = "key script line " + std::to_string(number) + ": cannot read \"" + std::string(bad) +
              "\"";
      return false;
    }
  }
  return true;
}

}  // namespace pc98
