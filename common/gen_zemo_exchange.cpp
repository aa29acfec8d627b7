// GEN_ZEMO: the state and values exchange files.
#include "common/gen_zemo_exchange.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "common/gen2_line.h"
#include "common/gen_zemo_array.h"
#include "common/gen_zemo_bytes.h"
#include "common/gen_zemo_codes.h"
#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "platform/beep.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/program.h"
#include "platform/text.h"

namespace zemo {

// ---- The exchange files ----

namespace {

constexpr int kColoursOffset = kConditionRecordSize;
constexpr int kPairsOffset = kColoursOffset + 2 * kColourTableSize;  // 411

}  // namespace

// A count is also the highest index of its axis. A single point is refused, as are negative counts
// from a damaged record.
bool ValidPointCount(int count) {
  return count == 0 || (count >= 2 && count <= 50);
}

// Each axis has count + 1 entries, and each entry takes 2 rows x 2 arrays x 4 bytes = 16 bytes.
// Counts of 50 and 50 give 411 + 16 * 102 = 2043 bytes, counts of 0 and 0 give 443.
int StateFileSize(int xPointCount, int yPointCount) {
  return kPairsOffset + 16 * (xPointCount + yPointCount + 2);
}

// The counts come from the record, so the arrays must reach at least these bounds or their index
// check throws. For each row the X pairs come before the Y pairs, each coordinate followed by its
// mean; ParseStateFile reads in the same order.
std::string StateFileBytes(const ColourTable& colours, const ConditionRecord& record,
                           const RealArray& xCoords, const RealArray& yCoords,
                           const RealArray& columnMeans, const RealArray& rowMeans) {
  std::string bytes = EncodeRecord(record);
  bytes.reserve(StateFileSize(record.xPointCount, record.yPointCount));
  for (int16_t colour : colours) PutInteger(bytes, colour);
  for (int i = 0; i <= 1; ++i) {
    for (int j = 0; j <= record.xPointCount; ++j) {
      PutReal(bytes, xCoords(i, j));
      PutReal(bytes, columnMeans(i, j));
    }
    for (int j = 0; j <= record.yPointCount; ++j) {
      PutReal(bytes, yCoords(i, j));
      PutReal(bytes, rowMeans(i, j));
    }
  }
  return bytes;
}

bool ParseStateFile(std::string_view bytes, ColourTable& colours, ConditionRecord& record,
                    RealArray& xCoords, RealArray& yCoords, RealArray& columnMeans,
                    RealArray& rowMeans) {
  if (bytes.size() < static_cast<size_t>(kConditionRecordSize)) return false;
  // Decoded into a local, since the counts needed for the full length check are inside the record
  // itself.
  const ConditionRecord read = DecodeRecord(bytes);
  const int nx = read.xPointCount;
  const int ny = read.yPointCount;
  if (!ValidPointCount(nx) || !ValidPointCount(ny)) return false;
  if (bytes.size() < static_cast<size_t>(StateFileSize(nx, ny))) return false;

  record = read;
  xCoords.Resize(1, nx);
  columnMeans.Resize(1, nx);
  yCoords.Resize(1, ny);
  rowMeans.Resize(1, ny);
  // Starts behind the record, which is already decoded.
  FieldReader reader{bytes, static_cast<size_t>(kColoursOffset)};
  for (int16_t& colour : colours) reader(colour);
  for (int i = 0; i <= 1; ++i) {
    for (int j = 0; j <= nx; ++j) {
      reader(xCoords(i, j));
      reader(columnMeans(i, j));
    }
    for (int j = 0; j <= ny; ++j) {
      reader(yCoords(i, j));
      reader(rowMeans(i, j));
    }
  }
  return true;
}

namespace {

// The bytes of a values file: a 4-byte real for each of the (n + 1) x (m + 1) points.
int64_t ValuesFileSize(int xPointCount, int yPointCount) {
  // Widened before multiplying, so the product is formed in 64 bits. Counts of 50 and 50 give 51 *
  // 51 * 4 = 10404.
  return static_cast<int64_t>(xPointCount + 1) * (yPointCount + 1) * 4;
}

}  // namespace

std::string ValuesFileBytes(int xPointCount, int yPointCount, const RealArray& values) {
  std::string bytes;
  bytes.reserve(static_cast<size_t>(ValuesFileSize(xPointCount, yPointCount)));
  for (int i = 0; i <= xPointCount; ++i) {
    for (int j = 0; j <= yPointCount; ++j) PutReal(bytes, values(i, j));
  }
  return bytes;
}

// The file holds no counts of its own, so the caller must pass those it was saved with. Swapped
// counts would pass the length check, since 11 x 21 and 21 x 11 points take the same bytes, and
// the values would land in the wrong cells.
bool ParseValuesFile(std::string_view bytes, int xPointCount, int yPointCount, RealArray& values) {
  if (!ValidPointCount(xPointCount) || !ValidPointCount(yPointCount)) return false;
  if (bytes.size() < static_cast<size_t>(ValuesFileSize(xPointCount, yPointCount))) return false;
  values.Resize(xPointCount, yPointCount);
  FieldReader reader{bytes};
  for (int i = 0; i <= xPointCount; ++i) {
    for (int j = 0; j <= yPointCount; ++j) reader(values(i, j));
  }
  return true;
}

// While false, a failed save or load of an exchange file ends the program; when true, the failure
// is shown and reported to the caller as false.
bool goOnAfterExchangeFailure = false;
// Set by each save of the values and left alone by loads, so it stays true until a later save
// succeeds.
bool valuesFileUnwritten = false;

namespace {

constexpr int kExchangeFailureStatus = 1;
constexpr int kExchangeMessageColour = 5;

std::string ExchangeMessage(const std::string& path, bool writing) {
  return path + (writing ? " に書けません  ...." : " が読めません  ....");
}

// A program cannot go on without its exchange files: the message stays on row 25 as it ends.
[[noreturn]] void EndWithExchangeMessage(const std::string& path, bool writing) {
  const std::string message = ExchangeMessage(path, writing);
  pc98::SetScrollWindow(1, pc98::RowCount());
  pc98::SetCursorVisible(false);
  pc98::Locate(25, 1);
  pc98::SetColour(kExchangeMessageColour + pc98::kReverse);
  pc98::Print(CentredLine(message));
  pc98::Beep();
  pc98::Beep();
  pc98::WaitKeyFor(2000);
  std::exit(pc98::EndProgram(kExchangeFailureStatus));
}

// The failed file may refuse its close too; the program ends all the same.
void CloseAllAfterFailure() {
  // This runs inside the handler of the first error; a second one escaping here would skip the
  // failure message.
  try {
    pc98::CloseAllFiles();
  } catch (const pc98::DosError&) {
  }
}

// Closes only the file that failed (0: none opened): the caller may hold others open.
void CloseQuietly(int file) {
  try {
    if (file != 0) pc98::CloseFile(file);
  } catch (const pc98::DosError&) {
  }
}

// The bytes of a file as it stands, "" when it cannot be read.
std::string ExistingBytes(const std::string& path) {
  // Declared outside the try so that the close after it can reach the handle; a failed open leaves
  // it 0.
  int file = 0;
  try {
    file = pc98::OpenFile(path, pc98::FileMode::kBinaryRead);
    std::string bytes = pc98::ReadBytes(file, static_cast<size_t>(pc98::FileLength(file)));
    pc98::CloseFile(file);
    return bytes;
  } catch (const pc98::DosError&) {
  }
  CloseQuietly(file);
  return "";
}

bool WriteExchangeFile(const std::string& path, const std::string& bytes) {
  // Must be read before the output file is opened, as the tail comes from it. An unreadable or
  // absent file gives no tail.
  const std::string old = ExistingBytes(path);
  try {
    // The file is written from its first byte and keeps what lay beyond the new bytes, as a
    // binary write over it would; but it goes out as an output file, which replaces the old one
    // only once it is whole, so a disk that fills up in the middle leaves the previous file.
    const int file = pc98::OpenFile(path, pc98::FileMode::kOutput);
    pc98::PrintText(file, bytes);
    // With 10404 old bytes and 2043 new ones, the last 8361 old bytes follow. The test is needed
    // because substr throws std::out_of_range for a start beyond the end, which the handler below
    // does not catch.
    if (old.size() > bytes.size())
      pc98::PrintText(file, std::string_view(old).substr(bytes.size()));
    // Inside the try, so an error while closing counts as a failed write. It closes every open
    // file, including those a caller may hold.
    pc98::CloseAllFiles();
    return true;
  } catch (const pc98::DosError&) {
    CloseAllAfterFailure();
  }
  // Reached only after a failure; the ending call does not return, so what follows is for callers
  // that go on.
  if (!goOnAfterExchangeFailure) EndWithExchangeMessage(path, true);
  ShowFailedWrite(path);
  return false;
}

// The bytes of an exchange file up to the length the parser may need, nothing when it cannot be
// read; the parser refuses what is short.
std::optional<std::string> ReadExchangeFile(const std::string& path, int64_t wanted) {
  try {
    const int file = pc98::OpenFile(path, pc98::FileMode::kBinaryRead);
    const int64_t length = pc98::FileLength(file);
    // Bytes beyond the wanted length stay unread; a shorter file is returned as it is.
    std::string bytes = pc98::ReadBytes(file, static_cast<size_t>(std::min(length, wanted)));
    pc98::CloseAllFiles();
    return bytes;
  } catch (const pc98::DosError&) {
    CloseAllAfterFailure();
  }
  return std::nullopt;
}

// The false result lets a loader return this call directly.
bool RefuseExchangeFile(const std::string& path) {
  if (!goOnAfterExchangeFailure) EndWithExchangeMessage(path, false);
  ShowFailedRead(path);
  return false;
}

}  // namespace

// Only the length is compared and no value is read. A longer file also passes, since a save keeps
// the old tail; a file that cannot be opened counts as not whole.
bool ValuesFileWhole(const std::string& directory, int xPointCount, int yPointCount) {
  int file = 0;
  try {
    file = pc98::OpenFile(directory + std::string(kValuesFileName), pc98::FileMode::kBinaryRead);
    const int64_t length = pc98::FileLength(file);
    pc98::CloseFile(file);
    return length >= ValuesFileSize(xPointCount, yPointCount);
  } catch (const pc98::DosError&) {
  }
  CloseQuietly(file);
  return false;
}

bool ExchangeLinesWhole(const std::string& path, int lineCount) {
  const std::string bytes = ExistingBytes(path);
  // A last line without its newline was cut off in writing, so it fails here even when the count
  // would be right. An empty file fails too, even for a lineCount of 0.
  if (bytes.empty() || bytes.back() != '\n') return false;
  int file = 0;
  try {
    file = pc98::OpenFile(path, pc98::FileMode::kInput);
    int lines = 0;
    // Stops at lineCount, so further content does not matter; with three items and a lineCount of
    // 5 it ends at 3 and the result is false.
    for (; lines < lineCount && !pc98::EndOfFile(file); ++lines) pc98::InputItem(file);
    pc98::CloseFile(file);
    return lines == lineCount;
  } catch (const pc98::DosError&) {
  }
  CloseQuietly(file);
  return false;
}

// Unlike the ending message, this one takes its colour from the current colour table and returns
// to the caller.
void ShowFailedWrite(const std::string& path) {
  ShowMessage(ExchangeMessage(path, true), colourTable[kMessageColour]);
}

void ShowFailedRead(const std::string& path) {
  ShowMessage(ExchangeMessage(path, false), colourTable[kMessageColour]);
}

// The result is false only when goOnAfterExchangeFailure is set, as a failure otherwise does not
// return. After a refused load the record, colours and arrays still hold their old contents.
bool SaveLoadState(const std::string& directory, const std::string& mode, ColourTable& colours,
                   ConditionRecord& record, RealArray& xCoords, RealArray& yCoords,
                   RealArray& columnMeans, RealArray& rowMeans) {
  const std::string path = directory + std::string(kStateFileName);
  if (mode == "SAVE") {
    return WriteExchangeFile(
        path, StateFileBytes(colours, record, xCoords, yCoords, columnMeans, rowMeans));
  }
  // The counts are not known before the record is read, so the largest possible length, 2043
  // bytes, is asked for.
  const std::optional<std::string> bytes = ReadExchangeFile(path, StateFileSize(50, 50));
  if (!bytes || !ParseStateFile(*bytes, colours, record, xCoords, yCoords, columnMeans, rowMeans)) {
    return RefuseExchangeFile(path);
  }
  return true;
}

// When loading, the counts must already be those of the saved grid, so the state is loaded first
// if they come from its record.
bool SaveLoadGrid(const std::string& directory, const std::string& mode, int xPointCount,
                  int yPointCount, RealArray& values) {
  const std::string path = directory + std::string(kValuesFileName);
  if (mode == "SAVE") {
    valuesFileUnwritten =
        !WriteExchangeFile(path, ValuesFileBytes(xPointCount, yPointCount, values));
    return !valuesFileUnwritten;
  }
  // Negative counts can make the size negative, as -5 and 10 give -4 * 11 * 4 = -176. Raising it
  // to 0 keeps the later cast to size_t from becoming huge; the parser then refuses the counts.
  const int64_t wanted = std::max<int64_t>(ValuesFileSize(xPointCount, yPointCount), 0);
  const std::optional<std::string> bytes = ReadExchangeFile(path, wanted);
  if (!bytes || !ParseValuesFile(*bytes, xPointCount, yPointCount, values)) {
    return RefuseExchangeFile(path);
  }
  return true;
}

}  // namespace zemo
