// Runs the system's programs headless from a key script and reads back what they left: the
// snapshots, the exchange files, the data drive and the printer stream; and reads the screen of a
// machine, a kept one or the test's own, dot by dot and row by row. The exchange files and the
// grids are in exchange.h, the golden pictures in golden.h.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine.h"

namespace harness {

// A decoded picture: palette indexes (or RGB for a composed picture) and the palette.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> dots;     // index (indexed picture) or 0xRRGGBB (composed picture)
  std::vector<uint32_t> palette;  // 0xRRGGBB of each index, for an indexed picture
  uint32_t At(int x, int y) const { return dots[static_cast<size_t>(y) * width + x]; }
};

// 0xRRGGBB of a 12-bit palette value (green, red, blue, 4 bits each; n shows as 17 n), as the
// pictures' palettes hold it.
uint32_t Rgb(int grb);

// A graphics page (0 or 1) of a machine as palette indexes, with the machine's palette.
Picture PagePicture(const pc98::Machine& machine, int page);

// The palette index of dot (x, y) of a graphics page, window and viewport aside.
inline int Dot(const pc98::Machine& machine, int x, int y, int page = 0) {
  return machine.pages[page & 1][y][x];
}

// A graphics page (0 or 1) of a machine: its palette indexes row by row, and the same put back.
std::vector<uint8_t> PageDots(const pc98::Machine& machine, int page = 0);
void SetPageDots(pc98::Machine& machine, const std::vector<uint8_t>& dots, int page = 0);

// Where two screens of dots (row by row, 640 a row) differ: "" when they do not, else the count
// and the first differing dot in reading order, as "3 dots differ, the first at (x, y): a, b".
template <class Dots>
std::string DotDifferences(const Dots& a, const Dots& b, int width = pc98::kScreenWidth) {
  if (a.size() != b.size()) {
    return std::to_string(a.size()) + " dots against " + std::to_string(b.size());
  }
  size_t count = 0;
  size_t first = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i] && count++ == 0) first = i;
  }
  if (count == 0) return "";
  return std::to_string(count) + " dots differ, the first at (" + std::to_string(first % width) +
         ", " + std::to_string(first / width) + "): " + std::to_string(a[first]) + ", " +
         std::to_string(b[first]);
}

// How many dots of the rectangle (x1, y1)-(x2, y2) of a page, both corners included, hold the
// palette index.
int CountDots(const pc98::Machine& machine, int x1, int y1, int x2, int y2, int index,
              int page = 0);

// Text row (1-based) of a machine's text plane: the bytes of its cells.
std::string TextRow(const pc98::Machine& machine, int row);

class Run {
 public:
  // A scratch run: folders for drive A: (the start directory), B: (the exchange directory), the
  // snapshots and the printer file, under a new temporary folder removed at the end.
  Run();
  ~Run();
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  // Host folders of the run.
  const std::string& root() const { return root_; }
  std::string DriveA() const { return root_ + "/a"; }
  std::string Exchange() const { return root_ + "/b"; }
  std::string Snapshots() const { return root_ + "/snap"; }
  std::string PrinterFile() const { return root_ + "/printer.out"; }

  // Sets a variable of the programs' environment ("" value still sets it; Unset removes it).
  void SetEnv(const std::string& name, const std::string& value) { env_[name] = value; }
  void UnsetEnv(const std::string& name) {
    env_.erase(name);
    unset_.push_back(name);
  }

  // Runs a program of the build's bin folder with the key script (UTF-8, as the platform reads
  // it) and the arguments; returns its exit status (128 + n for a signal).
  int Start(const std::string& program, std::string_view script,
            const std::vector<std::string>& args = {});

  // Keeps one machine for every later Start of this Run, as one run of the system keeps its
  // screen from program to program: the machine file is made in root() and named in PC98_MACHINE
  // for each Start, which still reads its own key script from the beginning. A program that reads
  // no keys (a drawing child) can so be looked at after it ended. Aborts when the file cannot be
  // made.
  void KeepMachine();
  // The kept machine, mapped into the test (nullptr without KeepMachine): what the programs left,
  // and what a test sets up before a Start.
  pc98::Machine* machine() const { return machine_; }
  // A graphics page of the kept machine (-1: the displayed page) as palette indexes, with the
  // palette as 0xRRGGBB, like SnapGraphics.
  Picture MachineGraphics(int page = -1) const;

  // Files of the run, by host path relative to root(), as bytes.
  std::string Read(const std::string& relative) const;
  bool Exists(const std::string& relative) const;
  void Write(const std::string& relative, std::string_view bytes) const;

  // A snapshot's text plane (UTF-8 lines joined by "\n"), one row of it (1-based), its
  // attributes, and its pictures.
  std::string SnapText(const std::string& name) const;
  std::string SnapRow(const std::string& name, int row) const;
  std::string SnapAttr(const std::string& name) const;
  Picture SnapGraphics(const std::string& name) const;
  Picture SnapComposed(const std::string& name) const;

  // What the programs wrote to their standard output, all runs of this Run together.
  std::string Stdout() const { return Read("stdout.txt"); }
  // From now on the programs' standard error goes to a file instead of the test's own (where
  // the sanitizers' reports are otherwise seen), and Stderr() reads it.
  void CaptureStderr() { captureStderr_ = true; }
  std::string Stderr() const { return Read("stderr.txt"); }

  // The printer stream as bytes.
  std::string Printer() const;

 private:
  std::string root_;
  std::map<std::string, std::string> env_;
  std::vector<std::string> unset_;
  pc98::Machine* machine_ = nullptr;
  bool captureStderr_ = false;
};

// Gives a host file the local modification time, as a listing's date word shows it.
void SetModifiedTime(const std::string& host, int year, int month, int day, int hour = 12,
                     int minute = 0);

// The build's folder of programs.
std::string BinDir();

// Reads a PNG into a picture (palette indexes for an indexed PNG, else RGB). Empty on failure.
Picture ReadPng(const std::string& path);

}  // namespace harness
