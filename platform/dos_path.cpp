// DOS paths on the host: drive and directory resolution, DOS names and aliases of host names,
// and DOS wildcards.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <set>

#include "platform/host/dos_host.h"
#include "platform/machine.h"
#include "platform/sjis.h"
#include "platform/text.h"

namespace pc98::dos {
namespace {

// Characters DOS refuses in a name (besides control characters and the blank).
bool IsRefused(unsigned char c) {
  static constexpr std::string_view kRefused = "\"*+,/:;<=>?[\\]|";
  return c < 0x20 || c == 0x7F || kRefused.find(static_cast<char>(c)) != std::string_view::npos;
}

bool IsSeparator(unsigned char c) {
  return c == '\\' || c == '/';
}

// Splits at "\" and "/", never inside a double-byte character (whose second byte may be 5Ch).
std::vector<std::string> SplitPath(std::string_view s) {
  std::vector<std::string> parts;
  std::string part;
  for (size_t i = 0; i < s.size();) {
    size_t n = CheckedCharLength(s, i);
    if (n == 1 && IsSeparator(static_cast<unsigned char>(s[i]))) {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part.append(s.substr(i, n));
    }
    i += n;
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

// A padded 8.3 name ("ABC     .ZE2 ") stands for the name without the padding blanks, and a
// name ending in its only dot ("ABC.") for the name without an extension.
std::string Unpad(std::string name) {
  while (!name.empty() && name.back() == ' ') name.pop_back();
  size_t dot = name.find('.');
  if (dot != std::string::npos && dot > 0) {
    size_t end = dot;
    while (end > 0 && name[end - 1] == ' ') --end;
    name.erase(end, dot - end);
    dot = end;
  }
  if (dot != std::string::npos && dot > 0 && dot + 1 == name.size()) name.pop_back();
  return name;
}

// A name DOS refuses outright; wildcards only where a pattern is allowed.
bool HasRefusedChar(std::string_view name, bool wildcards) {
  for (size_t i = 0; i < name.size();) {
    size_t n = CheckedCharLength(name, i);
    unsigned char c = static_cast<unsigned char>(name[i]);
    if (n == 1 && IsRefused(c) && !(wildcards && (c == '*' || c == '?'))) return true;
    i += n;
  }
  return false;
}

// True when a Shift-JIS name fits 8.3 as it stands: one dot at most, base 1-8 bytes, extension
// 1-3 bytes after a dot, no blank and no character DOS refuses.
bool Fits83(std::string_view name) {
  if (name.empty() || name[0] == '.') return false;
  size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  if (base.size() > 8) return false;
  if (dot != std::string_view::npos) {
    std::string_view ext = name.substr(dot + 1);
    if (ext.empty() || ext.size() > 3 || ext.find('.') != std::string_view::npos) return false;
  }
  for (size_t i = 0; i < name.size();) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    size_t n = CheckedCharLength(name, i);
    if (n == 1 && IsLeadByte(c)) return false;  // a lead byte without its second byte
    if (n == 1 && c != '.' && (c == ' ' || IsRefused(c))) return false;
    i += n;
  }
  // A double-byte character must not straddle the dot or the 8-byte base.
  for (size_t i = 0; i < name.size();) {
    size_t n = CheckedCharLength(name, i);
    if (n == 2 && dot != std::string_view::npos && i < dot && i + 1 >= dot) return false;
    i += n;
  }
  return true;
}

// Up to maxBytes of a name part for an alias: blanks and dots left out, refused characters as
// "_", letters upper-cased, double-byte characters kept whole.
std::string AliasPart(std::string_view part, size_t maxBytes) {
  std::string out;
  for (size_t i = 0; i < part.size();) {
    size_t n = CheckedCharLength(part, i);
    unsigned char c = static_cast<unsigned char>(part[i]);
    i += n;
    if (n == 1 && (c == ' ' || c == '.')) continue;
    if (n == 1 && IsLeadByte(c)) continue;  // a lead byte without its second byte
    std::string ch = n == 2 ? std::string(part.substr(i - 2, 2)) : std::string(1, char(c));
    if (n == 1 && IsRefused(c)) ch = "_";
    if (out.size() + ch.size() > maxBytes) break;
    out += UpperSjis(ch);
  }
  return out;
}

// The alias of a host name: up to six characters of the base, "~", a number, up to three of the
// extension, the first that no other name of the directory holds. Names that share the alias's
// six-character base and extension try the same aliases in the same order, so the number each
// such stem tries first is remembered in nextNumber: a folder of many similar names is listed in
// time that grows with its size, not with its square.
std::string MakeAlias(const std::string& hostName, std::set<std::string>& taken,
                      std::map<std::string, int>& nextNumber) {
  std::string sjis;
  Utf8ToSjis(hostName, sjis);  // what has no Shift-JIS form is left out
  size_t start = sjis.find_first_not_of('.');
  if (start == std::string::npos) start = sjis.size();
  std::string_view name = std::string_view(sjis).substr(start);
  size_t dot = name.rfind('.');
  std::string_view baseSource = dot == std::string_view::npos ? name : name.substr(0, dot);
  std::string ext = dot == std::string_view::npos ? "" : AliasPart(name.substr(dot + 1), 3);
  // Every shorter base is a prefix of this one's characters, so the stem decides every alias.
  const std::string stem = AliasPart(baseSource, 6);
  int& n = nextNumber.try_emplace(stem + "." + ext, 1).first->second;
  for (;; ++n) {
    std::string number = "~" + std::to_string(n);
    std::string base = AliasPart(stem, std::min<size_t>(6, 8 - number.size()));
    if (base.empty()) base = "_";
    std::string alias = base + number + (ext.empty() ? "" : "." + ext);
    if (taken.insert(alias).second) return alias;
  }
}

std::vector<std::string> HostNames(const std::string& hostDir) {
  std::vector<std::string> names;
  DIR* d = opendir(hostDir.c_str());
  if (!d) return names;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

std::string FoldAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

bool IsDirectory(const std::string& host) {
  struct stat st {};
  return stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A name part of a wildcard match: width bytes, "*" filling the rest with "?", blank-padded.
std::string PatternField(std::string_view part, size_t width) {
  std::string out;
  for (char c : part) {
    if (out.size() >= width) break;
    if (c == '*') {
      out.append(width - out.size(), '?');
      break;
    }
    out += c;
  }
  out.append(width - out.size(), ' ');
  return out;
}

// The eleven bytes DOS matches: the base in 8, the extension in 3.
std::string MatchForm(std::string_view name) {
  size_t dot = name.find('.');
  if (name == "." || name == "..") dot = std::string_view::npos;
  std::string_view base = name.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? "" : name.substr(dot + 1);
  return PatternField(base, 8) + PatternField(ext, 3);
}

}  // namespace

std::string UpperSjis(std::string_view sjis) {
  std::string out(sjis);
  for (size_t i = 0; i < out.size();) {
    size_t n = CheckedCharLength(out, i);
    if (n == 1 && out[i] >= 'a' && out[i] <= 'z') out[i] = static_cast<char>(out[i] - 'a' + 'A');
    i += n;
  }
  return out;
}

std::string JoinHost(const std::string& dir, const std::string& name) {
  if (name.empty()) return dir;
  return dir == "/" ? "/" + name : dir + "/" + name;
}

DosPath ParsePath(std::string_view path) {
  std::string text(path);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  DosPath result;
  result.drive = CurrentDrive();
  std::string_view rest = text;
  if (rest.size() >= 2 && rest[1] == ':') {
    char letter = rest[0];
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'Z') throw DosError(kBadFileName, "bad drive in " + text);
    result.drive = letter - 'A';
    rest.remove_prefix(2);
  }
  std::string what = SjisToUtf8(text);
  std::string root = DriveHostDir(result.drive);
  if (root.empty()) throw DosError(kDeviceUnavailable, "no such drive: " + what);
  if (!IsDirectory(root)) throw DosError(kDiskNotReady, "drive folder missing: " + what);
  CheckDriveGone(result.drive, what);

  std::vector<std::string> components;
  if (rest.empty() || !IsSeparator(static_cast<unsigned char>(rest[0]))) {
    components = SplitPath(machine().currentDir[result.drive]);
  }
  bool endsInDirectory = rest.empty() || IsSeparator(static_cast<unsigned char>(rest.back()));
  // The padding goes first: ".. " is "..", taken here and never looked up on the host.
  for (const std::string& padded : SplitPath(rest)) {
    std::string part = Unpad(padded);
    endsInDirectory = part == "." || part == "..";
    if (part == ".") continue;
    if (part == "..") {
      if (!components.empty()) components.pop_back();
      continue;
    }
    components.push_back(part);
  }
  // A separator at the very end names the directory itself.
  if (!rest.empty() && IsSeparator(static_cast<unsigned char>(rest.back()))) endsInDirectory = true;
  if (!endsInDirectory && !components.empty()) {
    result.name = components.back();
    components.pop_back();
  }
  for (const std::string& dir : components) {
    if (dir.empty() || HasRefusedChar(dir, false)) {
      throw DosError(kBadFileName, "bad name in " + what);
    }
  }
  if (HasRefusedChar(result.name, true)) throw DosError(kBadFileName, "bad name in " + what);
  result.dirs = std::move(components);
  return result;
}

std::string ResolveDir(const DosPath& path) {
  std::string host = DriveHostDir(path.drive);
  for (const std::string& dir : path.dirs) {
    std::string name = FindHostName(host, dir);
    if (name.empty() || !IsDirectory(JoinHost(host, name))) {
      throw DosError(kPathNotFound, "path not found: " + SjisToUtf8(dir));
    }
    host = JoinHost(host, name);
  }
  return host;
}

std::vector<HostEntry> ListHostDir(const std::string& hostDir) {
  std::vector<HostEntry> entries;
  for (const std::string& name : HostNames(hostDir)) {
    HostEntry e{name, "", {}};
    std::string full = JoinHost(hostDir, name);
    if (stat(full.c_str(), &e.st) != 0 && lstat(full.c_str(), &e.st) != 0) continue;
    entries.push_back(std::move(e));
  }
  std::set<std::string> taken;
  for (HostEntry& e : entries) {
    std::string sjis;
    if (Utf8ToSjis(e.host, sjis) && Fits83(sjis) && taken.insert(UpperSjis(sjis)).second) {
      e.dos = UpperSjis(sjis);
    }
  }
  std::map<std::string, int> nextNumber;
  for (HostEntry& e : entries) {
    if (e.dos.empty()) e.dos = MakeAlias(e.host, taken, nextNumber);
  }
  return entries;
}

std::string FindHostName(const std::string& hostDir, std::string_view dosName) {
  if (dosName.empty() || dosName == "." || dosName == "..") return "";
  std::string utf8 = SjisToUtf8(dosName);
  struct stat st {};
  if (lstat(JoinHost(hostDir, utf8).c_str(), &st) == 0) return utf8;
  std::string folded = FoldAscii(utf8);
  for (const std::string& name : HostNames(hostDir)) {
    if (FoldAscii(name) == folded) return name;
  }
  if (dosName.find('~') == std::string_view::npos) return "";
  std::string upper = UpperSjis(dosName);
  for (const HostEntry& e : ListHostDir(hostDir)) {
    if (e.dos == upper) return e.host;
  }
  return "";
}

std::string NewHostName(std::string_view dosName) {
  if (!Fits83(dosName)) {
    throw DosError(kBadFileName, "not an 8.3 name: " + SjisToUtf8(dosName));
  }
  return SjisToUtf8(dosName);
}

bool HasWildcard(std::string_view pattern) {
  return pattern.find_first_of("*?") != std::string_view::npos;
}

bool MatchesPattern(std::string_view name, std::string_view pattern) {
  std::string n = MatchForm(UpperSjis(name));
  std::string p = MatchForm(UpperSjis(pattern));
  for (size_t i = 0; i < p.size(); ++i) {
    if (p[i] != '?' && p[i] != n[i]) return false;
  }
  return true;
}

}  // namespace pc98::dos

namespace pc98 {

std::string HostPath(std::string_view path) {
  dos::DosPath p = dos::ParsePath(path);
  std::string dir = dos::ResolveDir(p);
  if (p.name.empty()) return dir;
  std::string name = dos::FindHostName(dir, p.name);
  if (name.empty()) throw DosError(kFileNotFound, "file not found: " + SjisToUtf8(path));
  return dos::JoinHost(dir, name);
}

}  // namespace pc98
