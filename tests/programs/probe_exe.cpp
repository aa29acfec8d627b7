// A small program of the run for the platform's tests. Its command tail is a list of steps
// separated by ";": "key" waits for a key, "event" waits for a key or the minute event, "timed N"
// waits N ms for a key, "check" checks for a key, "minute" switches the minute event on,
// "print TEXT" prints at the cursor, "sleep N" lets N ms pass, "exit N" ends with status N,
// "run COMMAND" runs a command line through the interpreter (its "|" become ";"), "claim" claims
// the machine's main program, "lost" tells whether the tail and ZEMO lost characters, "pid"
// writes the program's process id, "hang" works for up to 30 real seconds as a long drawing does,
// looking only at whether the machine was switched off, "stall" works for up to 30 real seconds
// without ever looking, "shell" runs the interactive shell.
// Each step that reads writes what it got to standard output, a line each.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/gen_zemo_trap.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/interpreter.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/minute_event.h"
#include "platform/program.h"
#include "platform/text.h"

namespace {

std::string Hex(const std::string& key) {
  std::string out;
  char buf[4];
  for (unsigned char c : key) {
    std::snprintf(buf, sizeof buf, "%02X", c);
    out += buf;
  }
  return out.empty() ? "-" : out;
}

void Step(const std::string& step) {
  std::string verb = step.substr(0, step.find(' '));
  std::string arg = step.size() > verb.size() ? step.substr(verb.size() + 1) : "";
  if (verb == "key") {
    std::printf("key %s\n", Hex(pc98::WaitKey()).c_str());
  } else if (verb == "event") {
    std::string k = pc98::WaitKeyOrEvent();
    std::printf("event %s at %.0f\n", Hex(k).c_str(), pc98::SecondsSinceMidnight());
  } else if (verb == "timed") {
    bool got = pc98::WaitKeyFor(std::atoi(arg.c_str()));
    std::printf("timed %d at %.0f\n", got ? 1 : 0, pc98::SecondsSinceMidnight());
  } else if (verb == "check") {
    std::printf("check %s\n", Hex(pc98::CheckKey()).c_str());
  } else if (verb == "minute") {
    pc98::SetMinuteEvent(true);
  } else if (verb == "print") {
    pc98::Print(arg);
  } else if (verb == "sleep") {
    pc98::Sleep(std::atoi(arg.c_str()));
  } else if (verb == "run") {
    for (char& c : arg) c = c == '|' ? ';' : c;
    bool started = pc98::RunCommand(arg);
    std::printf("run %d\n", started ? 1 : 0);
  } else if (verb == "claim") {
    std::printf("claim %d\n", pc98::ClaimMainProgram() ? 1 : 0);
  } else if (verb == "lost") {
    // The offsets where the tail and ZEMO lost characters.
    const auto offsets = [](const std::vector<size_t>& at) {
      std::string text;
      for (size_t o : at) text += (text.empty() ? "" : ",") + std::to_string(o);
      return text.empty() ? std::string("-") : text;
    };
    std::printf("lost %s %s\n", offsets(pc98::CommandTailLostAt()).c_str(),
                offsets(pc98::EnvironLostAt("zemo")).c_str());
  } else if (verb == "pid") {
    std::printf("pid %d\n", static_cast<int>(getpid()));
  } else if (verb == "hang") {
    for (int ms = 0; ms < 30000; ms += 5) {
      if (pc98::machine().poweredOff) pc98::PowerOffExit();
      usleep(5000);
    }
  } else if (verb == "shell") {
    pc98::RunShell();
  } else if (verb == "stall") {
    for (int ms = 0; ms < 30000; ms += 5) usleep(5000);
  } else if (verb == "exit") {
    std::fflush(stdout);
    std::exit(pc98::EndProgram(std::atoi(arg.c_str())));
  }
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  pc98::StartProgram(argc, argv);
  std::string tail = pc98::CommandTail();
  size_t start = 0;
  while (start <= tail.size()) {
    size_t end = tail.find(';', start);
    if (end == std::string::npos) end = tail.size();
    Step(tail.substr(start, end - start));
    start = end + 1;
  }
  return pc98::EndProgram(0);
}
