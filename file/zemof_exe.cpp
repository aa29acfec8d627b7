// ZEMOF, the file program: a child of the main program that loads or saves one data file.
#include "file/zemof.h"
#include "platform/program.h"

int main(int argc, char** argv) {
  pc98::StartProgram(argc, argv);
  zemo::RunFileProgram();
  return pc98::EndProgram(0);
}
