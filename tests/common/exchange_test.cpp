// The state and values exchange files on the exchange drive, and the error trap.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "common/gen2_line.h"
#include "common/gen_zemo_array.h"
#include "common/gen_zemo_exchange.h"
#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "common/gen_zemo_trap.h"
#include "platform/beep.h"
#include "platform/dos.h"

#include "platform/machine.h"
#include "platform/text.h"
#include "tests/platform/dos_fixture.h"

namespace zemo {

namespace {

namespace fs = std::filesystem;

// The closing backslash belongs to the value, since file names are appended to it directly.
const std::string kDir = "B:\\";

// Gives drive B a host directory of its own, so a test can write through the program and then look
// at or damage the file from outside. The exchanged state itself lives in the program's globals,
// which SetGrid fills afresh for each test.
class ExchangeFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    pc98::machine().poweredOff = 0;
    // The process id keeps test programs running side by side out of each other's directory;
    // remove_all clears what an earlier run with the same id may have left.
    host_ = fs::temp_directory_path() / ("zemo-exchange-" + std::to_string(getpid()));
    fs::remove_all(host_);
    fs::create_directories(host_);
    setenv("PC98_DRIVE_B", host_.string().c_str(), 1);
    pc98::InitDos("");
    pc98::SetRowMode(25);
    pc98::SetColour(7);
    pc98::ClearScreen();
    SetGrid(4, 3);
  }
  void TearDown() override {
    // Files are closed first, so that none is still open in the directory when it is removed.
    pc98::CloseAllFiles();
    fs::remove_all(host_);
  }

  // The program's state for an nx by ny grid, distinct values everywhere.
  static void SetGrid(int nx, int ny) {
    // Starts from a default record, so no field changed by an earlier test survives.
    conditionRecord = ConditionRecord{};
    conditionRecord.xPointCount = static_cast<int16_t>(nx);
    conditionRecord.yPointCount = static_cast<int16_t>(ny);
    conditionRecord.dataName = "DEMO1   .ZE2";
    conditionRecord.gridMax = 123.5f;
    for (int k = 0; k < kColourTableSize; ++k) colourTable[k] = static_cast<int16_t>(k + 1);
    // Resize takes the upper bounds, and both indices start at 0: (1, nx) holds 2 rows of nx + 1
    // values.
    xCoord.Resize(1, nx);
    columnMean.Resize(1, nx);
    yCoord.Resize(1, ny);
    rowMean.Resize(1, ny);
    gridValue.Resize(nx, ny);
    for (int i = 0; i <= 1; ++i) {
      for (int j = 0; j <= nx; ++j) {
        // The row shows in the units and the column in the tens: xCoord(1, 4) is 41. The means are
        // negative, so mixing up two arrays of the same shape is noticed.
        xCoord(i, j) = 10.0f * j + i;
        columnMean(i, j) = -10.0f * j - i;
      }
      for (int j = 0; j <= ny; ++j) {
        yCoord(i, j) = 0.5f * j + i;
        rowMean(i, j) = -0.5f * j - i;
      }
    }
    for (int i = 0; i <= nx; ++i) {
      // With j at most 50 the factor 100 keeps the values distinct: gridValue(2, 3) is 203.
      for (int j = 0; j <= ny; ++j) gridValue(i, j) = i * 100.0f + j;
    }
  }
  // The mode decides the direction, so SaveState("LOAD") reads the file into the globals.
  static void SaveState(const std::string& mode = "SAVE") {
    SaveLoadState(kDir, mode, colourTable, conditionRecord, xCoord, yCoord, columnMean, rowMean);
  }
  // Leaves the arrays without their sizes, so a load has to take the sizes from the counts in the
  // file. gridValue is not touched, because it travels in the other file.
  static void ClearState() {
    conditionRecord = ConditionRecord{};
    colourTable = {};
    xCoord = RealArray();
    yCoord = RealArray();
    columnMean = RealArray();
    rowMean = RealArray();
  }
  // Reads past the DOS layer. A missing file gives an empty string, the same as an empty file.
  std::string HostBytes(const char* name) const {
    std::ifstream in(host_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Replaces the whole content, and the temporary stream closes the file at the end of the
  // statement.
  void WriteHost(const char* name, const std::string& bytes) const {
    std::ofstream(host_ / name, std::ios::binary) << bytes;
  }
  static std::string Row25() {
    std::string out;
    for (int c = 1; c <= 80; ++c) out.push_back(static_cast<char>(pc98::ReadCell(25, c).byte));
    return out;
  }

  fs::path host_;
};

TEST_F(ExchangeFiles, StateRoundTrip) {
  const ConditionRecord record = conditionRecord;
  const ColourTable colours = colourTable;
  const RealArray x = xCoord, y = yCoord, cm = columnMean, rm = rowMean;
  SaveState();
  EXPECT_EQ(HostBytes("~zemo_c.$$$"), StateFileBytes(colours, record, x, y, cm, rm));
  // Each column index costs 16 bytes: two arrays of two rows with 4-byte values. A 4 by 3 grid has
  // 5 + 4 = 9 of them, which is the 4 + 3 + 2 here, so the file has 411 + 144 = 555 bytes.
  EXPECT_EQ(HostBytes("~zemo_c.$$$").size(), 411u + 16 * (4 + 3 + 2));

  ClearState();
  SaveState("LOAD");
  EXPECT_EQ(conditionRecord, record);
  EXPECT_EQ(colourTable, colours);
  EXPECT_EQ(xCoord, x);
  EXPECT_EQ(yCoord, y);
  EXPECT_EQ(columnMean, cm);
  EXPECT_EQ(rowMean, rm);
}

TEST_F(ExchangeFiles, OnlyCapitalSaveWrites) {
  SaveState();
  const std::string written = HostBytes("~zemo_c.$$$");
  const ConditionRecord record = conditionRecord;
  // Changed in memory only. A write would carry these values into the file, while a read brings
  // back the saved ones, so the two outcomes cannot be confused.
  conditionRecord.gridMax = -1;
  xCoord(1, 4) = 77;
  SaveState("save");
  EXPECT_EQ(HostBytes("~zemo_c.$$$"), written) << "small letters read";
  EXPECT_EQ(conditionRecord, record);
  EXPECT_EQ(xCoord(1, 4), 41.0f);
}

TEST_F(ExchangeFiles, ALongerFileFromALargerGridReads) {
  SetGrid(50, 50);
  SaveState();
  SaveLoadGrid(kDir, "SAVE", 50, 50, gridValue);
  SetGrid(2, 3);
  const ConditionRecord record = conditionRecord;
  const RealArray x = xCoord, values = gridValue;
  SaveState();
  SaveLoadGrid(kDir, "SAVE", 2, 3, gridValue);
  // The 2 by 3 grid needs only 411 + 16 * 7 = 523 bytes, yet the file keeps its 50 by 50 size of
  // 411 + 16 * 102. The values file likewise keeps 51 * 51 * 4 bytes. A reader must go by the
  // counts and accept bytes left over.
  EXPECT_EQ(HostBytes("~zemo_c.$$$").size(), 2043u) << "written from the first byte, not cut";
  EXPECT_EQ(HostBytes("~zemo_v.$$$").size(), 10404u);

  ClearState();
  // Larger than the grid in the file, so the load also has to shrink the array, as the Upper1
  // check shows.
  gridValue.Resize(50, 50);
  SaveState("LOAD");
  // The state has to be read first: its record supplies the two counts that tell the grid load how
  // much to read.
  SaveLoadGrid(kDir, "LOAD", conditionRecord.xPointCount, conditionRecord.yPointCount, gridValue);
  EXPECT_EQ(conditionRecord, record);
  EXPECT_EQ(xCoord, x);
  EXPECT_EQ(gridValue, values);
  EXPECT_EQ(gridValue.Upper1(), 2);
}

TEST_F(ExchangeFiles, ValuesRoundTrip) {
  SetGrid(50, 50);
  const RealArray values = gridValue;
  SaveLoadGrid(kDir, "SAVE", 50, 50, gridValue);
  EXPECT_EQ(HostBytes("~zemo_v.$$$"), ValuesFileBytes(50, 50, values));
  gridValue = RealArray();
  SaveLoadGrid(kDir, "Load", 50, 50, gridValue);
  EXPECT_EQ(gridValue, values);
}

TEST_F(ExchangeFiles, EveryFileOfTheProgramIsClosed) {
  const int other = pc98::OpenFile(kDir + "OTHER.TXT", pc98::FileMode::kOutput);
  // Saving the state also closes files it did not open, so closing the other one again must raise
  // a bad file number.
  SaveState();
  try {
    pc98::CloseFile(other);
    ADD_FAILURE() << "the other file was still open";
  } catch (const pc98::DosError& error) {
    EXPECT_EQ(error.code(), pc98::kBadFileNumber);
  }
}

// A program cannot go on without its exchange files: it ends, naming the file on row 25.
TEST_F(ExchangeFiles, MissingShortOrImpossibleFilesEndTheProgram) {
  // stateFile is a keyword for the content to write, not a file name; "values" even prepares the
  // values file.
  const struct {
    const char* name;
    const char* stateFile;  // nullptr: none
    bool values;            // read the values file (absent) instead of the state file
    const char* message;
  } cases[] = {
      {"missing state file", nullptr, false, "B:\\~zemo_c.$$$ が読めません  ...."},
      {"short state file", "short", false, "B:\\~zemo_c.$$$ が読めません  ...."},
      {"impossible counts", "counts", false, "B:\\~zemo_c.$$$ が読めません  ...."},
      {"missing values file", nullptr, true, "B:\\~zemo_v.$$$ が読めません  ...."},
      {"short values file", "values", true, "B:\\~zemo_v.$$$ が読めません  ...."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with neither file present, so the missing-file cases need no step of their
    // own.
    fs::remove(host_ / "~zemo_c.$$$");
    fs::remove(host_ / "~zemo_v.$$$");
    pc98::ClearScreen();
    if (c.stateFile && std::string(c.stateFile) == "short") {
      // 55 bytes short of the 555 this grid needs.
      WriteHost("~zemo_c.$$$",
                StateFileBytes(colourTable, conditionRecord, xCoord, yCoord, columnMean, rowMean)
                    .substr(0, 500));
    }
    if (c.stateFile && std::string(c.stateFile) == "counts") {
      ConditionRecord bad = conditionRecord;
      // One above 50, the largest count these tests exchange. The 3000 zero bytes exceed the 1307
      // that such a grid would need, so the count alone makes the file unreadable, not its length.
      bad.xPointCount = 51;
      WriteHost("~zemo_c.$$$", EncodeRecord(bad) + std::string(3000, '\0'));
    }
    if (c.stateFile && std::string(c.stateFile) == "values") {
      // The 4 by 3 values take 5 * 4 * 4 = 80 bytes, so exactly one is missing.
      WriteHost("~zemo_v.$$$", ValuesFileBytes(4, 3, gridValue).substr(0, 79));
    }
    // The exit takes place in a child process, so the loop can go on with the state intact. The
    // message is then read from the screen the child left.
    EXPECT_EXIT(
        {
          if (c.values) {
            SaveLoadGrid(kDir, "LOAD", 4, 3, gridValue);
          } else {
            SaveState("LOAD");
          }
        },
        ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(Row25(), CentredLine(c.message));
    EXPECT_EQ(pc98::ReadCell(25, 1).attr, 13);
  }
}

// The main program keeps its data: a file it cannot read shows the message for the usual 2
// seconds, reports itself and changes nothing it holds.
TEST_F(ExchangeFiles, TheMainProgramGoesOnAfterAFailedRead) {
  // With this flag set, a failed exchange returns false instead of ending the process.
  goOnAfterExchangeFailure = true;
  SaveState();
  SaveLoadGrid(kDir, "SAVE", 4, 3, gridValue);
  const std::string state = HostBytes("~zemo_c.$$$");
  const std::string values = HostBytes("~zemo_v.$$$");
  // An empty string stands for an empty file, so "-" has to mark the absent one. In the count case
  // the byte at offset 8 becomes 0x33, which is 51; the length stays right and only the count is
  // wrong.
  const struct {
    const char* name;
    const char* file;
    std::string bytes;  // what the file holds; "-" none
  } cases[] = {
      {"state gone", "~zemo_c.$$$", "-"},
      {"state empty", "~zemo_c.$$$", ""},
      {"state record cut", "~zemo_c.$$$", state.substr(0, 384)},
      {"state last byte cut", "~zemo_c.$$$", state.substr(0, state.size() - 1)},
      {"state count 51", "~zemo_c.$$$", state.substr(0, 8) + "\x33" + state.substr(9)},
      {"values gone", "~zemo_v.$$$", "-"},
      {"values last byte cut", "~zemo_v.$$$", values.substr(0, values.size() - 1)},
  };
  // The loads write straight into the globals, so these copies show whether a failed read has
  // already changed something, even when only the last byte was missing.
  const ConditionRecord record = conditionRecord;
  const ColourTable colours = colourTable;
  const RealArray x = xCoord, y = yCoord, cm = columnMean, rm = rowMean, grid = gridValue;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both files are made whole again, because the case before has damaged or removed one.
    WriteHost("~zemo_c.$$$", state);
    WriteHost("~zemo_v.$$$", values);
    if (c.bytes == "-") {
      fs::remove(host_ / c.file);
    } else {
      WriteHost(c.file, c.bytes);
    }
    // The counter keeps running across the cases, so only the difference tells how often this one
    // beeped.
    const uint32_t beeps = pc98::BeepCount();
    const bool read = std::string(c.file) == "~zemo_c.$$$"
                          ? SaveLoadState(kDir, "LOAD", colourTable, conditionRecord, xCoord,
                                          yCoord, columnMean, rowMean)
                          : SaveLoadGrid(kDir, "LOAD", 4, 3, gridValue);
    EXPECT_FALSE(read);
    EXPECT_EQ(pc98::BeepCount() - beeps, 2u);
    EXPECT_EQ(conditionRecord, record);
    EXPECT_EQ(colourTable, colours);
    EXPECT_EQ(xCoord, x);
    EXPECT_EQ(yCoord, y);
    EXPECT_EQ(columnMean, cm);
    EXPECT_EQ(rowMean, rm);
    EXPECT_EQ(gridValue, grid);
  }
  // The flag is global: left set, it would make the tests that expect the process to exit get a
  // return instead.
  goOnAfterExchangeFailure = false;
}

TEST_F(ExchangeFiles, AFileThatCannotBeWrittenEndsTheProgram) {
  // The drive exists but the directory does not, so the write fails while the exchange drive
  // itself works.
  EXPECT_EXIT(SaveLoadState("B:\\NOWHERE\\", "SAVE", colourTable, conditionRecord, xCoord, yCoord,
                            columnMean, rowMean),
              ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(Row25(), CentredLine("B:\\NOWHERE\\~zemo_c.$$$ に書けません  ...."));
}

// The main program keeps its data: a failed write shows the message for the usual 2 seconds and
// reports itself; the values file is marked as lagging until a write succeeds.
TEST_F(ExchangeFiles, TheMainProgramGoesOnAfterAFailedWrite) {
  goOnAfterExchangeFailure = true;
  const uint32_t beeps = pc98::BeepCount();
  // The wait runs on the machine's virtual clock, which lets the test demand exactly 2000 ms.
  const int64_t start = pc98::machine().virtualMs.load();
  EXPECT_FALSE(SaveLoadState("B:\\NOWHERE\\", "SAVE", colourTable, conditionRecord, xCoord, yCoord,
                             columnMean, rowMean));
  EXPECT_EQ(Row25(), std::string(80, ' ')) << "the message is cleared after its time";
  EXPECT_EQ(pc98::BeepCount() - beeps, 2u);
  EXPECT_EQ(pc98::machine().virtualMs.load() - start, 2000);

  const RealArray values = gridValue;
  EXPECT_FALSE(SaveLoadGrid("B:\\NOWHERE\\", "SAVE", 4, 3, gridValue));
  EXPECT_TRUE(valuesFileUnwritten);
  EXPECT_EQ(gridValue, values);
  // The same values now go to a directory that exists, which must clear the mark as well as write
  // the file.
  EXPECT_TRUE(SaveLoadGrid(kDir, "SAVE", 4, 3, gridValue));
  EXPECT_FALSE(valuesFileUnwritten);
  EXPECT_EQ(HostBytes("~zemo_v.$$$"), ValuesFileBytes(4, 3, values));
  goOnAfterExchangeFailure = false;
}

// A disk that fills up at any byte of a write: the write reports itself, the file written
// before stays byte for byte, and nothing half written is left beside it.
// The two exchange files a program writes, each with its write.
struct ExchangeWrite {
  // Also the name of the only entry the exchange directory may hold after a failed write.
  const char* name;
  // Captures nothing: it reads the globals when called, so it writes whatever the test has changed
  // since the last save.
  std::function<bool()> save;
};
const ExchangeWrite kExchangeWrites[] = {
    {"~zemo_c.$$$",
     [] {
       return SaveLoadState(kDir, "SAVE", colourTable, conditionRecord, xCoord, yCoord, columnMean,
                            rowMean);
     }},
    {"~zemo_v.$$$", [] { return SaveLoadGrid(kDir, "SAVE", 4, 3, gridValue); }},
};

TEST_F(ExchangeFiles, ADiskFullAtAnyByteLeavesThePreviousFileWhole) {
  goOnAfterExchangeFailure = true;
  for (const ExchangeWrite& w : kExchangeWrites) {
    SCOPED_TRACE(w.name);
    SetGrid(4, 3);
    ASSERT_TRUE(w.save());
    const std::string previous = HostBytes(w.name);
    // Alters something in both files after the first save, so that the old and the new content can
    // be told apart whichever file is being written.
    conditionRecord.gridMax = -1.0f;
    xCoord(0, 1) = 77.0f;
    gridValue(1, 1) = 55.0f;
    size_t full = 0;
    // Raises the room by one byte at a time until the write succeeds. For the values file that
    // means limits 0 to 79 fail and 80 is the first to pass.
    for (rlim_t limit = 0;; ++limit) {
      const uint32_t beeps = pc98::BeepCount();
      bool written;
      {
        // Held in a block of its own, so the limit covers the write and nothing the test does
        // afterwards.
        pc98::testing::FileSizeLimit disk(limit);
        written = w.save();
      }
      if (written) {
        full = limit;
        break;
      }
      ASSERT_EQ(HostBytes(w.name), previous) << "limit " << limit;
      // The one entry is the previous file; a second would be a partly written file left behind.
      ASSERT_EQ(std::distance(fs::directory_iterator(host_), fs::directory_iterator()), 1)
          << "limit " << limit;
      ASSERT_EQ(pc98::BeepCount() - beeps, 2u) << "the message of the failed write";
    }
    // The changed values do not alter the length, so the new file needs exactly as many bytes as
    // the old one.
    EXPECT_EQ(full, previous.size()) << "the first limit that holds the file writes it";
    EXPECT_NE(HostBytes(w.name), previous);
    // Otherwise the next file would find two entries in the directory and fail the count above.
    fs::remove(host_ / w.name);
  }
  EXPECT_FALSE(valuesFileUnwritten);
  goOnAfterExchangeFailure = false;
}

// A fault at each write operation of an exchange file, and the exchange drive going missing
// under the write: the write reports itself, the previous file stays byte for byte and nothing
// else is left beside it.
TEST_F(ExchangeFiles, AFaultAtAnyWriteOperationLeavesThePreviousFileWhole) {
  goOnAfterExchangeFailure = true;
  // onward is set for the missing drive alone, which stays missing for the rest of the write; the
  // other two faults strike a single operation.
  const struct {
    int code;
    bool onward;
  } faults[] = {
      {pc98::kDiskFull, false}, {pc98::kWriteProtected, false}, {pc98::kDiskNotReady, true}};
  for (const ExchangeWrite& w : kExchangeWrites) {
    for (const auto& f : faults) {
      SCOPED_TRACE(w.name);
      // Empties the directory, so that the file saved next is its only entry.
      for (const auto& e : fs::directory_iterator(host_)) fs::remove(e.path());
      SetGrid(4, 3);
      ASSERT_TRUE(w.save());
      const std::string previous = HostBytes(w.name);
      conditionRecord.gridMax = -1.0f;
      gridValue(1, 1) = 55.0f;
      bool written = false;
      uint32_t beeps = 0;
      // The first callback puts the previous file back, the second writes, and the third checks
      // the result of a write that met a fault. The beeps are read inside the second, so that only
      // that write is counted.
      const int64_t count = pc98::testing::WalkWriteFaults(
          'B', f.code, f.onward, [&] { WriteHost(w.name, previous); },
          [&] {
            beeps = pc98::BeepCount();
            written = w.save();
          },
          [&](int64_t) {
            EXPECT_FALSE(written);
            EXPECT_EQ(HostBytes(w.name), previous);
            EXPECT_EQ(std::distance(fs::directory_iterator(host_), fs::directory_iterator()), 1);
            EXPECT_EQ(pc98::BeepCount() - beeps, 2u) << "the message of the failed write";
          });
      // Proves that the walk reached each of the three operations; a change in the steps of the
      // write has to change this number too.
      EXPECT_EQ(count, 3) << "open, the bytes, the replacement";
    }
  }
  // A failed values write leaves its file marked as unwritten, so a write that succeeds clears the
  // mark for the tests that follow.
  EXPECT_TRUE(SaveLoadGrid(kDir, "SAVE", 4, 3, gridValue));
  goOnAfterExchangeFailure = false;
}

TEST_F(ExchangeFiles, ErrorTrapRecordsTheErrorAndGoesOn) {
  // Only the code is reset by hand; Guarded clears the flag itself before it runs the step.
  errorCode = 0;
  EXPECT_FALSE(Guarded([] { pc98::OpenFile("B:\\NO_SUCH.ZE2", pc98::FileMode::kInput); }));
  EXPECT_EQ(errorFlag, -1);
  EXPECT_EQ(errorCode, pc98::kFileNotFound);

  EXPECT_TRUE(Guarded([] {}));
  EXPECT_EQ(errorFlag, 0) << "cleared before the step";

  // A raised code comes through the trap unchanged, just like an error from DOS.
  EXPECT_FALSE(Guarded([] { RaiseError(101); }));
  EXPECT_EQ(errorCode, 101);

  // Without clearing, a later step that succeeds leaves the earlier error recorded.
  TrapError([] {});
  EXPECT_EQ(errorFlag, -1);
  EXPECT_EQ(errorCode, 101);
}

}  // namespace

}  // namespace zemo
