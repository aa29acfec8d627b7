// The machine: the screen, keyboard and clock state that every program of a run shares.
//
// It lives in one memory-mapped file named by PC98_MACHINE. The first program of a run creates it
// and every child attaches to the same file, so a child's picture stays on the screen after the
// child ends and all programs read one keyboard. Besides the programs, only the display backend
// touches it: it reads the planes and writes the key queue.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "platform/graphics.h"

namespace pc98 {

constexpr int kColumns = 80;
constexpr int kRows = 25;
constexpr int kDrives = 26;
constexpr int kDirLength = 68;  // a DOS current directory, "\" and up to 64 bytes, zero-ended
constexpr int kKeyQueueSize = 256;

// What a text cell holds of a character.
enum class Half : uint8_t { kSingle = 0, kLeft = 1, kRight = 2 };

struct Cell {
  uint8_t byte;  // the character's byte (lead byte in a left half, trail byte in a right half)
  Half half;
  uint8_t attr;  // colour 0-7, + 8 reverse, + 16 blink
  uint8_t unused;
};

enum class Display : uint32_t { kWindow = 0, kHeadless = 1 };

struct Machine {
  uint32_t magic;
  uint32_t version;
  Display display;
  std::atomic<uint32_t> poweredOff;  // 1 once the machine is switched off: programs end with 3

  // Text screen.
  Cell text[kRows][kColumns];
  int32_t cursorRow;  // 1-based
  int32_t cursorCol;  // 1-based; 81 never happens: a print that ends in 80 leaves wrapPending
  uint8_t wrapPending;
  uint8_t cursorVisible;
  uint8_t cursorFrom;  // cell lines of the cursor block, 0-15
  uint8_t cursorTo;
  int32_t scrollTop;  // the scroll window, rows scrollTop..scrollBottom
  int32_t scrollBottom;
  int32_t rowCount;  // 25, or 20 with 20-dot rows
  uint8_t textAttr;  // the colour new text is printed in
  uint8_t functionKeyLine;
  uint8_t reserved0[2];

  // Graphics: two pages of palette indexes and the palette of 12-bit GRB values.
  uint8_t activePage;
  uint8_t displayedPage;
  uint8_t reserved1[2];
  uint16_t palette[16];
  uint8_t pages[2][kScreenHeight][kScreenWidth];

  // DOS: the current directory of each drive, lasting across the programs of one run.
  char currentDir[kDrives][kDirLength];
  uint8_t currentDrive;  // 0 = A:
  uint8_t reserved2[3];

  // Key queue: the backend produces, the running program consumes.
  std::atomic<uint32_t> keyHead;  // next byte to read
  std::atomic<uint32_t> keyTail;  // next byte to write
  uint8_t keys[kKeyQueueSize];

  // Time: headless runs keep a virtual clock here, in milliseconds since the run's start.
  int64_t clockBase;  // seconds since the epoch, local time, at the run's start
  std::atomic<int64_t> virtualMs;

  // Headless key script: the next event to run, and the time still to wait before it.
  int32_t scriptPos;
  int32_t scriptWaitLeft;

  // Counters and flags tests read back.
  std::atomic<uint32_t> beeps;
  uint8_t frontEndOn;  // the input front end's state (host input method on)
  uint8_t reserved3[3];
  std::atomic<uint32_t> frontEndCalls;
  uint32_t runOwnerPid;   // the process that created the machine
  char exchangeDir[512];  // host folder made for the run's B: drive, removed at its end ("" none)
  std::atomic<uint32_t> mainProgramPid;  // the main program running on this machine, 0 none

  // A program asleep in a wait for a key (odd while one is), and when that wait ends by itself
  // (host steady clock in ms, -1 never): till then the window has nothing new to show.
  std::atomic<uint32_t> keyWaits;
  std::atomic<int64_t> keyWaitUntil;
};

// The machine of this process (attached by StartProgram, created when there is none).
Machine& machine();

// Attaches to the machine named in PC98_MACHINE, or creates one and names it there. Returns true
// when this process created it (the first program of the run).
bool AttachMachine();

// True when this process created the machine.
bool OwnsMachine();

// True when the program that created this machine died without ending the run (it was killed):
// the programs left then remove what the run made as they end, as it would have.
bool RunOwnerGone();

// Makes a machine file at path, set up as the first program of a run sets up its machine, for
// programs started later with PC98_MACHINE naming it (a test that keeps one screen across several
// programs). This process does not attach to it, and the file stays until the caller removes it.
// False when it cannot be made.
bool CreateMachineFile(const std::string& path);

// Makes this process the machine's main program. False when another main program of this
// machine is still running (a second one started from the first one's command shell would share
// its exchange files and delete them when it quits); the caller then refuses to start. The claim
// ends with the process. A claim left by a main program that died no longer counts.
bool ClaimMainProgram();

// True when a main program other than this process is running on this machine.
bool MainProgramRunning();

// Host path of the machine file.
const std::string& MachinePath();

// Ends this program at once because the machine has been switched off (exit status 3).
[[noreturn]] void PowerOffExit();

// Wakes a program waiting for the key queue to change (a key was queued, the machine switched
// off). Safe to call from a signal handler.
void WakeKeyWaiters();
// Waits until the key queue's write index differs from seenTail, the machine is switched off or
// timeoutMs pass, whichever comes first; other processes of the run wake it too.
void WaitKeyChange(uint32_t seenTail, int timeoutMs);

// The host's steady clock in milliseconds, the same in every process of the run.
int64_t HostSteadyMs();
// Marks the start and the end of a program's sleep in a wait for a key (window runs), ending
// by itself at untilMs of HostSteadyMs (-1: only by a key).
void BeginKeyWait(int64_t untilMs);
void EndKeyWait();

// Switches the machine off, as closing the window does: every program of the run ends with
// status 3 at its next wait or check. Safe to call from a signal handler.
void SwitchOff();

// SIGTERM, SIGINT and SIGHUP switch the machine off. A program that then does not end by itself
// within a few seconds is stopped (a second such signal stops it at once). Called by
// StartProgram.
void SwitchOffOnSignals();

// In a child just forked by parentPid, before it runs its program: the child is sent signal when
// its parent dies, so it never outlives it, and ends at once when the parent has already died.
void EndWithParent(int parentPid, int signal);

// The child the interpreter waits for (0: none): a switch-off by signal is passed on to it.
void SetRunningChild(int pid);

// True when PC98_CLOCK is unset, empty or names a valid time as "YYYY-MM-DDTHH:MM:SS".
bool ClockSettingValid();

constexpr int kPowerOffStatus = 3;

}  // namespace pc98
