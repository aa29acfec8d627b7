// Start and end of a program of the system.
#pragma once

#include <string>
#include <vector>

namespace pc98 {

// Attaches the machine (creating it for the first program of a run), starts the backend chosen
// by PC98_DISPLAY and sets up the drives and the command tail. Call first in main.
void StartProgram(int argc, char** argv);

// Ends the program: the first program of the run also stops the backend and removes what the
// run made. Returns status for main to return.
int EndProgram(int status);

// Ends the program with the switched-off machine's status at once when the machine has been
// switched off; otherwise returns. Cheap enough for every step of a long drawing loop.
void ExitIfPoweredOff();

// The program's command tail: its arguments joined by single blanks.
const std::string& CommandTail();

// Where the tail lost characters: for each character of an argument with no Shift-JIS form (or
// bytes that are no UTF-8), the offset in the tail where it would have stood. A name the tail
// holds without them names some other file and must not be used. Empty when nothing was lost.
const std::vector<size_t>& CommandTailLostAt();

}  // namespace pc98
