// The Minitel commands in scripts on the virtual clock: what goes out on the
// line and at what pace, what the waits find in the received stream and on
// the page, their time-outs, Ctrl-Break, and their argument lists.
#include <gtest/gtest.h>

#include <string>

#include "minitel_fixture.h"

using namespace std::string_literals;
#include "videotex/page_text.h"

namespace korvan {
namespace {

using script::ScriptValueType;

constexpr pc::Nanos kMs = pc::kNanosPerMilli;

TEST(MinitelCommandTable, NamesAndIndexes) {
  const struct {
    const char* name;
    uint16_t index;
  } cases[] = {{"SEND", 1},     {"WAITOUTEMPTY", 2}, {"WAITFLOWSTR", 5}, {"RECEIVESTR", 9}, {"GETC18", 11},
               {"WAITXY", 15},  {"ENVOI", 16},       {"CNXFIN", 24},     {"EXCLUDEALL", 27}, {"SENDX", 0},
               {"send", 0},     {"", 0},             {"PRINT", 0},
               // names of one length ending alike, and near misses of them
               {"GUIDE", 19},   {"SUITE", 23},       {"EXCLUDEMODE", 25}, {"EXCLUDELINE", 26}, {"XEND", 0},
               {"SUITF", 0},    {"EXCLUDEMOBE", 0},  {"WAITOUTEMPTYWAITOU", 0}};
  for (const auto& c : cases) EXPECT_EQ(MinitelCommandLookup(ShortString(c.name)), c.index) << c.name;
}

TEST(MinitelCommandTable, AnIndexOutsideTheTableIsAnInternalError) {
  for (uint16_t index : {0, 28, 0xFFFF}) {
    MinitelFixture f;
    f.engine.errorFlag = false;
    script::ResultCell cell;
    script::SetLong(cell.cell, 7);
    EXPECT_TRUE(MinitelCommandCall(f.commands, f.engine, index, cell.cell));
    EXPECT_EQ(cell.cell.type, ScriptValueType::WORD);
    EXPECT_EQ(script::RawValue32(cell.cell), 0u);
    ASSERT_EQ(f.output.size(), 1u) << index;
    EXPECT_TRUE(f.output[0].ends_with(": Erreur interne")) << f.output[0];
  }
}

TEST(MinitelSend, FiveBytesPacedTwoTicksApartAndTheCountOfTexts) {
  MinitelFixture f;
  f.Run({"DEFWORD W", "W = SEND('ABC', 'DE')"});
  EXPECT_TRUE(f.output.empty()) << f.output[0];
  EXPECT_EQ(f.Number("W"), 5u);
  ASSERT_EQ(f.peer.heardText, "ABCDE");
  // Two ticks of the counter lie between one byte and the next: more than
  // one whole tick of time, less than two plus a character.
  for (size_t i = 1; i < f.peer.heard.size(); ++i) {
    const pc::Nanos gap = f.peer.heard[i].when - f.peer.heard[i - 1].when;
    EXPECT_GE(gap, kTickNs) << i;
    EXPECT_LE(gap, 2 * kTickNs + kLine1200.CharTimeNs()) << i;
  }
}

TEST(MinitelSend, CountsCharactersGivenAndSendsTheirVideotexBytes) {
  MinitelFixture f;
  f.Run({"DEFWORD W", "DEFWORD E", "W = SEND('\x82')", "E = SEND('')"});
  EXPECT_EQ(f.Number("W"), 1u);
  EXPECT_EQ(f.Number("E"), 0u);
  EXPECT_EQ(f.peer.heardText, "\x19\x42" "e");  // SS2, acute accent, e
}

TEST(MinitelSend, ALongAccentedTextGoesWholeInSeveralConversions) {
  MinitelFixture f;
  const std::string text(100, '\x82');  // 300 videotex bytes
  f.Run({"DEFWORD W", "W = SEND('" + text + "')"});
  EXPECT_EQ(f.Number("W"), 100u);
  std::string expected;
  for (int i = 0; i < 100; ++i) expected += "\x19\x42" "e";
  EXPECT_EQ(f.peer.heardText, expected);
}

TEST(MinitelSend, TextsBeforeABadArgumentAreSentAndTheScriptStops) {
  MinitelFixture f;
  f.Run({"DEFWORD W", "W = SEND('AB', 5)", "PRINT('jamais')"});
  EXPECT_EQ(f.peer.heardText, "AB");
  EXPECT_EQ(f.Number("W"), 0u);
  ASSERT_EQ(f.output.size(), 1u);
  EXPECT_EQ(f.output[0], "*** Erreur Ligne 2 (Col.16,\"5\") : Syntaxe incorrecte");
}

TEST(MinitelSend, CtrlBreakDuringThePacingEndsTheScript) {
  MinitelFixture f;
  f.BreakAfter(150 * kMs);
  f.Run({"DEFWORD W", "W = SEND('ABCDEFGH')", "PRINT('jamais')"});
  EXPECT_LT(f.peer.heardText.size(), 8u);
  EXPECT_GE(f.peer.heardText.size(), 1u);
  EXPECT_LT(f.Seconds(), 0.3);
  ASSERT_EQ(f.output.size(), 1u);
  EXPECT_TRUE(f.output[0].ends_with(": Interruption externe")) << f.output[0];
}

TEST(MinitelKeys, EachSendsSepAndItsLetterAtOnce) {
  const struct {
    const char* command;
    char letter;
  } cases[] = {{"ENVOI", 'A'},      {"RETOUR", 'B'},   {"REPETITION", 'C'}, {"GUIDE", 'D'},  {"ANNULATION", 'E'},
               {"SOMMAIRE", 'F'},   {"CORRECTION", 'G'}, {"SUITE", 'H'},    {"CNXFIN", 'I'}};
  for (const auto& c : cases) {
    MinitelFixture f;
    f.Run({c.command});
    EXPECT_TRUE(f.output.empty()) << c.command;
    EXPECT_EQ(f.peer.heardText, std::string("\x13") + c.letter) << c.command;
    // Both bytes back to back, at the line's own pace.
    ASSERT_EQ(f.peer.heard.size(), 2u);
    EXPECT_LE(f.peer.heard[1].when - f.peer.heard[0].when, kLine1200.CharTimeNs() + kMs);
  }
}

TEST(MinitelKeys, TakeNoParentheses) {
  MinitelFixture f;
  f.Run({"ENVOI(1)"});
  ASSERT_EQ(f.output.size(), 1u);
  EXPECT_EQ(f.output[0], "*** Erreur Ligne 1 (Col.6,\"(\") : Trop de param\x82tres");
  EXPECT_EQ(f.peer.heardText, "\x13" "A");  // the key went before the leftover was seen
}

TEST(MinitelSettings, SetTimeoutGivesThePreviousAndBoundsTheNextWait) {
  MinitelFixture f;
  f.commands.commandTimeout = 1234;  // a run before; the script start resets it
  f.Run({"DEFWORD P", "DEFWORD Q", "DEFBOOL B", "P = SETTIMEOUT(3000)", "B = WAITFLOW('X')", "Q = SETTIMEOUT(0)"});
  EXPECT_EQ(f.Number("P"), 10000u);
  EXPECT_EQ(f.Number("Q"), 3000u);
  EXPECT_FALSE(f.Bool("B"));
  // 3000 ms is 54 ticks.
  EXPECT_NEAR(f.Seconds(), 54 * kTickNs / 1e9, 0.06);
}

TEST(MinitelSettings, GetC18IsTheTickCountAsALong) {
  MinitelFixture f;
  f.m.RunFor(2 * pc::kNanosPerSecond);
  f.Run({"DEFLONG T", "T = GETC18"});
  EXPECT_EQ(f.Var("T").type, ScriptValueType::LONG);
  EXPECT_EQ(f.Number("T"), f.ticksAtEnd);
  EXPECT_GE(f.Number("T"), 36u);
}

TEST(MinitelWaitFlow, BelowOneTickFailsAtOnceEvenWithTheBytesArriving) {
  MinitelFixture f;
  f.peer.SendAfter(0, "AB");
  f.m.RunFor(30 * kMs);  // AB waits in the receive ring
  ASSERT_EQ(f.port.receiveRing.count, 2u);
  f.Run({"DEFBOOL B", "B = WAITFLOW('AB', 50)"});
  EXPECT_FALSE(f.Bool("B"));
  EXPECT_LT(f.Seconds(), 0.031);
  EXPECT_EQ(f.port.receiveRing.count, 2u);  // the time was tested before any byte was taken
}

TEST(MinitelWaitFlow, PatternsOnStreams) {
  const struct {
    const char* name;
    std::string pattern;  // as written in the script
    std::string stream;
    bool found;
    std::string matched;
  } cases[] = {
      {"plain", "'OK'", "xxOKyy", true, "OK"},
      {"wildcards 1", "'ID'#1#1", "--ID42--", true, "ID42"},
      {"wildcards 0", "'ID'#0#0", "IDx\x1B", true, "IDx\x1B"},
      {"simple restart loses the overlap", "'AAB'", "AAAB", false, ""},
      {"AAB on AABX", "'AAB'", "AABX", true, "AAB"},
      {"restart on the mismatching byte", "'ABC'", "ABABC", true, "ABC"},
      {"received NULs are no bytes", "'A'#1'C'", "A\0\0BC"s, true, "ABC"},
      {"empty pattern", "''", "", true, ""},
      {"not there", "'XY'", "XZY", false, ""},
  };
  for (const auto& c : cases) {
    MinitelFixture f;
    f.peer.SendAfter(0, c.stream);
    f.Run({"DEFBOOL B", "DEFSTR S", "S = WAITFLOWSTR(" + c.pattern + ", 500)"});
    EXPECT_TRUE(f.output.empty()) << c.name;
    EXPECT_EQ(f.Text("S"), c.matched) << c.name;

    MinitelFixture g;
    g.peer.SendAfter(0, c.stream);
    g.Run({"DEFBOOL B", "B = WAITFLOW(" + c.pattern + ", 500)"});
    EXPECT_EQ(g.Bool("B"), c.found) << c.name;
  }
}

TEST(MinitelWaitFlow, TheTimeOutCoversTheWholeWait) {
  MinitelFixture f;
  // A byte every 100 ms never lets a 1-second wait see its pattern.
  for (int i = 0; i < 30; ++i) f.peer.SendAfter(i * 100 * kMs, "x");
  f.Run({"DEFBOOL B", "B = WAITFLOW('Z', 1000)"});
  EXPECT_FALSE(f.Bool("B"));
  EXPECT_NEAR(f.Seconds(), 18 * kTickNs / 1e9, 0.06);
}

TEST(MinitelCounts, ZeroSucceedsAtOnce) {
  MinitelFixture f;
  f.Run({"DEFBOOL B", "DEFSTR S", "S = 'x'", "B = WAITXDATAS(0, 0)", "S = RECEIVESTR(0, 0)"});
  EXPECT_TRUE(f.Bool("B"));
  EXPECT_EQ(f.Text("S"), "");
  EXPECT_EQ(f.Var("S").type, ScriptValueType::STR);
  EXPECT_LT(f.Seconds(), 0.001);
}

TEST(MinitelCounts, ReceiveOnAQuietLineIsEmptyAfterItsTimeOut) {
  MinitelFixture f;
  f.Run({"DEFSTR S", "S = 'x'", "S = RECEIVESTR(3, 1000)"});
  EXPECT_EQ(f.Text("S"), "");
  EXPECT_NEAR(f.Seconds(), 18 * kTickNs / 1e9, 0.06);
}

TEST(MinitelCounts, BytesAsReceivedWithoutNuls) {
  MinitelFixture f;
  f.peer.SendAfter(0, "X\0Y\x1BZ"s);
  f.Run({"DEFSTR S", "DEFBOOL B", "DEFBOOL C", "S = RECEIVESTR(3, 1000)", "B = WAITXDATAS(1, 1000)",
         "C = WAITXDATAS(1, 1000)"});
  EXPECT_EQ(f.Text("S"), "XY\x1B");
  EXPECT_TRUE(f.Bool("B"));  // Z
  EXPECT_FALSE(f.Bool("C"));
  EXPECT_EQ(f.Var("S").type, ScriptValueType::STR);
}

TEST(MinitelCounts, BytesTakenBeforeATimeOutAreLost) {
  MinitelFixture f;
  f.peer.SendAfter(0, "AB");
  f.Run({"DEFSTR S", "DEFBOOL B", "S = RECEIVESTR(3, 500)", "B = WAITXDATAS(1, 100)"});
  EXPECT_EQ(f.Text("S"), "");
  EXPECT_FALSE(f.Bool("B"));
}

TEST(MinitelSilence, CasesOnTheVirtualClock) {
  const struct {
    const char* name;
    std::string script;
    pc::Nanos lastByteAt;  // -1: a quiet line
    bool result;
    double seconds;
  } cases[] = {
      {"time-out shorter than the silence", "B = WAITSILENCE(500, 100)", -1, false, 1 * kTickNs / 1e9},
      {"quiet line", "B = WAITSILENCE(500, 2000)", -1, true, 9 * kTickNs / 1e9},
      {"zero silence", "B = WAITSILENCE(0, 2000)", 0, true, 0},
      {"after the last byte", "B = WAITSILENCE(500, 3000)", 300 * kMs, true, 0.3 + 9 * kTickNs / 1e9},
      {"bytes all along", "B = WAITSILENCE(500, 1000)", 1500 * kMs, false, 18 * kTickNs / 1e9},
  };
  for (const auto& c : cases) {
    MinitelFixture f;
    if (c.lastByteAt >= 0)
      for (pc::Nanos t = 0; t <= c.lastByteAt; t += 50 * kMs) f.peer.SendAfter(t, "z");
    f.Run({"DEFBOOL B", c.script});
    EXPECT_EQ(f.Bool("B"), c.result) << c.name;
    EXPECT_NEAR(f.Seconds(), c.seconds, 0.07) << c.name;
  }
}

TEST(MinitelSilence, TheLow16BitsOfTheCounterWrapUnnoticed) {
  MinitelFixture f;
  f.hooks.tickCount = 0xFFFA;  // wraps to 0 within the wait
  f.Run({"DEFBOOL B", "DEFBOOL C", "B = WAITSILENCE(500, 2000)", "C = WAITSILENCE(500, 100)"});
  EXPECT_TRUE(f.Bool("B"));
  EXPECT_FALSE(f.Bool("C"));
  EXPECT_LT(f.Seconds(), 0.7);
}

TEST(MinitelOnline, TheStatusBitOrNoReply) {
  const struct {
    const char* name;
    const char* reply;  // nullptr: the Minitel says nothing
    bool online;
    double seconds;  // at most
  } cases[] = {
      {"connected", "\x1B\x3A\x71\x4A", true, 0.1},
      {"not connected", "\x1B\x3A\x71\x40", false, 0.1},
      {"after other bytes", "xy\x1B\x3A\x71\x48", true, 0.1},
      {"no reply", nullptr, false, 37 * kTickNs / 1e9},
  };
  for (const auto& c : cases) {
    MinitelFixture f;
    if (c.reply) f.peer.Answer("\x1B\x39\x70", c.reply);
    f.Run({"DEFBOOL B", "B = ONLINE"});
    EXPECT_EQ(f.peer.heardText, "\x1B\x39\x70") << c.name;
    EXPECT_EQ(f.Bool("B"), c.online) << c.name;
    EXPECT_LE(f.Seconds(), c.seconds) << c.name;
    if (!c.reply) {
      EXPECT_GE(f.Seconds(), 35 * kTickNs / 1e9);  // 2000 ms: 36 ticks of the counter
    }
  }
}

TEST(MinitelLine, WaitOutEmptyAndComClear) {
  MinitelFixture f;
  f.peer.SendAfter(0, "XYZ");
  f.Run({"DEFWORD W", "DEFSTR S", "DELAY(100)", "W = SEND('A')", "COMCLEAR", "WAITOUTEMPTY", "S = RECEIVESTR(1, 300)"});
  EXPECT_TRUE(f.output.empty()) << f.output[0];
  EXPECT_EQ(f.Text("S"), "");  // dropped unread
  EXPECT_EQ(f.peer.heardText, "A");
}

// A page with CODE at column 2 of row 10 and BONJOUR at the start of row 1.
void ShowPage(MinitelFixture& f) { f.Show("\x0C" + At(1, 0) + "BONJOUR" + At(10, 2) + "CODE" + At(12, 0) + "de"); }

TEST(MinitelPage, GetStrXYCutsAtTheRowsEnd) {
  MinitelFixture f;
  ShowPage(f);
  f.Show(At(1, 38) + "XY");
  f.Run({"DEFSTR A", "DEFSTR B", "DEFSTR C", "DEFSTR D", "A = GETSTRXY(0, 1, 7)", "B = GETSTRXY(45, 1, 5)",
         "C = GETSTRXY(38, 1, 5)", "D = GETSTRXY(0, 30, 5)"});
  EXPECT_EQ(f.Text("A"), "BONJOUR");
  EXPECT_EQ(f.Text("B"), "");
  EXPECT_EQ(f.Text("C"), "XY");
  EXPECT_EQ(f.Text("D"), "");
}

TEST(MinitelPage, ChecksWithCaseAndWildcards) {
  const struct {
    const char* call;
    bool matches;
    const char* text;  // CHECKSTRXY's answer
  } cases[] = {
      {"('CODE', 2, 10)", true, "CODE"},
      {"('Code', 2, 10)", false, ""},
      {"(#1#1'DE', 2, 10)", true, "CODE"},
      {"(#1#1'de', 0, 12)", false, ""},  // the page has only 'de' at column 0
      {"(#1#1'de', 254, 12)", false, ""},
      {"('CO'#0'XXX', 2, 10)", true, "CODE  "},
      {"('', 2, 10)", true, ""},
      {"('CODE', 38, 10)", false, ""},
      {"('CODE', 3, 10)", false, ""},
      {"('CODE', 2, 25)", false, ""},
  };
  for (const auto& c : cases) {
    MinitelFixture f;
    ShowPage(f);
    f.Run({"DEFBOOL B", "DEFSTR S", std::string("B = CHECKXY") + c.call, std::string("S = CHECKSTRXY") + c.call});
    EXPECT_TRUE(f.output.empty()) << c.call << f.output[0];
    EXPECT_EQ(f.Bool("B"), c.matches) << c.call;
    EXPECT_EQ(f.Text("S"), c.text) << c.call;
  }
}

TEST(MinitelPage, CheckXYWithTwoAnyCharactersBeforeLowerCaseText) {
  MinitelFixture f;
  f.Show(At(10, 2) + "xyde");
  f.Run({"DEFBOOL B", "B = CHECKXY(#1#1'de', 2, 10)"});
  EXPECT_TRUE(f.Bool("B"));
}

TEST(MinitelPage, ExcludeAllHidesTheOldTextWhileExclusionIsOn) {
  MinitelFixture f;
  ShowPage(f);
  f.Run({"DEFSTR A", "DEFSTR B", "DEFBOOL M", "DEFBOOL N", "EXCLUDEALL", "A = GETSTRXY(0, 1, 40)",
         "M = EXCLUDEMODE(FALSE)", "B = GETSTRXY(0, 1, 7)", "N = EXCLUDEMODE(TRUE)"});
  EXPECT_EQ(f.Text("A"), std::string(40, ' '));
  EXPECT_EQ(f.Text("B"), "BONJOUR");
  EXPECT_TRUE(f.Bool("M"));
  EXPECT_FALSE(f.Bool("N"));
  // The exclusion stays in the page after the script, until the service writes there.
  EXPECT_EQ(PageRowText(f.terminal, 0, 1, 3, true).str(), "   ");
  f.Show(At(1, 0) + "SA");
  EXPECT_EQ(PageRowText(f.terminal, 0, 1, 3, true).str(), "SA ");
}

TEST(MinitelPage, ExcludeLineMarksOneRowAndIgnoresRowsBeyondThePage) {
  MinitelFixture f;
  ShowPage(f);
  f.Run({"DEFSTR A", "DEFSTR B", "EXCLUDELINE(30)", "A = GETSTRXY(2, 10, 4)", "EXCLUDELINE(10)",
         "B = GETSTRXY(2, 10, 4)", "C = GETSTRXY(0, 1, 7)"});
  EXPECT_EQ(f.Text("A"), "CODE");
  EXPECT_EQ(f.Text("B"), "    ");
  EXPECT_EQ(PageRowText(f.terminal, 0, 1, 7, true).str(), "BONJOUR");
}

TEST(MinitelWaitXY, TextAlreadyShownIsFoundWithoutAnyByte) {
  MinitelFixture f;
  ShowPage(f);
  f.Run({"DEFBOOL B", "B = WAITXY('CODE', 2, 10, 1000)"});
  EXPECT_TRUE(f.Bool("B"));
  EXPECT_LT(f.Seconds(), 0.001);
}

TEST(MinitelWaitXY, FollowsThePageAsTheServiceWritesIt) {
  MinitelFixture f;
  ShowPage(f);
  f.peer.SendAfter(800 * kMs, At(5, 3) + "PRET");
  f.Run({"DEFBOOL B", "DEFBOOL C", "DEFSTR S", "EXCLUDEALL", "C = WAITXY('CODE', 2, 10, 500)",
         "B = WAITXY('PRET', 3, 5, 5000)", "S = GETSTRXY(3, 5, 4)"});
  EXPECT_FALSE(f.Bool("C"));  // excluded
  EXPECT_TRUE(f.Bool("B"));
  EXPECT_EQ(f.Text("S"), "PRET");
  EXPECT_NEAR(f.Seconds(), 0.8 + 7 * kLine1200.CharTimeNs() / 1e9, 0.01);
}

TEST(MinitelWaitXY, CtrlBreakEndsTheScript) {
  MinitelFixture f;
  f.BreakAfter(300 * kMs);
  f.Run({"DEFBOOL B", "B = WAITXY('JAMAIS', 0, 1)", "PRINT('jamais')"});
  ASSERT_EQ(f.output.size(), 1u);
  EXPECT_EQ(f.output[0], "*** Erreur Ligne 2 (Col.26,\")\") : Interruption externe");
  EXPECT_NEAR(f.Seconds(), 0.3, 0.06);
  EXPECT_TRUE(f.hooks.breakRequested);  // left for the key reader
}

TEST(MinitelWaitXY, ABadArgumentStopsBeforeAnyWait) {
  MinitelFixture f;
  f.Run({"DEFBOOL B", "B = WAITXY('A', 1)"});
  ASSERT_EQ(f.output.size(), 1u);
  EXPECT_TRUE(f.output[0].ends_with(": ',' attendu")) << f.output[0];
  EXPECT_LT(f.Seconds(), 0.001);
}

TEST(MinitelArguments, OneReportAndNoActionOnABadList) {
  const struct {
    const char* line;
    const char* error;
  } cases[] = {
      {"B = WAITFLOW('A' X", "')' attendu"},
      {"B = WAITXDATAS(1, 'x')", "Syntaxe incorrecte"},
      {"S = RECEIVESTR(300)", "Type incorrect"},
      {"S = GETSTRXY(1 2, 3)", "',' attendu"},
      {"B = CHECKXY 'A', 1, 1)", "'(' attendu"},
      {"B = EXCLUDEMODE(1)", "Syntaxe incorrecte"},
      {"B = WAITXY(X, 1, 1)", "Variable inconnu"},
      {"W = SETTIMEOUT(70000)", "Type incorrect"},
      {"S = CHECKSTRXY('A', 1)", "',' attendu"},
      {"B = WAITSILENCE(100, 200, 300)", "')' attendu"},
  };
  for (const auto& c : cases) {
    MinitelFixture f;
    f.Run({"DEFBOOL B", "DEFSTR S", "DEFWORD W", "S = 'avant'", c.line, "PRINT('jamais')"});
    ASSERT_EQ(f.output.size(), 1u) << c.line;
    EXPECT_TRUE(f.output[0].ends_with(std::string(": ") + c.error)) << c.line << " -> " << f.output[0];
    EXPECT_FALSE(f.Bool("B")) << c.line;
    EXPECT_EQ(f.Text("S"), "avant") << c.line;
    EXPECT_EQ(f.commands.commandTimeout, kDefaultCommandTimeout) << c.line;
    EXPECT_TRUE(f.commands.excludeMode) << c.line;
    EXPECT_LT(f.Seconds(), 0.001) << c.line;
  }
}

TEST(MinitelBreak, FoundSetAfterACommandThatDoesNotWait) {
  MinitelFixture f;
  f.hooks.breakRequested = true;
  f.Run({"DEFLONG T", "T = GETC18", "PRINT('jamais')"});
  ASSERT_EQ(f.output.size(), 1u);
  EXPECT_TRUE(f.output[0].ends_with(": Interruption externe"));
}

TEST(MinitelBreak, NestedCommandsReportOnce) {
  MinitelFixture f;
  f.BreakAfter(100 * kMs);
  f.Run({"DEFWORD W", "W = SEND(RECEIVESTR(5, 5000))"});
  EXPECT_EQ(f.output.size(), 1u);
  EXPECT_TRUE(f.peer.heardText.empty());
}

TEST(MinitelWithoutLine, EachCommandSaysTheLineIsNotOpen) {
  pc::Machine m;
  script::ScriptEngine engine{m};
  script::RegisterLibrary(engine);
  InstallMinitelCommandsWithoutLine(engine);
  std::vector<std::string> output;
  engine.OutputLine = [&](const ShortString& text) { output.push_back(text.str()); };
  const std::string path = testing::TempDir() + "minitel_noline_" + std::to_string(getpid()) + ".zmk";
  std::ofstream(path, std::ios::binary) << "PRINT('avant')\r\n  SEND('A')\r\nPRINT('jamais')\r\n";
  ASSERT_TRUE(script::ScriptOpen(engine, ShortString(path)));
  while (script::ScriptStep(engine)) {
  }
  script::ScriptClose(engine);
  std::remove(path.c_str());
  ASSERT_EQ(output.size(), 2u);
  EXPECT_EQ(output[1], "*** Erreur Ligne 2 (Col.3,\"SEND\") : Ligne Minitel non ouverte (zumak --line)");
}

}  // namespace
}  // namespace korvan
