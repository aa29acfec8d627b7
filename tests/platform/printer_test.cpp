// The printer: device text with TAB and the line width, port bytes, the sink and its failures.
#include "platform/printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/machine.h"
#include "tests/platform/dos_fixture.h"

namespace pc98 {
namespace {

using testing::ErrorOf;

// Fixture that points the printer at out.prn in the test's host folder. The printer stays open
// between calls and finds its target anew after a close, so it is closed before the variable
// changes. ErrorOf takes up any error of that close, so a failure left by one test does not stop
// the next.
class Printer : public testing::DosDrives {
 protected:
  void SetUp() override {
    DosDrives::SetUp();
    ErrorOf(ClosePrinter);
    SetPrinterWidth(80);
    setenv("PC98_PRINTER", Host("out.prn").c_str(), 1);
  }
  void TearDown() override {
    ErrorOf(ClosePrinter);
    unsetenv("PC98_PRINTER");
    FlushKeys();
    DosDrives::TearDown();
  }
  std::string Printed() {
    // Closing first makes sure that the file holds everything sent before it is read.
    ClosePrinter();
    return ReadHostFile("out.prn");
  }
};

TEST_F(Printer, DeviceTextTabsAndPortBytesComeOutInOrder) {
  // AB leaves the column at 3, so the tab to 6 adds three blanks. After C the column is 7, and the
  // tab to 3 has to begin a new line with two blanks. D ends at column 4, where the tab to 4 adds
  // nothing.
  LPrint("AB");
  LPrintTab(6);
  EXPECT_EQ(PrinterPosition(), 6);
  LPrint("C");
  SendToPort(
      "\x1B"
      "N");
  LPrintTab(3);  // past column 3: a line end first
  LPrint("D");
  LPrintTab(4);
  LPrint(" 12 ");  // a number's text as the caller gives it
  LPrintNewLine();
  EXPECT_EQ(PrinterPosition(), 1);
  EXPECT_EQ(Printed(), "AB   C\x1BN\r\n  D 12 \r\n");
}

TEST_F(Printer, AnItemThatDoesNotFitGoesWholeToTheNextLine) {
  struct Case {
    const char* name;
    // At width 10 the six characters of "12345 " leave room for four, so "67890 " moves whole. The
    // 13 letters fit on no line: they start a new one and are cut after 10, leaving KLM. At width
    // 5 a double-byte character after "abcd" would need column 6, so both its bytes move.
    int width;
    std::vector<std::string> items;
    std::string printed;
  };
  const Case cases[] = {
      {"items that fit", 10, {"12345 ", "6789"}, "12345 6789"},
      {"the second item moves whole", 10, {"12345 ", "67890 "}, "12345 \r\n67890 "},
      {"an item longer than a line is cut", 10, {"12", "ABCDEFGHIJKLM"}, "12\r\nABCDEFGHIJ\r\nKLM"},
      {"a double-byte character is never cut", 5, {"abcd\x88\x9F"}, "abcd\r\n\x88\x9F"},
      {"no limit with 255",
       255,
       {std::string(200, 'x'), std::string(100, 'y')},
       std::string(200, 'x') + std::string(100, 'y')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClosePrinter();
    // The file is emptied for each case because the printer appends to it.
    MakeHostFile("out.prn", "");
    SetPrinterWidth(c.width);
    for (const std::string& item : c.items) LPrint(item);
    EXPECT_EQ(Printed(), c.printed);
  }
}

TEST_F(Printer, FileIsAppendedAndDefaultsToZemoPrnOnDriveA) {
  MakeHostFile("out.prn", "before\r\n");
  LPrint("after");
  EXPECT_EQ(Printed(), "before\r\nafter");

  // The close inside Printed lets the next output look for its target again, and with no variable
  // set this is the file on drive A.
  unsetenv("PC98_PRINTER");
  LPrint("default");
  ClosePrinter();
  EXPECT_EQ(ReadHostFile("a/ZEMO.PRN"), "default");
}

TEST_F(Printer, PipeCommandReceivesTheStream) {
  setenv("PC98_PRINTER", ("|cat > " + Host("piped.out")).c_str(), 1);
  EXPECT_TRUE(PrinterReady());
  // The literal is split because "c1" would be read as more hex digits of the escape.
  SendToPort(
      "\x1B"
      "c1");
  LPrint("text");
  LPrintNewLine();
  ClosePrinter();
  EXPECT_EQ(ReadHostFile("piped.out"),
            "\x1B"
            "c1text\r\n");
}

TEST_F(Printer, AnUnopenablePrinterIsNotInstalled) {
  setenv("PC98_PRINTER", Host("no/such/dir/out.prn").c_str(), 1);
  EXPECT_FALSE(PrinterReady());
  EXPECT_EQ(ErrorOf([] { LPrint("x"); }), kDeviceUnavailable);
  EXPECT_EQ(ErrorOf([] { SendToPort("x"); }), kDeviceUnavailable);
  // A bar with no command behind it counts as no printer too.
  setenv("PC98_PRINTER", "|", 1);
  EXPECT_EQ(ErrorOf([] { SendToPort("x"); }), kDeviceUnavailable);
}

TEST_F(Printer, ReadyWaitGivesUpAfterTenSecondsOrOnEsc) {
  // A command that never reads: the pipe fills and the printer stays not ready.
  const std::string lots(1 << 20, 'x');
  // With exec the sleep takes the shell's place, so stopping the command stops the sleep itself.
  setenv("PC98_PRINTER", "|exec sleep 60", 1);
  int64_t before = machine().virtualMs.load();
  EXPECT_EQ(ErrorOf([&] { SendToPort(lots); }), kDeviceFault);
  // Only a headless run counts the wait on the virtual clock. The bound lies a second under the
  // ten.
  if (machine().display == Display::kHeadless) {
    EXPECT_GE(machine().virtualMs.load() - before, 9000);
  }

  // The key is queued beforehand, so the wait finds ESC soon after it begins and gives up without
  // the ten seconds.
  QueueKey(std::string(1, kEsc));
  before = machine().virtualMs.load();
  EXPECT_EQ(ErrorOf([&] { SendToPort(lots); }), kDeviceFault);
  EXPECT_LT(machine().virtualMs.load() - before, 1000);
}

TEST_F(Printer, ACommandThatFailsIsADeviceFault) {
  struct Case {
    const char* name;
    std::string command;
    int code;
  };
  const Case cases[] = {
      {"a command that prints", "|cat > " + Host("piped.out"), 0},
      {"a command ending with status 1", "|cat > /dev/null; exit 1", kDeviceFault},
      {"a command ending with status 3 before reading", "|exit 3", kDeviceFault},
      {"a command killed by a signal", "|cat > /dev/null; kill -9 $$", kDeviceFault},
      {"a command missing", "|/no/such/printer-command", kDeviceFault},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setenv("PC98_PRINTER", c.command.c_str(), 1);
    // Writing and closing share one check because a command that exits at once may show its
    // failure at either. Closing has to wait for the command's status, as one that reads
    // everything can still end with 1.
    EXPECT_EQ(ErrorOf([] {
                LPrint("text");
                LPrintNewLine();
                ClosePrinter();
              }),
              c.code);
    EXPECT_EQ(ErrorOf(ClosePrinter), 0) << "the failure is reported once";
  }
}

TEST_F(Printer, ACommandThatHasToBeStoppedIsADeviceFault) {
  // The cat reads to the end of its input, so the writing succeeds; the sleep after it then keeps
  // the command from ending when the printer is closed.
  setenv("PC98_PRINTER", "|cat > /dev/null; exec sleep 60", 1);
  LPrint("text");
  // This wait is measured on the host's clock, since a real process has to end.
  auto before = std::chrono::steady_clock::now();
  EXPECT_EQ(ErrorOf(ClosePrinter), kDeviceFault);
  // Ten seconds for it to end, then a second at most to stop it.
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(11500));
}

TEST_F(Printer, AFifoPrinterNeverBlocks) {
  // Opening a FIFO for writing normally blocks until someone reads it, so each step here must come
  // back without such a wait.
  const std::string fifo = Host("printer.fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  setenv("PC98_PRINTER", fifo.c_str(), 1);
  // Nobody reads it: not installed, at once.
  EXPECT_FALSE(PrinterReady());
  EXPECT_EQ(ErrorOf([] { LPrint("x"); }), kDeviceUnavailable);

  // A reader that takes the bytes.
  int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_TRUE(PrinterReady());
  LPrint("via fifo");
  // The eight bytes leave the rest of the array zero, which ends the string. They must be there
  // before any close, as LPrint passes them on at once.
  char got[16] = {};
  EXPECT_EQ(read(reader, got, sizeof got), 8);
  EXPECT_EQ(std::string(got), "via fifo");

  // A reader that stops reading: the ready rule gives up as for a command.
  const std::string lots(1 << 20, 'x');
  int64_t before = machine().virtualMs.load();
  EXPECT_EQ(ErrorOf([&] { SendToPort(lots); }), kDeviceFault);
  if (machine().display == Display::kHeadless) {
    EXPECT_GE(machine().virtualMs.load() - before, 9000);
  }

  // A reader that went away.
  close(reader);
  // The new reader lets the printer open again and take "y". Once it is closed the open FIFO has
  // no reader left, so the next write fails as a fault and not as a missing printer.
  reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  LPrint("y");
  close(reader);
  EXPECT_EQ(ErrorOf([] { LPrint("z"); }), kDeviceFault);
}

TEST_F(Printer, ADeviceNodeIsAPrinter) {
  // Like a FIFO and unlike a command, a device is opened by its path, and closing it has no status
  // to report.
  setenv("PC98_PRINTER", "/dev/null", 1);
  EXPECT_TRUE(PrinterReady());
  EXPECT_EQ(ErrorOf([] {
              LPrint("to the device");
              ClosePrinter();
            }),
            0);
}

}  // namespace
}  // namespace pc98
