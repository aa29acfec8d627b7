// ZEMOD, the solid program: a child of the main program that draws one solid view and ends.
#include "draw/zemod.h"
#include "platform/program.h"

int main(int argc, char** argv) {
  pc98::StartProgram(argc, argv);
  zemo::RunSolidProgram();
  return pc98::EndProgram(0);
}
