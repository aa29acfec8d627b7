// ZEMOP, the print program: a child of the main program that prints one run and ends.
#include "platform/program.h"
#include "print/zemop.h"

int main(int argc, char** argv) {
  pc98::StartProgram(argc, argv);
  zemo::RunPrintProgram();
  return pc98::EndProgram(0);
}
