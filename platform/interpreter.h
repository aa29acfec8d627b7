// The command interpreter: runs the system's programs and the user's interactive shell.
//
// It never hands a command line to a host shell: a command line names one program and its tail.
#pragma once

#include <string_view>

namespace pc98 {

// Runs a command line such as "ZEMOS.EXE B:\": the program named by its first word (lower-case,
// without ".EXE") is looked for beside the running executable (never along PATH), started with the
// rest of the line (leading blanks skipped) as its one argument, and waited for. Returns false
// when no such program could be started; the interpreter then says so on the host's standard
// error only, so that the text screen shows the caller's own message.
bool RunCommand(std::string_view commandLine);
// The same, with how the program ended in endStatus: its exit status, or 128 + n when signal n
// ended it (left unchanged when the program could not be started).
bool RunCommand(std::string_view commandLine, int& endStatus);

// The interactive shell: the user's shell ($SHELL, else /bin/sh) on a pseudo-terminal, its output
// shown on the text screen, keys typed into it, until the user types EXIT or the shell ends.
void RunShell();

}  // namespace pc98
