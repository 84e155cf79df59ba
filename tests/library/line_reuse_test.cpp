// Lines run again in loops: what a script sees when it rewrites its own file
// while running, errors reported from a line run before, labels met by
// searches started from such lines, and lines that lie across two blocks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../script/script_fixture.h"
#include "script/engine.h"
#include "script/library/library.h"
#include "script/run_loop.h"

namespace {

using script_test::Lines;
using script_test::ScriptRun;

std::string Padding(int lines) {
  std::string s;
  for (int i = 0; i < lines; ++i) s += "; padding, enough of it to leave the block .......... " + std::to_string(i) + "\r\n";
  return s;
}

std::vector<std::string> KnownLabels(const script::ScriptEngine& engine) {
  std::vector<std::string> names;
  for (const script::ScriptLabel* l = engine.labels; l; l = l->next)
    names.push_back(std::string(l->name.view()) + "@" + std::to_string(l->line));
  return names;
}

// A script that rewrites 'old' into 'new' in its own PRINT line on every
// pass, then comes back to it by a jump that re-reads the block (far) or
// by one that stays in the block it has (near).
std::string SelfRewriting(const std::string& path, bool far) {
  std::string head = Lines({"DEFWORD H", "DEFLONG K", "H = FILEOPEN('" + path + "')", "LABEL AGAIN"});
  const std::string printLine = "PRINT('old')";
  std::string script = head + printLine + "\r\n";
  const size_t oldAt = head.size() + 7;  // the o of old
  script += Lines({"INC(K)", "IF EQUAL(K, 3) GOTO DONE", "FILESEEK(H, " + std::to_string(oldAt) + ")",
                   "FILEWRITESTR(H, 'new')"});
  if (far) script += "GOTO FAR\r\n" + Padding(12) + Lines({"LABEL FAR", "GOTO AGAIN"});
  else script += "GOTO AGAIN\r\n";
  script += Lines({"LABEL DONE", "FILECLOSE(H)"});
  return script;
}

TEST(LineReuse, ScriptRewritingItsOwnLineSeesItWhenTheBlockIsReadAgain) {
  for (const bool far : {true, false}) {
    ScriptRun run;
    ASSERT_TRUE(script::RegisterLibrary(run.engine));
    run.path = script_test::TempScriptPath();
    script_test::WriteFile(run.path, SelfRewriting(run.path, far));
    ASSERT_TRUE(script::ScriptOpen(run.engine, ShortString(run.path)));
    run.Continue(1000);
    // A jump that leaves the block reads the file again and finds the new
    // text; one inside the block runs the bytes read before.
    EXPECT_EQ(run.Joined(), far ? "old\nnew\nnew\n" : "old\nold\nold\n") << (far ? "far" : "near");
  }
}

TEST(LineReuse, ErrorsOnALaterPassNameTheirColumnAndToken) {
  const struct {
    const char* line;
    const char* report;
  } cases[] = {
      {"B = ADD(I, 253)", "*** Erreur Ligne 5 (Col.15,\")\") : Type incorrect"},
      {"  PRINT(COPY('ab', 1, 1), STR(DIV(6, SUB(3, I))))", "*** Erreur Ligne 5 (Col.46,\")\") : Division par z\x82ro"},
      {"IF EQUAL(I, 3) GOTO OUTOFREACH_LABEL ; note", "*** Erreur Ligne 5 (Col.21,\"OUTOFREACH_LABEL\") : Etiquette inconnu"},
      {"DEFLONG ABCDEFGHIJKLMNOP", "*** Erreur Ligne 5 (Col.9,\"ABCDEFGHIJKLMNOP\") : Nom de variable d\x82j\x85 utilis\x82"},
      {"B = ADD(I, 'abcdefghijklmnopqrstuvwxyz')", "*** Erreur Ligne 5 (Col.12,\"'abcdefghijklmnopqrs\") : Syntaxe incorrecte"},
  };
  for (const auto& c : cases) {
    ScriptRun run;
    ASSERT_TRUE(script::RegisterLibrary(run.engine));
    run.Run(Lines({"DEFLONG I", "DEFBYTE B", "LABEL L", "INC(I)", c.line, "IF LESS(I, 5) GOTO L", "LABEL OUT",
                   "PRINT('end')"}));
    ASSERT_FALSE(run.output.empty()) << c.line;
    EXPECT_EQ(run.output.back(), c.report) << c.line;
  }
}

TEST(LineReuse, SearchesFromALoopRecordLabelsInOrder) {
  ScriptRun run;
  ASSERT_TRUE(script::RegisterLibrary(run.engine));
  run.Run(Lines({"DEFLONG I", "LABEL TOP", "INC(I)", "IF EQUAL(I, 2) GOTO TWO", "IF EQUAL(I, 3) GOTO THREE",
                 "IF LESS(I, 4) GOTO TOP", "GOTO END_", "LABEL ONE", "LABEL TWO", "PRINT('two')", "GOTO TOP",
                 "LABEL THREE", "PRINT('three')", "GOTO TOP", "LABEL END_", "PRINT('end')", "LABEL ONE"}));
  EXPECT_EQ(run.Joined(), "two\nthree\nend\n*** Erreur Ligne 17 (Col.7,\"ONE\") : Nom d'\x82tiquette utilis\x82\n");
  EXPECT_EQ(KnownLabels(run.engine),
            (std::vector<std::string>{"TOP@2", "ONE@8", "TWO@9", "THREE@12", "END_@15"}));
}

TEST(LineReuse, LoopsOverLinesAcrossABlockEnd) {
  // The loop's lines move over the block's end one byte at a time: a line
  // cut by the end, a CR LF split by it, the end right after a line.
  for (int shift = 0; shift < 40; ++shift) {
    std::string head = Lines({"DEFLONG I N", "LABEL L"});
    std::string body = Lines({"INC(I)", "INC(N, 2)", "IF LESS(I, 4) GOTO L", "PRINT(STR(N))"});
    std::string filler = "; " + std::string(512 - head.size() - 2 - 20 + shift, '.') + "\r\n";
    ScriptRun run;
    ASSERT_TRUE(script::RegisterLibrary(run.engine));
    run.Run(head + filler + body);
    EXPECT_EQ(run.Joined(), "8\n") << shift;
  }
}

TEST(LineReuse, LoopLinesSharingTheirPlaceModuloTheBlockRunInTurn) {
  // Every line of the loop starts 64 bytes after the one before, so the
  // lines compete for the same places wherever their tokens are kept.
  auto padded = [](std::string line) {
    line += " ;";
    line.resize(62, '.');
    return line + "\r\n";
  };
  ScriptRun run;
  ASSERT_TRUE(script::RegisterLibrary(run.engine));
  run.Run(padded("DEFLONG I N") + padded("LABEL L") + padded("INC(I)") + padded("INC(N, I)") +
          padded("PRINT(STR(N))") + padded("IF LESS(I, 4) GOTO L") + padded("PRINT('end')"));
  EXPECT_EQ(run.Joined(), "1\n3\n6\n10\nend\n");
}

// The failing line reads the pass it fails on from K: on the first pass
// (K = 1) and on the third (K = 3) its report must read the same, in a DOS
// text and in a UTF-8 one (LF line ends, accents before the failing token).
TEST(LineReuse, AnErrorOnALaterPassReadsAsOnTheFirst) {
  const char* failing[] = {
      "PRINT(CONCAT('\xC3\xA9t\xC3\xA9', STR(DIV(6, SUB(K, I)))))",
      "B = ADD(I, SUB(256, K)) ; \xC3\xA0 la limite",
      "  PRINT('\xC3\xA9', STR(DIV(ADD(I, 0.5), SUB(K, I))))",
      "PRINT(STR(MOD(7, SUB(K, I))), '\xC3\xA9')",
  };
  for (const bool utf8 : {false, true}) {
    for (const char* line : failing) {
      std::string reports[2];
      int printed[2] = {};
      for (const int k : {1, 3}) {
        std::string text = Lines({"DEFLONG I K", "DEFBYTE B", "K = " + std::to_string(k), "LABEL L", "INC(I)",
                                  line, "PRINT('tour')", "IF LESS(I, 5) GOTO L", "PRINT('fin')"});
        if (utf8) {
          std::string lf;
          for (char c : text)
            if (c != '\r') lf += c;
          text = lf;
        }
        ScriptRun run;
        ASSERT_TRUE(script::RegisterLibrary(run.engine));
        run.Run(text);
        ASSERT_FALSE(run.output.empty()) << line;
        EXPECT_TRUE(run.engine.errorFlag) << line;
        reports[k / 2] = run.output.back();
        printed[k / 2] = static_cast<int>(run.output.size()) - 1;
      }
      EXPECT_EQ(reports[1], reports[0]) << (utf8 ? "utf-8: " : "dos: ") << line;
      EXPECT_GT(printed[1], printed[0]) << line;
    }
  }
}

// The reports of the table above, pinned once in full for the UTF-8 text:
// the column counts characters as the line reads once converted.
TEST(LineReuse, ErrorColumnsOfALaterPassInAUtf8Script) {
  ScriptRun run;
  ASSERT_TRUE(script::RegisterLibrary(run.engine));
  run.Run("DEFLONG I\nLABEL L\nINC(I)\nPRINT(CONCAT('\xC3\xA9t\xC3\xA9', STR(DIV(6, SUB(3, I)))))\n"
          "IF LESS(I, 5) GOTO L\n");
  EXPECT_EQ(run.Joined(), "\x82t\x82" "3\n\x82t\x82" "6\n*** Erreur Ligne 4 (Col.40,\")\") : Division par z\x82ro\n");
}

// A name freed and declared again between two passes of the same line is
// the new variable, of whatever type it now has; a name freed and left
// undeclared is unknown again.
TEST(LineReuse, NamesFreedBetweenPassesAreTheirNewSelves) {
  const struct {
    const char* use;
    const char* redeclare;
    const char* output;
  } cases[] = {
      {"X = ADD(X, 2)", "DEFREAL X", "2\n4\n2\nend\n"},
      {"X = ADD(X, 2)", "DEFSTR X", "2\n4\n*** Erreur Ligne 5 (Col.9,\"X\") : Type incorrect\n"},
      {"X = ADD(X, 2)", "DEFINT Y", "2\n4\n*** Erreur Ligne 5 (Col.1,\"X\") : Variable inconnu\n"},
      {"INC(X)", "", "1\n2\n*** Erreur Ligne 5 (Col.5,\"X\") : Variable inconnu\n"},
      {"X = ADD(X, 300)", "DEFBYTE X", "300\n600\n*** Erreur Ligne 5 (Col.15,\")\") : Type incorrect\n"},
  };
  for (const auto& c : cases) {
    ScriptRun run;
    ASSERT_TRUE(script::RegisterLibrary(run.engine));
    run.Run(Lines({"DEFLONG I", "DEFINT X", "LABEL L", "INC(I)", c.use, "PRINT(STR(X))", "IF EQUAL(I, 3) GOTO OUT",
                   "IF EQUAL(I, 2) GOTO SWAP", "GOTO L", "LABEL SWAP", "FREEVAR X", c.redeclare, "GOTO L",
                   "LABEL OUT", "PRINT('end')"}));
    EXPECT_EQ(run.Joined(), c.output) << c.use << " / " << c.redeclare;
  }
}

// A label is known once the script has passed it, by running or by a
// search: an IF whose condition is false still searches for its label, and
// what the search meets on its way is reported on the line it met it.
TEST(LineReuse, AFalseConditionStillSearchesForItsLabel) {
  const struct {
    const char* name;
    std::string script;
    const char* output;
  } cases[] = {
      {"unknown label", Lines({"DEFLONG I", "LABEL L", "INC(I)", "IF EQUAL(I, 9) GOTO NULLE_PART", "IF LESS(I, 3) GOTO L"}),
       "*** Erreur Ligne 4 (Col.21,\"NULLE_PART\") : Etiquette inconnu\n"},
      {"a bad label met on the way",
       Lines({"DEFLONG I", "LABEL L", "INC(I)", "IF EQUAL(I, 9) GOTO FIN", "PRINT('x')", "LABEL 9BAD", "LABEL FIN"}),
       "*** Erreur Ligne 6 (Col.7,\"9BAD\") : Nom d'\x82tiquette incorrect\n"},
      // The search stops at its label: the duplicate after it is met only
      // when the script runs into it.
      {"found ahead, then known on every pass",
       Lines({"DEFLONG I", "LABEL L", "INC(I)", "IF EQUAL(I, 9) GOTO FIN", "PRINT(STR(I))", "IF LESS(I, 3) GOTO L",
              "LABEL FIN", "LABEL L"}),
       "1\n2\n3\n*** Erreur Ligne 8 (Col.7,\"L\") : Nom d'\x82tiquette utilis\x82\n"},
  };
  for (const auto& c : cases) {
    ScriptRun run;
    ASSERT_TRUE(script::RegisterLibrary(run.engine));
    run.Run(c.script);
    EXPECT_EQ(run.Joined(), c.output) << c.name;
  }
}

}  // namespace
