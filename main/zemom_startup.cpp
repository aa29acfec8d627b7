// ZEMOM start-up: screens, start values, the exchange directory, the options of ZEMO and of the
// command line, the start file, the drive probe, the usage text and the title screen.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "common/gen2_line.h"
#include "common/gen2_text.h"
#include "common/gen_zemo_codes.h"
#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "common/gen_zemo_trap.h"
#include "main/zemom.h"
#include "platform/beep.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/program.h"
#include "platform/text.h"

namespace zemo {

namespace {

constexpr char kBanner[] = "ぜもらくⅡ  ZEMO2  Ver 1.22";
constexpr char kVersion[] = "1.22";
constexpr char kDefaultExtension[] = ".ZE2";
// Counted in bytes with the closing "\" included, which is why NormalisedDataPath cuts a long path
// one byte shorter than this.
constexpr size_t kDataPathWidth = 55;

// Both tables follow the same index order and replace colourTable as a whole, so an entry moved in
// one must move in the other.
constexpr ColourTable kNormalColours = {15, 3, 7, 2, 5, 2, 3, 1, 11, 11, 9, 10, 6};
constexpr ColourTable kMonochromeColours = {15, 7, 7, 6, 6, 3, 3, 2, 14, 14, 12, 14, 6};

constexpr char kInvalidOption[] = "起動オプションが不正です";
constexpr char kDiskNotReadyPrompt[] = "ﾃﾞｰﾀﾃﾞｨｽｸが準備されていません。(R:再試行 Q:中止)?  R";
constexpr char kUnreadablePrompt[] = "ﾃﾞｰﾀﾌｧｲﾙが読み込めません。(X:ぜもらく起動 Q:中止)?　X";

// ---- Shift-JIS positions: a "\" may be the second byte of a double-byte character.

// The byte offsets at which the characters of a text begin.
template <typename F>
void ForEachCharacter(std::string_view text, F f) {
  // Steps by whole characters, so f is never handed the second byte of a double-byte character.
  // The width must be at least 1 or the loop would not end.
  for (size_t i = 0; i < text.size();) {
    const size_t width = pc98::CharLength(text, i);
    f(i, width);
    i += width;
  }
}

// The offset of the last single-byte "\", or npos.
size_t LastBackslash(std::string_view text) {
  // The scan has to run forwards: seen from the end, a 5C byte does not tell whether it stands
  // alone. In "A\表", bytes 41 5C 95 5C, the result is 1, not 3.
  size_t found = std::string::npos;
  ForEachCharacter(text, [&](size_t i, size_t width) {
    if (width == 1 && text[i] == '\\') found = i;
  });
  return found;
}

// The test for an empty text matters: size() - 1 would wrap round to npos, the very value
// LastBackslash gives for "none", and "" would count as ending in "\".
bool EndsWithBackslash(std::string_view text) {
  return !text.empty() && LastBackslash(text) == text.size() - 1;
}

// ---- The main module's error trap: it records the error and the code goes on.

void MainErrorTrap(const pc98::DosError& error) {
  // Only a failure writes these two, so a caller clears errorFlag before each attempt and reads
  // errorCode only when the flag is set.
  errorFlag = -1;
  errorCode = static_cast<int16_t>(error.code());
}

// "ﾀ" is the kana on the Q key, so the answer also counts with kana input on.
bool AnswerIsQuit(const std::string& answer) {
  return answer == "Q" || answer == "ﾀ";
}

// Blanks count bytes of text from offset p, as far as the text goes.
void BlankOut(std::string& text, size_t p, size_t count) {
  // Blanking rather than erasing keeps every later character at its offset, on which the
  // lost-character offsets of TakeOptions depend. The second bound covers an option at the very
  // end, such as "-R" blanked with a count of 3.
  for (size_t i = p; i < p + count && i < text.size(); ++i) text[i] = ' ';
}

// The digit of an option's value; any other character, or none, counts 0.
int OptionDigit(const std::string& text, size_t at) {
  if (at >= text.size() || text[at] < '0' || text[at] > '9') return 0;
  return text[at] - '0';
}

// The name of a file in the current directory made independent of the current directory, so
// that the drive probe (which sets a drive's current directory to its root) cannot lose it.
std::string AbsoluteName(const std::string& name) {
  // Drives count from 0 for A here. The letter must be upper case for the subtraction below;
  // InitDefaults converts the whole option text before it gets this far.
  int drive = pc98::CurrentDrive();
  std::string rest = name;
  if (name.size() >= 2 && name[1] == ':') {
    drive = name[0] - 'A';
    rest = name.substr(2);
  }
  std::string prefix = std::string(1, static_cast<char>('A' + drive)) + ":";
  // A path from the root needs only its drive; anything else is relative to that drive's current
  // directory. With "\DATA" current on B, "B:DEMO.ZE2" becomes "B:\DATA\DEMO.ZE2".
  if (!rest.empty() && rest[0] == '\\') return prefix + rest;
  std::string dir = pc98::CurrentDir(drive);
  if (!EndsWithBackslash(dir)) dir += '\\';
  return prefix + dir + rest;
}

// The usage text below the banner.
constexpr const char* kUsageLines[] = {
    "",
    "",
    "",
    "",
    "     ＜オプションリスト　()内は規定値＞",
    "",
    "     -R[n]   ﾌｧｲﾙﾘｽﾄ表示列数を設定｡ n=1,3又は5 （3列表示）",
    "　　 -D[d]   [d]にﾃﾞｰﾀﾌｧｲﾙのﾄﾞﾗｲﾌﾞを指定する｡  （Aドライブ）",
    "     -P[d]   [d]にﾃﾞｰﾀﾌｧｲﾙのﾃﾞｨﾚｸﾄﾘｰを指定する｡（ﾙｰﾄﾃﾞｨﾚｸﾄﾘｰ）",
    "     -S      ﾌｧｲﾙﾘｽﾄ表示順を日付降順とする｡    （ﾌｧｲﾙ名昇順）",
    "     -B      表示色をﾓﾉｸﾛ対応とする｡  （ｶﾗｰ）",
    "     -F      FEPの自動立上を行わない｡ （自動立上する）",
    "     -X      ﾀｲﾄﾙ画面をｽｷｯﾌﾟする　　　（ﾀｲﾄﾙ表示）",
    "     -I[n]   使用ﾌﾟﾘﾝﾀｰを指定する｡    （PC-PR201）",
    "             n=1でPC-PR201、   n=2でESC/P、 n=3でLIPS、",
    "             n=4でPC-PR201ｶﾗｰ、n=5でESC/Pｶﾗｰ ",
    "",
    "     ［読み込みファイル］",
    "",
    "      拡張子を省略した場合は、[.ZE2]を自動的に付加します。ﾃﾞｨﾚｸﾄﾘｨ名を省略した",
    "      場合は、最初にｶﾚﾝﾄﾃﾞｨﾚｸﾄﾘｨ、次に、起動ｵﾌﾟｼｮﾝで指定したﾃﾞｰﾀﾃﾞｨﾚｸﾄﾘｨの順に",
};
// Printed without a line feed after it, unlike the lines of kUsageLines.
constexpr char kUsageLastLine[] = "　　　捜します。尚、読込みﾌｧｲﾙをｵﾌﾟｼｮﾝの前に指定するのも可。";
constexpr char kUsageCommand[] =
    "ZEMO2 -<ｵﾌﾟｼｮﾝ> [読込みﾌｧｲﾙ] で起動。 　例; A>ZEMO2 -DB-P\\DATA DEMO1.ZE2   ";
constexpr char kUsageDummy[] =
    "読込みﾌｧｲﾙを指定せず､且つ全て規定値で起動する場合はﾀﾞﾐｰとして[-]を付ける。";
constexpr int kUsageHighlight = 14;

// ---- The title screen

struct LogoArc {
  // Centre and radius are in the units of the 210 by 55 window set by DrawTitleLogoOutlines.
  double x, y, r, start, end;  // angles in half turns
};
constexpr LogoArc titleLogoArcs[] = {
    {30, 15, 10, 1.5, 2},   {15, 30, 5, 0.5, 1},    {15, 40, 5, 1, 1.5},    {35, 50, 5, 1.5, 0.5},
    {10, 45, 10, 1, 1.5},   {10, 25, 10, 0.5, 1},   {25, 10, 5, 1.5, 2},    {50, 5, 5, 1.5, 0.5},
    {70, 25, 10, 1, 0.5},   {55, 45, 10, 0, 1},     {75, 50, 5, 1.5, 0.5},  {90, 50, 5, 1, 0},
    {125, 5, 5, 1.5, 0.5},  {125, 20, 5, 1.5, 0.5}, {110, 45, 10, 0.5, 2},  {120, 45, 10, 0, 0.5},
    {125, 50, 5, 1, 2},     {140, 5, 5, 1.5, 0.5},  {160, 25, 10, 1, 0.5},  {145, 45, 10, 0, 1},
    {165, 50, 5, 1.5, 0.5}, {205, 5, 5, 1.5, 0.5},  {205, 50, 5, 1.5, 0.5},
};
constexpr double kHalfTurn = 3.14159;

// Every move is relative, so each string starts where the one before it ended, and the colour and
// scale set in the first hold for the rest. Changing one string or the order shifts all that
// follows.
constexpr const char* kLogoStrokes[] = {
    "C14S4R40D15BG10L15BG5D10BF5R20BD10L25BH10U20BE10R15Be5L30U10",
    "BR45R5D10L5U10",
    "BF25L25U10R25BM-15,+30R20BD10L30U10",
    "BM+40,+5U50R10D50BM+15,-5U20L10U10R10U5L10U10R25BD10L5D5R5BD10L5D25U25L10BU10R10U5L10"
    "BM+20,+35D5BM+5,-50R5D10L5U10",
    "BF25L25U10R25BM-15,+30R20BD10L30U10",
    "BM+70,-45L30D10R5D35L5D10R30BU10U35BL10L5D35R5U35",
};
// Relative moves again, from one enclosed area to the next. Each fill stops at colour 14, the
// outlines' colour, so a gap in an outline would let the paint run out.
constexpr const char* kLogoPaints[] = {
    "P15,14 BR45P15,14 BR5P15,14",
    "BM-5,+15P15,14 BD30P15,14",
    "BM+40,-45P15,14 BR15P15,14 BF10P15,14 BG10P15,14",
    "BD25P15,14 BR20P15,14 BM+15,-45P15,14 BR5P15,14",
    "BM-5,+15P15,14 BD30P15,14",
    "BM+40,-45P13,14",
};
constexpr int kLogoColour = 14;
constexpr int kLogoPaintDotColour = 15;

constexpr const char* kTitleItems[] = {" 新規入力 ", " ﾌｧｲﾙ読込 ", "  終　了  "};
constexpr int kTitleItemRow = 18;
constexpr int kItemColour = 7;
constexpr int kCurrentItemColour = 15;

struct TitlePaletteEntry {
  int entry;
  int grb;
};
// Applied only once the title screen is fully drawn; until then these entries are black.
constexpr TitlePaletteEntry kTitlePalette[] = {{10, 0xFFF}, {11, 0x777}, {12, 0xAAA},
                                               {13, 0x00F}, {14, 0xFFF}, {15, 0x00A}};

// Columns 23, 36 and 49: each caption is 10 columns wide, which leaves 3 between items for the
// frames.
int TitleItemColumn(int item) {
  return 13 * item + 10;
}

void ShowTitleItem(int item, int colour) {
  pc98::Locate(kTitleItemRow, TitleItemColumn(item));
  pc98::SetColour(colour);
  pc98::Print(kTitleItems[item - 1]);
}

// Two rings round an item: light above and left, dark below and right.
void DrawItemFrame(int column) {
  // The text cell is 8 dots wide and, with 20 rows on 400 lines, 20 high: column 23 of row 18
  // starts at dot 176, 340, and the inner ring runs from 175, 340 to 255, 360. The two lines come
  // after the box because they recolour its lower and right sides.
  for (int j = 0; j <= 1; ++j) {
    const int left = 8 * column - 9 - j;
    const int top = 340 - j;
    const int right = 8 * column + 71 + j;
    const int bottom = 360 + j;
    pc98::Box(left, top, right, bottom, 11);
    pc98::Line(left, bottom, left + 2 * j + 80, bottom, 10);
    pc98::Line(right, top, right, top + 2 * j + 20, 10);
  }
}

}  // namespace

void DrawTitleLogoOutlines() {
  // Window and viewport have the same size, so one unit is one dot. Both stay set on return
  // because PaintTitleLogo works in the same coordinates.
  pc98::Window(0, 0, 210, 55);
  pc98::View(215, 100, 425, 155);
  for (const LogoArc& a : titleLogoArcs) {
    pc98::Circle(a.x, a.y, a.r, kLogoColour, a.start * kHalfTurn, a.end * kHalfTurn);
  }
  // Puts the drawing position at a known point, from which the relative strokes start.
  pc98::PSet(0, 0);
  for (const char* stroke : kLogoStrokes) pc98::Draw(stroke);
}

void PaintTitleLogo() {
  // The starting point of the relative paint moves, just inside the first outline. The dot has the
  // colour of the first fill, so it does not show.
  pc98::PSet(2, 2, kLogoPaintDotColour);
  for (const char* paint : kLogoPaints) pc98::Draw(paint);
  pc98::ResetWindow();
  pc98::ResetView();
}

namespace {

void DrawTitleLogo() {
  DrawTitleLogoOutlines();
  PaintTitleLogo();
}

}  // namespace

// ---- Start-up

int Startup() {
  pc98::SetRowMode(25);
  pc98::SetScrollWindow(1, 25);
  pc98::SetFunctionKeyLine(false);
  pc98::SelectGraphicsMode();
  // The analog mode starts with both pages clear.
  pc98::SetActivePage(1);
  pc98::ClearGraphics();
  pc98::SetActivePage(0);
  pc98::SetDisplayedPage(0);
  pc98::SetCursorVisible(true);
  ClearTextAndGraphics();
  pc98::NewLine();
  pc98::Print(kBanner);
  pc98::NewLine();

  bool skipTitle = false;
  // Must come before ProbeDrives: the start file's name is completed from the current directories,
  // which the probe changes to the roots.
  InitDefaults(skipTitle);
  ProbeDrives();
  // A start file takes precedence over option X. A refused one has left startFile empty, so the
  // start goes on as if none had been named.
  if (!startFile.empty()) return kLoadStartFileRequest;
  if (skipTitle) return kNewDataRequest;
  return ShowTitleScreen();
}

void SetStartValues() {
  ConditionRecord& r = conditionRecord;
  r.monochrome = 0;
  r.fepFlag = 0;
  r.dataDrive = "A:";
  r.dataPath = "\\";
  r.fileMask = "*.*";
  r.listByDate = 0;
  r.listColumns = 3;
  r.printerType = 1;
  r.printFlags = 7;
  startFile.clear();
  colourTable = kNormalColours;
}

std::string ChooseTempDir(std::string_view temp, std::string_view tmp) {
  std::string dir(temp);
  // The trim only decides whether there is a value; the text itself is used as it stands.
  if (Trim(dir).empty()) dir = tmp;
  if (Trim(dir).empty()) return "A:\\";
  // File names are appended directly to the directory, so "C:\TMP" becomes "C:\TMP\" while "C:\"
  // stays as it is.
  if (!EndsWithBackslash(dir)) dir += '\\';
  return dir;
}

void InitDefaults(bool& skipTitle) {
  SetStartValues();
  tempDir = ChooseTempDir(pc98::Environ("TEMP"), pc98::Environ("TMP"));
  // A text that lost characters with no Shift-JIS form on its way in still counts as given, even
  // when nothing of it is left.
  bool given = false;
  const auto take = [&](const std::string& text, const std::vector<size_t>& lostAt) {
    if (Trim(text).empty() && lostAt.empty()) return;
    given = true;
    ParseOptions(UpperCase(text), skipTitle, lostAt);
  };
  // The command line comes second so that it overrides ZEMO: "-S0" there undoes a "-S" from the
  // environment. B, F and X have no opposite and stay on once given.
  take(pc98::Environ("ZEMO"), pc98::EnvironLostAt("ZEMO"));
  take(pc98::CommandTail(), pc98::CommandTailLostAt());
  // A lone "-" counts as given, which is how a start with nothing but default values gets past the
  // usage text.
  if (!given) ShowUsage();
}

void ParseOptions(const std::string& optionText, bool& skipTitle,
                  const std::vector<size_t>& lostAt) {
  std::string work = Trim(optionText);
  // The places of the lost characters in the working text.
  const size_t lead = optionText.size() - TrimLeft(optionText).size();
  // Trimming moved the text to the left, so the offsets move with it: in "  -DB" offset 4 becomes
  // 2, the place of the drive letter. Losses within the leading blanks count as at the start.
  std::vector<size_t> lost;
  for (size_t at : lostAt) lost.push_back(at < lead ? 0 : at - lead);
  // A "-" that lost its letter is no lone "-".
  if (work == "-" && lost.empty()) work.clear();
  if (!TakeOptions(work, skipTitle, lost)) {
    ShowMessage(kInvalidOption, colourTable[kMessageColour]);
    EndMainProgram();
  }
  // What is left of a name that lost characters would name another file.
  if (!lost.empty()) return RefuseStartFile();
  // Options may stand on either side of the name and have left blanks there: "-B DEMO" is now
  // three blanks and "DEMO".
  work = Trim(work);
  if (work.empty()) return;
  CheckStartFile(work);
}

bool TakeOptions(std::string& work, bool& skipTitle, const std::vector<size_t>& lostAt) {
  ConditionRecord& r = conditionRecord;
  // An option whose letter or value lost a character would take another letter or a shortened
  // value: a data directory cut short, another drive.
  const auto lostWithin = [&](size_t from, size_t to) {
    // Both ends count, because an offset marks the gap where a character vanished: a loss at the
    // end of a value carries the offset just behind it.
    return std::any_of(lostAt.begin(), lostAt.end(),
                       [&](size_t at) { return at >= from && at <= to; });
  };
  // Each case blanks or erases its "-", so the search can restart from the front and still ends. A
  // "-" begins an option wherever it stands, so a start file's name cannot contain one.
  for (size_t p = work.find('-'); p != std::string::npos; p = work.find('-')) {
    // A "-" at the very end gives '\0', which no case takes, and so ends as an invalid option.
    const char letter = p + 1 < work.size() ? work[p + 1] : '\0';
    const size_t valueAt = p + 2;
    const bool hasValue = valueAt < work.size();
    if (lostWithin(p + 1, p + 1)) return false;
    // R, I, D and S read the character after their letter, whatever it is.
    if (std::string_view("RIDS").find(letter) != std::string_view::npos &&
        lostWithin(valueAt, valueAt)) {
      return false;
    }
    switch (letter) {
      case 'R': {
        const int n = OptionDigit(work, valueAt);
        // "-R5" gives 5; "-R2" and a bare "-R" give 3.
        r.listColumns = static_cast<int16_t>(n == 1 || n == 3 || n == 5 ? n : 3);
        BlankOut(work, p, 3);
        break;
      }
      case 'I': {
        const int n = OptionDigit(work, valueAt);
        r.printerType = static_cast<int16_t>(n >= 1 && n <= 4 ? n : 1);
        BlankOut(work, p, 3);
        break;
      }
      case 'D':
        // A drive needs its letter: "-D" at the very end names none.
        if (!hasValue) return false;
        r.dataDrive = std::string(1, work[valueAt]) + ":";
        BlankOut(work, p, 3);
        break;
      case 'S': {
        // The value is optional. In "-S-X" or "-S DEMO" the next character is not part of the
        // option, so only two are blanked and the "-" of "-X" survives. Any other character is
        // taken as the value: "1" sorts by date, the rest do not.
        const char c = hasValue ? work[valueAt] : '\0';
        if (c == '-' || c == ' ' || c == '\0') {
          r.listByDate = 1;
          BlankOut(work, p, 2);
        } else {
          r.listByDate = c == '1' ? 1 : 0;
          BlankOut(work, p, 3);
        }
        break;
      }
      case 'P': {
        // A following "-" is looked for first, and a blank ends the value only when there is none.
        // "-P\DATA DEMO1.ZE2" gives "\DATA" and leaves the name; in "-P\DATA -B" the value
        // includes the blank, which NormalisedDataPath drops.
        size_t end = work.find('-', valueAt);
        if (end == std::string::npos) end = work.find(' ', valueAt);
        if (lostWithin(valueAt, end == std::string::npos ? work.size() : end)) return false;
        const std::string value =
            hasValue
                ? work.substr(valueAt, end == std::string::npos ? std::string::npos : end - valueAt)
                : "";
        r.dataPath = NormalisedDataPath(value);
        if (end == std::string::npos) {
          work.erase(p);
        } else {
          BlankOut(work, p, end - p);
        }
        break;
      }
      case 'B':
        r.monochrome = -1;
        // Messages shown from here on, the one for an invalid option included, already use these
        // colours.
        colourTable = kMonochromeColours;
        BlankOut(work, p, 2);
        break;
      case 'F':
        r.fepFlag = -1;
        BlankOut(work, p, 2);
        break;
      case 'X':
        skipTitle = true;
        BlankOut(work, p, 2);
        break;
      default:
        return false;
    }
  }
  return true;
}

std::string NormalisedDataPath(std::string_view value) {
  std::string path = TrimRight(value);
  // Runs first so that path[0] exists below even for an empty value, which becomes "\". "DATA "
  // ends up as "\DATA\".
  if (!EndsWithBackslash(path)) path += '\\';
  if (path[0] != '\\') path.insert(0, 1, '\\');
  if (path.size() > kDataPathWidth) {
    // One byte is kept free for the "\" that the cut may have removed: 54 and 1 make the full 55.
    path = CutText(path, kDataPathWidth - 1);
    if (!EndsWithBackslash(path)) path += '\\';
  }
  return path;
}

// ---- The start file

std::string WithDefaultExtension(const std::string& name) {
  // Only the file's own name counts: a "." in a directory name is no extension.
  if (BareName(name).find('.') != std::string::npos) return name;
  // "B:\V1.0\DEMO" comes here and gets ".ZE2", while "DEMO." counts as having an extension and is
  // kept.
  return name + kDefaultExtension;
}

std::string BareName(const std::string& name) {
  // A drive is taken to be the first two characters. The min keeps substr from throwing on a name
  // that is only ":".
  std::string rest =
      name.find(':') != std::string::npos ? name.substr(std::min<size_t>(2, name.size())) : name;
  const size_t slash = LastBackslash(rest);
  return slash == std::string::npos ? rest : rest.substr(slash + 1);
}

std::string DataNameOf(const std::string& bareName) {
  // Splits at the first ".", so "DEMO.ZE2" becomes "DEMO    .ZE2". The fixed width of 8 lets
  // AskFileName take the base back as the first 8 bytes.
  const size_t dot = bareName.find('.');
  const std::string base = bareName.substr(0, dot);
  const std::string extension = dot == std::string::npos ? "" : bareName.substr(dot + 1);
  return FitText(base, 8) + "." + CutText(extension, 3);
}

void RefuseStartFile() {
  std::string answer;
  AskKey(kUnreadablePrompt, answer, colourTable[kMessageColour]);
  // Any other answer goes on without a start file.
  if (AnswerIsQuit(answer)) EndMainProgram();
  // The options of ZEMO may already have set a start file before the command line's was refused.
  startFile.clear();
  pc98::CloseAllFiles();
}

void CheckStartFile(std::string name) {
  name = WithDefaultExtension(name);
  const std::string bare = BareName(name);
  // Equal only when BareName found neither drive nor directory to remove.
  const bool mayUseDataDir = bare == name;
  conditionRecord.dataName = DataNameOf(bare);
  bool inDataDir = false;
  for (;;) {
    // Each round tries one name. It ends with the file found, the file refused or the program
    // ended; otherwise the next round repeats the name after a disk prompt or tries the data
    // directory.
    errorFlag = 0;
    try {
      // Opened only to learn whether it can be read, and closed at once.
      pc98::CloseFile(pc98::OpenFile(name, pc98::FileMode::kInput));
    } catch (const pc98::DosError& error) {
      MainErrorTrap(error);
    }
    if (errorFlag == 0) {
      // A name from the data directory already has its drive and a path from the root, so it needs
      // no completing.
      startFile = inDataDir ? name : AbsoluteName(name);
      return;
    }
    std::string answer;
    if (errorCode == pc98::kDiskNotReady) {
      pc98::Beep();
      pc98::Beep();
      AskKey(kDiskNotReadyPrompt, answer, colourTable[kMessageColour]);
      if (AnswerIsQuit(answer)) EndMainProgram();
    } else if (errorCode == pc98::kFileNotFound && mayUseDataDir && !inDataDir) {
      // Drive "A:", path "\DATA\" and "DEMO.ZE2" make "A:\DATA\DEMO.ZE2". inDataDir keeps the
      // prefix from being added twice, so a second "not found" leads to the refusal.
      name = std::string(conditionRecord.dataDrive) + TrimRight(conditionRecord.dataPath) + name;
      inDataDir = true;
    } else {
      return RefuseStartFile();
    }
    pc98::CloseAllFiles();
  }
}

// ---- Drives, usage text, title screen

void ProbeDrives() {
  int drive = pc98::kDriveCount;
  // Goes down from the highest possible drive and stops at the first that answers. A drive without
  // a disk also counts, since "not ready" still shows that it exists. If none answers, 0 is
  // stored.
  for (; drive >= 1; --drive) {
    errorFlag = 0;
    try {
      pc98::ChangeDir(std::string(1, static_cast<char>('A' + drive - 1)) + ":\\");
    } catch (const pc98::DosError& error) {
      MainErrorTrap(error);
    }
    if (errorFlag == 0 || errorCode == pc98::kDiskNotReady) break;
  }
  conditionRecord.lastDrive = static_cast<int16_t>(drive);
}

void ShowUsage() {
  pc98::Locate(3, 1);
  for (const char* line : kUsageLines) {
    pc98::Print(line);
    pc98::NewLine();
  }
  pc98::Print(kUsageLastLine);
  const int colour = pc98::Colour();
  pc98::SetColour(kUsageHighlight);
  // Rows 4 and 5 fall on empty lines at the top of kUsageLines, so the highlighted text covers
  // nothing.
  pc98::Locate(4, 4);
  pc98::Print(kUsageCommand);
  pc98::Locate(5, 4);
  pc98::Print(kUsageDummy);
  pc98::SetColour(colour);
  pc98::SetCursorVisible(true);
  // The text has to wait for a key, because EndMainProgram clears the screen.
  pc98::WaitKey();
  EndMainProgram();
}

int ShowTitleScreen() {
  // DrawItemFrame's fixed dot positions fit row 18 only in this mode.
  pc98::SetRowMode(20);
  ClearTextAndGraphics();
  // All six colours are black while the frames and the logo are drawn, so the picture appears at
  // once when kTitlePalette is set.
  for (int entry = 10; entry <= 15; ++entry) pc98::SetPalette(entry, 0x000);
  if (conditionRecord.monochrome == 0) {
    DrawBevelFrame(10, 11, 2, 80, 20, 559, 323);
    DrawBevelFrame(10, 11, 2, 80, 325, 559, 375);
  }
  DrawTitleLogo();

  pc98::Locate(10, 37);
  pc98::SetCursorVisible(false);
  pc98::SetColour(kItemColour);
  pc98::Print(std::string("Ver ") + kVersion);
  for (int item = 1; item <= 3; ++item) {
    ShowTitleItem(item, kItemColour);
    if (conditionRecord.monochrome == 0) DrawItemFrame(TitleItemColumn(item));
  }
  for (const TitlePaletteEntry& p : kTitlePalette) pc98::SetPalette(p.entry, p.grb);

  int item = 1;
  int result = 0;
  while (result == 0) {
    // Redrawn on each pass, so a key that is not handled simply leaves the same item marked.
    ShowTitleItem(item, kCurrentItemColour);
    const std::string key = UpperCase(pc98::WaitKey());
    if (key == pc98::SpecialKey(pc98::kRight)) {
      ShowTitleItem(item, kItemColour);
      // Goes 1, 2, 3 and back to 1, since 3 % 3 + 1 is 1.
      item = item % 3 + 1;
    } else if (key == pc98::SpecialKey(pc98::kLeft)) {
      ShowTitleItem(item, kItemColour);
      item = item == 1 ? 3 : item - 1;
    } else if (key == std::string(1, pc98::kReturn)) {
      if (item == 3) {
        ClearTextAndGraphics();
        EndMainProgram();
      }
      result = item == 1 ? kNewDataRequest : kLoadRequest;
    }
  }

  pc98::ResetWindow();
  pc98::ResetView();
  // The menus and the key line use row 25, which the 20-row mode does not have.
  pc98::SetRowMode(25);
  pc98::SetScrollWindow(1, 25);
  ClearTextAndGraphics();
  return result;
}

// Draws depth + 1 nested rings, each one dot further in, the lower and right sides in the dark
// colour. The fill must come in the first pass, between box and lines: it stops only at the light
// colour, so the ring has to be closed in it and not yet recoloured. It starts one dot inside the
// lower right corner, and the inner rings are then drawn over it.
void DrawBevelFrame(int light, int dark, int depth, int x1, int y1, int x2, int y2) {
  for (int k = 0; k <= depth; ++k) {
    pc98::Box(x1 + k, y1 + k, x2 - k, y2 - k, light);
    if (k == 0) pc98::Paint(x2 - k - 1, y2 - k - 1, 12, light);
    pc98::Line(x1 + k, y2 - k, x2 - k, y2 - k, dark);
    pc98::Line(x2 - k, y1 + k, x2 - k, y2 - k, dark);
  }
}

}  // namespace zemo
