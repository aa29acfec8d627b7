// ZEMO2, the main program: the only program the user starts.
#include "main/zemom.h"
#include "platform/machine.h"
#include "platform/program.h"

int main(int argc, char** argv) {
  pc98::StartProgram(argc, argv);
  if (!pc98::ClaimMainProgram()) return pc98::EndProgram(zemo::RefuseSecondMainProgram());
  zemo::RunMainProgram();
  return pc98::EndProgram(0);
}
