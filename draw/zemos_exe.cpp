// ZEMOS, the map program: a child of the main program that draws one map and ends.
#include "draw/zemos.h"
#include "platform/program.h"

int main(int argc, char** argv) {
  pc98::StartProgram(argc, argv);
  zemo::RunMapProgram();
  return pc98::EndProgram(0);
}
