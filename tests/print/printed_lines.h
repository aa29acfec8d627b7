// The printer stream as the table prints' tests read it: the stream of a printer file, and the
// lines they expect, built from the columns their texts start in.
#pragma once

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>

#include "platform/printer.h"

namespace printed_lines {

// A printed line: each text from its column (1-based) on, blanks between, then CR LF.
inline std::string Line(std::initializer_list<std::pair<int, std::string>> items) {
  std::string line;
  for (const auto& [column, text] : items) {
    if (static_cast<int>(line.size()) < column - 1) line.append(column - 1 - line.size(), ' ');
    line += text;
  }
  return line + "\r\n";
}

// What reached the printer file so far (the stream is closed first, so that all of it is there).
inline std::string PrinterStream(const std::string& file) {
  pc98::ClosePrinter();
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace printed_lines
