// The printer: the DOS printer device (LPRINT) and the printer port, feeding one ordered stream.
//
// The stream goes to PC98_PRINTER: a host file (appended) or "|command" (run by the host shell,
// fed through a pipe). Unset: the file ZEMO.PRN in drive A:'s directory. A printer that cannot
// be opened is not installed: every output throws DosError 68. A printer that stays not ready
// (a pipe, FIFO or device that takes no bytes) gives up after 10 seconds, or at once on ESC, with
// DosError 25, so no print can hang; a FIFO with no reader is not installed. Text and port bytes
// leave in the order they are given.
#pragma once

#include <string_view>

namespace pc98 {

// The DOS printer device.

// WIDTH LPRINT: the line width after which a line ends; 255 means no limit. Default 80.
void SetPrinterWidth(int width);
// LPOS: the column the next byte prints in, from 1.
int PrinterPosition();
// LPRINT of one item (a text, or a number's text with its blanks, as the caller formats it).
// An item that does not fit in the rest of the line goes whole onto the next line; an item longer
// than a line is cut at the width (never inside a double-byte character).
void LPrint(std::string_view item);
// TAB(n): blanks up to column n; when the position is already past n, a line end first.
void LPrintTab(int column);
// The line end, CR LF.
void LPrintNewLine();

// The printer port.

// True when the printer takes a byte now (an open printer whose pipe has room).
bool PrinterReady();
// Sends bytes straight to the printer, each once the printer is ready.
void SendToPort(std::string_view bytes);

// Ends the stream: a piped command gets its end of input and is waited for (at most 10 seconds).
// A command that then ends with a status other than 0, dies of a signal or has to be stopped
// failed to print: DosError 25 (the stream is closed all the same). The next output opens the
// printer again.
void ClosePrinter();

}  // namespace pc98
