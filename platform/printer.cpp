// The printer stream: one host file or pipe behind both the DOS printer device and the port.
#include "platform/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>

#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/host/dos_host.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/text.h"

namespace pc98 {
namespace {

constexpr int kNoLimit = 255;
constexpr int kReadyTimeoutMs = 10000;
constexpr int kPollMs = 2;
constexpr int kSleepMs = 20;

struct Printer {
  int fd = -1;
  pid_t command = -1;  // the piped command, -1 for a file
  int width = 80;
  int position = 1;
};

Printer printer;

[[noreturn]] void NotInstalled(const std::string& why) {
  throw DosError(kDeviceUnavailable, "printer not installed: " + why);
}

void StartCommand(const std::string& command) {
  if (command.find_first_not_of(' ') == std::string::npos) NotInstalled("empty command");
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) NotInstalled("no pipe");
  const pid_t parent = getpid();
  pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    NotInstalled("cannot start " + command);
  }
  if (pid == 0) {
    setpgid(0, 0);  // the command and whatever it starts can be stopped together
    EndWithParent(parent, SIGTERM);
    if (fds[0] == STDIN_FILENO) {
      fcntl(STDIN_FILENO, F_SETFD, 0);  // a run without standard input got the pipe as fd 0
    } else {
      dup2(fds[0], STDIN_FILENO);
    }
    signal(SIGPIPE, SIG_DFL);
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  setpgid(pid, pid);  // also here, so the group exists before any stop reaches it
  close(fds[0]);
  fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) | O_NONBLOCK);
  printer.fd = fds[1];
  printer.command = pid;
}

void OpenPrinter() {
  if (printer.fd >= 0) return;
  // A printer that goes away (a command that ends early, a FIFO's reader that leaves) must give
  // a device fault, not end this program.
  signal(SIGPIPE, SIG_IGN);
  const char* setting = std::getenv("PC98_PRINTER");
  std::string target = setting ? setting : "";
  if (!target.empty() && target[0] == '|') {
    StartCommand(target.substr(1));
  } else {
    if (target.empty()) target = dos::JoinHost(DriveHostDir(0), "ZEMO.PRN");
    // Never blocking: a FIFO nobody reads is refused here, and a device or FIFO that stops
    // taking bytes falls under the ready wait like a command does.
    int fd = open(target.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) NotInstalled(target);
    printer.fd = fd;
  }
}

// True once the command has ended; status is then its wait status.
bool CommandEnded(int timeoutMs, int& status) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (waitpid(printer.command, &status, WNOHANG) != 0) return true;
    if (std::chrono::steady_clock::now() >= until) return false;
    usleep(10000);
  }
}

// Waits for the command to end, at most timeoutMs, then stops it and all it started. True when
// it ended by itself with status 0: anything else is a printer that failed.
bool ReapCommand(int timeoutMs) {
  if (printer.command < 0) return true;
  int status = 0;
  bool byItself = CommandEnded(timeoutMs, status);
  if (!byItself) {
    kill(-printer.command, SIGTERM);
    if (!CommandEnded(1000, status)) {
      kill(-printer.command, SIGKILL);
      waitpid(printer.command, nullptr, 0);
    }
  }
  printer.command = -1;
  return byItself && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

[[noreturn]] void Fault(const std::string& why) {
  if (printer.fd >= 0) close(printer.fd);
  printer.fd = -1;
  ReapCommand(0);
  throw DosError(kDeviceFault, "printer " + why);
}

// Waits a step for the printer to become ready; gives up on ESC and after 10 seconds.
void WaitReady(int& waitedMs) {
  pollfd p{printer.fd, POLLOUT, 0};
  if (poll(&p, 1, kPollMs) > 0) {
    if (p.revents & POLLOUT) return;
    if (p.revents & (POLLERR | POLLHUP)) Fault("stream broken");
  }
  if (CheckKey() == std::string(1, kEsc)) Fault("wait stopped by ESC");
  Sleep(kSleepMs);
  waitedMs += kPollMs + kSleepMs;
  if (waitedMs >= kReadyTimeoutMs) Fault("not ready for 10 seconds");
}

void Send(std::string_view bytes) {
  OpenPrinter();
  int waitedMs = 0;
  while (!bytes.empty()) {
    ssize_t n = write(printer.fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
      waitedMs = 0;
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      WaitReady(waitedMs);
    } else {
      Fault("write failed");
    }
  }
}

bool Limited() {
  return printer.width != kNoLimit;
}

}  // namespace

void SetPrinterWidth(int width) {
  printer.width = width < 1 ? 1 : (width > 255 ? 255 : width);
}

int PrinterPosition() {
  return printer.position;
}

void LPrint(std::string_view item) {
  std::string out;
  if (Limited() && printer.position > 1 &&
      printer.position - 1 + static_cast<int>(item.size()) > printer.width) {
    out += "\r\n";
    printer.position = 1;
  }
  for (size_t i = 0; i < item.size();) {
    unsigned char c = static_cast<unsigned char>(item[i]);
    size_t n = CharLength(item, i);
    if (c >= 0x20 && Limited() && printer.position + static_cast<int>(n) - 1 > printer.width) {
      out += "\r\n";
      printer.position = 1;
    }
    out.append(item.substr(i, n));
    if (c == '\r') {
      printer.position = 1;
    } else if (c >= 0x20) {
      printer.position += static_cast<int>(n);
    }
    i += n;
  }
  Send(out);
}

void LPrintTab(int column) {
  if (column < 1) column = 1;
  if (Limited() && column > printer.width) column = (column - 1) % printer.width + 1;
  std::string out;
  if (printer.position > column) {
    out += "\r\n";
    printer.position = 1;
  }
  out.append(static_cast<size_t>(column - printer.position), ' ');
  printer.position = column;
  Send(out);
}

void LPrintNewLine() {
  printer.position = 1;
  Send("\r\n");
}

bool PrinterReady() {
  try {
    OpenPrinter();
  } catch (const DosError&) {
    return false;
  }
  pollfd p{printer.fd, POLLOUT, 0};
  return poll(&p, 1, 0) > 0 && (p.revents & POLLOUT);
}

void SendToPort(std::string_view bytes) {
  Send(bytes);
}

void ClosePrinter() {
  if (printer.fd >= 0) close(printer.fd);
  printer.fd = -1;
  printer.position = 1;
  if (!ReapCommand(kReadyTimeoutMs)) throw DosError(kDeviceFault, "printer command failed");
}

}  // namespace pc98
