// A scratch drive for the fuzz targets that read through the DOS layer: B: is a private folder,
// and a target's input is put there as the file it reads.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/dos.h"

namespace zemo::fuzz {

// Maps B: once per process; the folder goes when the process ends.
inline const std::string& ScratchDrive() {
  static const std::string root = [] {
    // Memory-backed when the host has it: every run writes its file.
    char name[] = "/dev/shm/zemo-fuzz-XXXXXX";
    if (access("/dev/shm", W_OK) != 0) std::memcpy(name, "/tmp/zemo-fuzz-XXXXXX", 22);
    if (mkdtemp(name) == nullptr) abort();
    setenv("PC98_DRIVE_B", name, 1);
    // A: would be the working directory and C: the host's root: paths stay inside the scratch
    // folder, whose listing is small.
    setenv("PC98_DRIVE_A", name, 1);
    setenv("PC98_DRIVE_C", name, 1);
    // Messages wait in virtual time.
    setenv("PC98_DISPLAY", "headless", 1);
    pc98::InitDos("");
    std::string dir = name;
    std::atexit([] {
      const char* d = getenv("PC98_DRIVE_B");
      if (d != nullptr) std::system((std::string("rm -rf '") + d + "'").c_str());
    });
    return dir;
  }();
  return root;
}

// Writes the bytes as the host file behind "B:\<name>".
inline void PutScratchFile(const std::string& name, std::string_view bytes) {
  const std::string path = ScratchDrive() + "/" + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) abort();
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) abort();
  std::fclose(f);
}

}  // namespace zemo::fuzz
