// GEN_ZEMO: the state and values exchange files.
#pragma once

#include <string>
#include <string_view>
#include "common/gen_zemo_array.h"
#include "common/gen_zemo_record.h"

namespace zemo {

// The exchange files' own names, appended directly to the exchange directory.
inline constexpr std::string_view kStateFileName = "~zemo_c.$$$";
inline constexpr std::string_view kValuesFileName = "~zemo_v.$$$";
// The editor's cell texts, one quoted line per row.
inline constexpr std::string_view kRowsFileName = "~zemo_m.$$$";

// The contents of the state file and of the values file. Parsing checks the counts (0, or 2 to 50)
// and the length before it touches the targets, so a refused file changes nothing; bytes after
// the data are ignored.
std::string StateFileBytes(const ColourTable& colours, const ConditionRecord& record,
                           const RealArray& xCoords, const RealArray& yCoords,
                           const RealArray& columnMeans, const RealArray& rowMeans);
bool ParseStateFile(std::string_view bytes, ColourTable& colours, ConditionRecord& record,
                    RealArray& xCoords, RealArray& yCoords, RealArray& columnMeans,
                    RealArray& rowMeans);
std::string ValuesFileBytes(int xPointCount, int yPointCount, const RealArray& values);
bool ParseValuesFile(std::string_view bytes, int xPointCount, int yPointCount, RealArray& values);

// The length of the state file for the counts, and whether counts are possible ones (0 before
// any data exist, else 2 to 50).
int StateFileSize(int xPointCount, int yPointCount);
bool ValidPointCount(int count);

// Mode "SAVE" (exactly these capitals) writes directory + "~zemo_c.$$$", any other mode reads it
// and replaces the record, the colours and the four arrays with their new bounds. A file that is
// missing, short or holds impossible counts ends the program with a message naming it; so does a
// failed write. With goOnAfterExchangeFailure set the message is shown instead, the result is
// false and a refused file has changed nothing. True when done.
bool SaveLoadState(const std::string& directory, const std::string& mode, ColourTable& colours,
                   ConditionRecord& record, RealArray& xCoords, RealArray& yCoords,
                   RealArray& columnMeans, RealArray& rowMeans);
// Mode "SAVE" writes directory + "~zemo_v.$$$" over the given counts, any other mode reads it into
// values, resized to (0 to xPointCount, 0 to yPointCount). Failures end the program as above.
bool SaveLoadGrid(const std::string& directory, const std::string& mode, int xPointCount,
                  int yPointCount, RealArray& values);

// A child that cannot read or write its exchange files cannot do its work or hand it back, so it
// ends with the message. The main program holds the master copy of the data and sets this: a
// failed write or read then shows its message on row 25 for the usual 2 seconds and gives false;
// the caller refuses the step that needed the file, or keeps what it had before the child.
extern bool goOnAfterExchangeFailure;
// Set while the values file lags behind gridValue: its last write failed, or a child that may
// have rewritten it ended abnormally. Cleared by the next good write.
extern bool valuesFileUnwritten;
// Whether directory + "~zemo_v.$$$" holds the values of the counts (it may hold more).
bool ValuesFileWhole(const std::string& directory, int xPointCount, int yPointCount);

// Whether the text exchange file at path (the rows file) can be read for lineCount lines. Every
// line is written with its end, so a file that stops inside a line was cut short.
bool ExchangeLinesWhole(const std::string& path, int lineCount);

// The row-25 messages of an exchange file that could not be written or read (the main program's
// way).
void ShowFailedWrite(const std::string& path);
void ShowFailedRead(const std::string& path);

}  // namespace zemo
