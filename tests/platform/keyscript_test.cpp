/*
 * Feeds key scripts to ParseKeyScript and compares the events or the error text that come back. A
 * script that parses gives its events in script order, and the kind of each tells which field
 * counts: the key for keys and checks, the milliseconds for waits, the name for snaps. A script
 * that does not parse gives false and a message with the line number and the piece at fault.
 * Nothing is run or waited for here.
 */
#include "platform/keyscript.h"

#include <gtest/gtest.h>

namespace pc98 {
namespace {

// Builds keys from numbers because a special key begins with a zero byte, at which a string made
// from a plain literal would end.
std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int c : b) s.push_back(static_cast<char>(c));
  return s;
}

struct KeyCase {
  const char* script;
  std::string key;
};

TEST(KeyScript, EveryKeyName) {
  // Named special keys become two bytes, zero and the code, so {F10} is 0, 68. The others become a
  // single byte: {x41} is "A", {x00} is one zero byte and not an empty key, and a doubled brace
  // stands for the brace itself.
  const KeyCase cases[] = {
      {"{F1}", Bytes({0, 59})},
      {"{F10}", Bytes({0, 68})},
      {"{S-F1}", Bytes({0, 84})},
      {"{S-F10}", Bytes({0, 93})},
      {"{HOME}", Bytes({0, 71})},
      {"{HELP}", Bytes({0, 79})},
      {"{UP}", Bytes({0, 72})},
      {"{DOWN}", Bytes({0, 80})},
      {"{LEFT}", Bytes({0, 75})},
      {"{RIGHT}", Bytes({0, 77})},
      {"{ROLLUP}", Bytes({0, 81})},
      {"{ROLLDOWN}", Bytes({0, 73})},
      {"{INS}", Bytes({0, 82})},
      {"{DEL}", Bytes({0, 83})},
      {"{ESC}", "\x1B"},
      {"{RET}", "\r"},
      {"{TAB}", "\t"},
      {"{BS}", "\b"},
      {"{{", "{"},
      {"{x41}", "A"},
      {"{x00}", Bytes({0})},
      {"a", "a"},
      {"\xEF\xBD\xB1", "\xB1"},  // half-width kana ｱ is one byte
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.script);
    std::vector<ScriptEvent> ev;
    std::string error;
    ASSERT_TRUE(ParseKeyScript(c.script, ev, error)) << error;
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].kind, ScriptEvent::kKey);
    EXPECT_EQ(ev[0].key, c.key);
  }
}

TEST(KeyScript, AByteOrderMarkAtTheStartIsNoKey) {
  std::vector<ScriptEvent> ev;
  std::string error;
  // The comment sign still counts as the first character of its line after the mark, so only "a"
  // and "b" remain.
  ASSERT_TRUE(ParseKeyScript("\xEF\xBB\xBF# comment\nab", ev, error)) << error;
  ASSERT_EQ(ev.size(), 2u);
  EXPECT_EQ(ev[0].key, "a");
  EXPECT_EQ(ev[1].key, "b");
  // The same vector is used again: a parse replaces the events it held, so a script of nothing but
  // the mark leaves it empty.
  ASSERT_TRUE(ParseKeyScript("\xEF\xBB\xBF", ev, error)) << error;
  EXPECT_TRUE(ev.empty());
  // Only at the start: elsewhere it is a character with no Shift-JIS form.
  EXPECT_FALSE(ParseKeyScript("a\xEF\xBB\xBF", ev, error));
}

TEST(KeyScript, CommandsCommentsAndLineEnds) {
  std::vector<ScriptEvent> ev;
  std::string error;
  // The comment hides the {F1} in it, and neither kind of line end makes a key. What remains is a,
  // b, the wait, the snap, three checks and one kana: eight events. A check takes a key name with
  // or without its own braces.
  ASSERT_TRUE(
      ParseKeyScript("# a comment {F1}\r\nab\n{WAIT 2500}{SNAP menu}{CHECK {ESC}}{CHECK ESC}"
                     "{CHECK x}\n\xE3\x81\x82",
                     ev, error))
      << error;
  ASSERT_EQ(ev.size(), 8u);
  EXPECT_EQ(ev[0].key, "a");
  EXPECT_EQ(ev[1].key, "b");
  EXPECT_EQ(ev[2].kind, ScriptEvent::kWait);
  EXPECT_EQ(ev[2].ms, 2500);
  EXPECT_EQ(ev[3].kind, ScriptEvent::kSnap);
  EXPECT_EQ(ev[3].name, "menu");
  EXPECT_EQ(ev[4].kind, ScriptEvent::kCheck);
  EXPECT_EQ(ev[4].key, "\x1B");
  EXPECT_EQ(ev[5].key, "\x1B");
  EXPECT_EQ(ev[6].key, "x");
  EXPECT_EQ(ev[7].key, "\x82\xA0");  // あ in Shift-JIS
}

TEST(KeyScript, MalformedLinesAreNamed) {
  // The wait of 2147483648 is one more than a signed 32-bit number holds, and the longer one must
  // not wrap round to a valid value. Signs, exponents and blanks are refused as well.
  for (const char* bad :
       {"{F11}", "{NOPE}", "{WAIT}", "{WAIT -1}", "{WAIT 1e3}", "{WAIT 2147483648}",
        "{WAIT 99999999999999999999}", "{SNAP}", "{SNAP a/b}", "{F1", "{CHECK}", "{CHECK }",
        "{CHECK {}}", "{x4G}", "{x-1}", "{x 4}", "\xFF"}) {
    SCOPED_TRACE(bad);
    std::vector<ScriptEvent> ev;
    std::string error;
    EXPECT_FALSE(ParseKeyScript(std::string("ok\n") + bad, ev, error));
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    EXPECT_NE(error.find(std::string("\"") + bad + "\""), std::string::npos) << error;
  }
}

TEST(KeyScript, TheErrorNamesThePieceThatCannotBeRead) {
  std::vector<ScriptEvent> ev;
  std::string error;
  EXPECT_FALSE(ParseKeyScript("{F1}ab{S}{RET}", ev, error));
  EXPECT_EQ(error, "key script line 1: cannot read \"{S}\"");
  // With no closing brace the piece reaches to the end of the text.
  EXPECT_FALSE(ParseKeyScript("{F1}{WAIT 10", ev, error));
  EXPECT_EQ(error, "key script line 1: cannot read \"{WAIT 10\"");
}

TEST(KeyScript, LongestWaitIsTheCounters) {
  std::vector<ScriptEvent> ev;
  std::string error;
  ASSERT_TRUE(ParseKeyScript("{WAIT 2147483647}{WAIT 0}", ev, error)) << error;
  ASSERT_EQ(ev.size(), 2u);
  EXPECT_EQ(ev[0].ms, 2147483647);
  EXPECT_EQ(ev[1].ms, 0);
}

}  // namespace
}  // namespace pc98
