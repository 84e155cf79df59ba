// Whole scripts through the engine: statements, assignments, argument
// readers and the exact error reports.
#include <gtest/gtest.h>

#include <cstdio>

#include "script/arguments.h"
#include "script/function_call.h"
#include "script/lexer.h"
#include "script/reserved_words.h"
#include "script/values.h"
#include "script_fixture.h"

using namespace script;
using script_test::ScriptRun;

namespace {

// Script lines separated by '\n' become CR LF lines.
std::string Crlf(std::string_view text) {
  std::string s;
  for (char c : text) {
    if (c == '\n') s += "\r\n";
    else s += c;
  }
  return s;
}

std::string Show(const ScriptVariable* v) {
  if (!v) return "none";
  int32_t i = 0;
  char buf[64];
  switch (v->type) {
    case ScriptValueType::BOOL:
      return BoolOf(*v) ? "TRUE" : "FALSE";
    case ScriptValueType::CHAR:
      return "CHAR " + std::string(1, static_cast<char>(v->value[0]));
    case ScriptValueType::REAL:
      std::snprintf(buf, sizeof buf, "REAL %.12g", RealOf(*v));
      return buf;
    case ScriptValueType::STR:
      return "STR " + v->text->str();
    default:
      IntegerValue(*v, i);
      return std::to_string(i);
  }
}

struct Check {
  const char* var;
  std::string value;
};

struct Case {
  const char* name;
  const char* script;
  std::string output;
  std::vector<Check> checks;
};

const Case kCases[] = {
    {"EmptyScript", "", "", {}},
    {"CommentsAndBlanks", "; rien\n   \nDEFINT X ; compteur\nX = 3 ; trois", "", {{"X", "3"}}},
    {"LastLineWithoutLineEnd", "PRINT('a')\nPRINT('b')", "a\nb\n", {}},
    {"UnknownVariableOnLine12",
     "\n\n\n\n\n\n\n\n\n\n\nX = 5", "*** Erreur Ligne 12 (Col.1,\"X\") : Variable inconnu\n", {}},
    {"EolnInReport", "\n\nPRINT('abc'", "*** Erreur Ligne 3 (Col.12,\"[EOLN]\") : ')' attendu\n", {}},
    {"TokenCutTo20", "ABCDEFGHIJKLMNOPQRSTUVWXYZ = 1",
     "*** Erreur Ligne 1 (Col.1,\"ABCDEFGHIJKLMNOPQRST\") : Variable inconnu\n", {}},
    {"ErrorStopsTheScript", "PRINT('a')\nPRINT(1)\nPRINT('never')",
     "a\n*** Erreur Ligne 2 (Col.7,\"1\") : Syntaxe incorrecte\n", {}},
    {"Print", "PRINT\nPRINT('a', 'b')\nprint('x''y', #65, 'caf'#$82)\nPRINT ; vide", "\nab\nx'yAcaf\x82\n\n", {}},
    {"PrintLeftOver", "PRINT('a') 'b'", "*** Erreur Ligne 1 (Col.12,\"'b'\") : Trop de param\x82tres\n", {}},
    {"PrintNoParen", "PRINT 'a'", "*** Erreur Ligne 1 (Col.7,\"'a'\") : '(' attendu\n", {}},
    {"PrintMissingComma", "PRINT('a' 'b')", "*** Erreur Ligne 1 (Col.11,\"'b'\") : ')' attendu\n", {}},
    {"TrueWithParens", "TRUE()", "*** Erreur Ligne 1 (Col.5,\"(\") : Trop de param\x82tres\n", {}},
    {"ErrorAlone", "ERROR\nPRINT('ok')", "ok\n", {}},
    {"NoHandlerIsInternalError", "DEFREAL R\nR = ABS(1)", "*** Erreur Ligne 2 (Col.5,\"ABS\") : Erreur interne\n", {}},
    {"FileCloseAsFunction", "DEFWORD W\nW = FILECLOSE(1)", "*** Erreur Ligne 2 (Col.5,\"FILECLOSE\") : Erreur interne\n", {}},
    {"LineStartingWithANumber", "5 = X", "*** Erreur Ligne 1 (Col.1,\"5\") : Syntaxe incorrecte\n", {}},
    {"LineStartingWithDelimiter", "= 5", "*** Erreur Ligne 1 (Col.1,\"=\") : Syntaxe incorrecte\n", {}},
    {"MissingEquals", "DEFINT X\nX 5", "*** Erreur Ligne 2 (Col.3,\"5\") : Syntaxe incorrecte\n", {{"X", "0"}}},
    {"Declarations", "DEFINT A B C\nDEFSTR S\nDEFREAL R\nDEFBOOL F", "",
     {{"A", "0"}, {"C", "0"}, {"S", "STR "}, {"R", "REAL 0"}, {"F", "FALSE"}}},
    {"DeclarationStopsAtComma", "DEFINT A, B", "*** Erreur Ligne 1 (Col.9,\",\") : Nom de variable incorrect\n",
     {{"A", "0"}, {"B", "none"}}},
    {"DeclareTwice", "DEFINT A\nDEFLONG A", "*** Erreur Ligne 2 (Col.9,\"A\") : Nom de variable d\x82j\x85 utilis\x82\n", {}},
    {"DeclareKeyword", "DEFINT PRINT", "*** Erreur Ligne 1 (Col.8,\"PRINT\") : Nom de variable incorrect\n", {}},
    {"FreeVar", "DEFINT X\nFREEVAR X Y", "*** Erreur Ligne 2 (Col.11,\"Y\") : Variable inconnu\n", {{"X", "none"}}},
    {"FreeVarThenRedeclare", "DEFSTR S\nFREEVAR S\nDEFLONG S\nS = 7", "", {{"S", "7"}}},
    {"Strings", "DEFSTR S\nS = 'abc'\nS = 'x'#13", "", {{"S", "STR x\r"}}},
    {"CharFromLongText", "DEFCHAR C\nC = 'ab'", "*** Erreur Ligne 2 (Col.5,\"'ab'\") : Type incorrect\n", {}},
    {"Char", "DEFCHAR C\nDEFSTR S\nC = 'a'\nS = C\nC = S", "", {{"C", "CHAR a"}, {"S", "STR a"}}},
    {"CharFromTwoCharacterStr", "DEFCHAR C\nDEFSTR S\nS = 'ab'\nC = S", "*** Erreur Ligne 4 (Col.5,\"S\") : Type incorrect\n",
     {{"S", "STR ab"}}},
    {"ByteRange", "DEFBYTE B\nB = 255\nB = 256", "*** Erreur Ligne 3 (Col.5,\"256\") : Type incorrect\n", {{"B", "255"}}},
    {"ByteNegative", "DEFBYTE B\nB = -1", "*** Erreur Ligne 2 (Col.5,\"-1\") : Type incorrect\n", {}},
    {"ByteFromRealLiteral", "DEFBYTE B\nB = 2.0", "*** Erreur Ligne 2 (Col.5,\"2.0\") : Syntaxe incorrecte\n", {}},
    {"ByteFromText", "DEFBYTE B\nB = 'A'", "*** Erreur Ligne 2 (Col.5,\"'A'\") : Syntaxe incorrecte\n", {}},
    {"IntegerTypes", "DEFSHORT H\nDEFWORD W\nDEFINT I\nDEFLONG L\nH = -128\nW = $FFFF\nI = -32768\nL = $FFFFFFFF", "",
     {{"H", "-128"}, {"W", "65535"}, {"I", "-32768"}, {"L", "-1"}}},
    {"RealFromInteger", "DEFREAL R\nDEFLONG L\nR = 5\nL = R", "", {{"R", "REAL 5"}, {"L", "5"}}},
    {"LongFromFractionalReal", "DEFREAL R\nDEFLONG L\nR = 5.5\nL = R", "*** Erreur Ligne 4 (Col.5,\"R\") : Type incorrect\n",
     {{"L", "0"}}},
    {"RealLiterals", "DEFREAL A B C\nA = 5.\nB = .5\nC = -1E10", "", {{"A", "REAL 5"}, {"B", "REAL 0.5"}, {"C", "REAL -10000000000"}}},
    {"RealOutOfRange", "DEFREAL A\nA = 1E63", "*** Erreur Ligne 2 (Col.5,\"1E63\") : Syntaxe incorrecte\n", {}},
    {"RealFromText", "DEFREAL A\nDEFSTR S\nA = S", "*** Erreur Ligne 3 (Col.5,\"S\") : Type incorrect\n", {}},
    {"Bools", "DEFBOOL F G\nF = TRUE\nG = F", "", {{"F", "TRUE"}, {"G", "TRUE"}}},
    {"BoolFromLiteral", "DEFBOOL F\nF = 1", "*** Erreur Ligne 2 (Col.5,\"1\") : Syntaxe incorrecte\n", {}},
    {"BoolFromLong", "DEFBOOL F\nDEFLONG L\nF = L", "*** Erreur Ligne 3 (Col.5,\"L\") : Type incorrect\n", {}},
    {"NameStartingWithDigit", "DEFLONG L\nL = 1X", "*** Erreur Ligne 2 (Col.5,\"1X\") : Syntaxe incorrecte\n", {}},
    {"EmptyValue", "DEFLONG L\nL =", "*** Erreur Ligne 2 (Col.4,\"[EOLN]\") : Syntaxe incorrecte\n", {}},
    {"IncDec", "DEFBYTE B\nDEFSHORT H\nDEFWORD W\nDEFLONG L\nDEFREAL R\nDEFINT X\nB = 255\nINC(B)\nH = 127\nINC(H)\n"
               "DEC(W)\nL = 2147483647\nINC(L)\nR = 5\nINC(R, -7)\nINC(X, 10)\nDEC(X, MUL)",
     "*** Erreur Ligne 17 (Col.8,\"MUL\") : Erreur interne\n",
     {{"B", "0"}, {"H", "-128"}, {"W", "65535"}, {"L", "-2147483648"}, {"R", "REAL -2"}, {"X", "10"}}},
    {"IncOnStr", "DEFSTR S\nINC(S)", "*** Erreur Ligne 2 (Col.5,\"S\") : Type incorrect\n", {}},
    {"IncWithoutParens", "DEFINT X\nINC X", "*** Erreur Ligne 2 (Col.5,\"X\") : '(' attendu\n", {}},
    {"IncLeftOver", "DEFINT X\nINC(X) X", "*** Erreur Ligne 2 (Col.8,\"X\") : Trop de param\x82tres\n", {}},
    {"IncFractionalReal", "DEFREAL R\nR = 1.5\nINC(R)", "*** Erreur Ligne 3 (Col.5,\"R\") : Type incorrect\n", {}},
    {"IfConditionMustBeBool", "DEFLONG X\nIF X THEN L\nLABEL L", "*** Erreur Ligne 2 (Col.4,\"X\") : Type incorrect\n", {}},
    {"IfNeedsThen", "DEFBOOL F\nIF F = TRUE THEN L\nLABEL L", "*** Erreur Ligne 2 (Col.6,\"=\") : THEN ou GOTO attendu\n", {}},
    {"IfJumps", "IF TRUE GOTO L\nPRINT('no')\nLABEL L\nIF FALSE THEN M\nPRINT('yes')\nLABEL M", "yes\n", {}},
    {"IfUnknownLabelEvenWhenFalse", "IF FALSE THEN NOWHERE\nPRINT('x')",
     "*** Erreur Ligne 1 (Col.15,\"NOWHERE\") : Etiquette inconnu\n", {}},
    {"GotoWithComment", "GOTO FIN ; fin\nPRINT('no')\nLABEL FIN\nPRINT('yes')", "yes\n", {}},
    {"GotoLeftOver", "GOTO FIN X\nLABEL FIN", "*** Erreur Ligne 1 (Col.10,\"X\") : Trop de param\x82tres\n", {}},
    {"LabelBadName", "LABEL 1A", "*** Erreur Ligne 1 (Col.7,\"1A\") : Nom d'\x82tiquette incorrect\n", {}},
    {"LabelTwiceExecuted", "LABEL A\nLABEL A", "*** Erreur Ligne 2 (Col.7,\"A\") : Nom d'\x82tiquette utilis\x82\n", {}},
    {"Loop", "DEFBOOL F\nDEFINT N\nF = TRUE\nLABEL BOUCLE\nPRINT('tour')\nINC(N)\nIF F THEN ENCORE\nGOTO FIN\n"
             "LABEL ENCORE\nF = FALSE\nGOTO BOUCLE\nLABEL FIN",
     "tour\ntour\n", {{"N", "2"}}},
    {"DeclarationInLoop", "DEFBOOL F\nF = TRUE\nLABEL L\nDEFINT I\nIF F THEN L", "*** Erreur Ligne 4 (Col.8,\"I\") : Nom de variable d\x82j\x85 utilis\x82\n", {}},
    {"Halt", "PRINT('a')\nHALT\nPRINT('b')", "a\n", {}},
    {"EndLeftOver", "END NOW", "*** Erreur Ligne 1 (Col.5,\"NOW\") : Trop de param\x82tres\n", {}},
    {"FileStatementWithoutLibrary", "FILECLOSE(1)", "*** Erreur Ligne 1 (Col.1,\"FILECLOSE\") : Erreur interne\n", {}},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Scripts : public testing::TestWithParam<Case> {};

TEST_P(Scripts, Output) {
  const Case& c = GetParam();
  ScriptRun run;
  run.Run(Crlf(c.script));
  EXPECT_EQ(run.Joined(), c.output);
  for (const Check& check : c.checks) EXPECT_EQ(Show(run.Var(check.var)), check.value) << check.var;
  // A finished script stays finished.
  EXPECT_FALSE(ScriptStep(run.engine));
}

INSTANTIATE_TEST_SUITE_P(Engine, Scripts, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

TEST(Engine, PrintLineIsCutAt255) {
  ScriptRun run;
  run.Run(Crlf("DEFSTR S\nS = '" + std::string(200, 'x') + "'\nPRINT(S, S, 'y')"));
  EXPECT_EQ(run.Joined(), std::string(255, 'x') + "\n");
}

TEST(Engine, HaltStopsAtTheNextStep) {
  ScriptRun run;
  ASSERT_TRUE(run.Open(Crlf("HALT\nPRINT('b')")));
  EXPECT_TRUE(ScriptStep(run.engine));
  EXPECT_TRUE(run.engine.haltFlag);
  EXPECT_FALSE(ScriptStep(run.engine));
  EXPECT_EQ(ScriptNextLineNumber(run.engine), 2);
}

TEST(Engine, ErrorLineStillCompletesItsStep) {
  ScriptRun run;
  ASSERT_TRUE(run.Open(Crlf("X = 1\nPRINT('b')")));
  EXPECT_TRUE(ScriptStep(run.engine));
  EXPECT_TRUE(run.engine.errorFlag);
  EXPECT_FALSE(ScriptStep(run.engine));
  // Opening again clears the flags and the lists.
  ASSERT_TRUE(run.Open(Crlf("DEFINT A\nPRINT('b')")));
  EXPECT_FALSE(run.engine.errorFlag);
  EXPECT_EQ(run.Continue(), 2);
  EXPECT_NE(run.Var("A"), nullptr);
  ASSERT_TRUE(run.Open("PRINT('c')"));
  EXPECT_EQ(run.Var("A"), nullptr);
}

TEST(Engine, OpenFailureChangesNothing) {
  ScriptRun run;
  ASSERT_TRUE(run.Open(Crlf("DEFINT A\nPRINT('b')")));
  run.Continue(1);
  EXPECT_FALSE(ScriptOpen(run.engine, ShortString("/nonexistent/dir/x.zmk")));
  EXPECT_NE(run.engine.openError, 0);
  EXPECT_NE(run.Var("A"), nullptr);
  EXPECT_EQ(run.Continue(), 1);
  EXPECT_EQ(run.Joined(), "b\n");
}

TEST(Engine, DefaultOutputIsStandardOutput) {
  pc::Machine machine;
  ScriptEngine engine(machine);
  const std::string path = script_test::TempScriptPath();
  script_test::WriteFile(path, "PRINT('bonjour')\r\nX = 1");
  ASSERT_TRUE(ScriptOpen(engine, ShortString(path)));
  testing::internal::CaptureStdout();
  while (ScriptStep(engine)) {
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "bonjour\n*** Erreur Ligne 2 (Col.1,\"X\") : Variable inconnu\n");
  std::remove(path.c_str());
}

TEST(Engine, ExtensionCommands) {
  ScriptRun run;
  std::vector<std::string> sent;
  run.engine.ExtensionLookup = [](const ShortString& n) -> uint16_t {
    if (n == "SEND") return 1;
    if (n == "GETC18") return 11;
    if (n == "BROKEN") return 27;
    return 0;
  };
  ScriptEngine& engine = run.engine;
  run.engine.ExtensionCall = [&](uint16_t index, ScriptVariable& result) {
    if (index == 1) {
      ShortString t;
      ShortString text;
      if (!NextOpenParen(engine)) return true;
      NextToken(engine, t);
      if (!ReadStrArg(engine, t, text) || !NextCloseParen(engine)) return true;
      sent.push_back(text.str());
      SetBool(result, true);
      return true;
    }
    if (index == 11) {
      SetLong(result, 1234);
      return true;
    }
    return false;
  };
  run.Run(Crlf("DEFLONG T\nDEFBOOL OK\nsend('ATZ')\nOK = SEND('x'#13)\nT = GETC18\nDEFINT SEND2\nBROKEN"));
  EXPECT_EQ(sent, (std::vector<std::string>{"ATZ", "x\r"}));
  EXPECT_EQ(Show(run.Var("OK")), "TRUE");
  EXPECT_EQ(Show(run.Var("T")), "1234");
  EXPECT_EQ(run.Joined(), "*** Erreur Ligne 7 (Col.1,\"BROKEN\") : Erreur interne\n");
  // A command name cannot be a variable name.
  ScriptRun run2;
  run2.engine.ExtensionLookup = run.engine.ExtensionLookup;
  run2.Run("DEFINT SEND");
  EXPECT_EQ(run2.Joined(), "*** Erreur Ligne 1 (Col.8,\"SEND\") : Nom de variable incorrect\n");
}

TEST(Engine, RegisteredFunctionsReadTheirArguments) {
  ScriptRun run;
  // A three-argument sum, registered the way the library registers its families.
  static const FunctionEntry kTable[] = {
      {"ADD",
       [](ScriptEngine& e, ScriptVariable& r) {
         ShortString t;
         double sum = 0;
         double x = 0;
         if (!NextOpenParen(e)) return;
         do {
           NextToken(e, t);
           if (!ReadRealArg(e, t, x)) return;
           sum += x;
           NextToken(e, t);
         } while (IsComma(t));
         if (!ExpectCloseParen(e, t)) return;
         SetReal(r, sum);
       }},
      {"NOSUCH", nullptr},
  };
  EXPECT_FALSE(RegisterFunctions(run.engine, kTable));
  run.Run(Crlf("DEFREAL R\nDEFLONG L\nR = ADD(1, ADD(2, ADD(3, 4.5)), 0.5)\nL = ADD(1, 2)\nL = ADD(1, 2.5)"));
  EXPECT_EQ(Show(run.Var("R")), "REAL 11");
  EXPECT_EQ(Show(run.Var("L")), "3");
  EXPECT_EQ(run.Joined(), "*** Erreur Ligne 5 (Col.15,\")\") : Type incorrect\n");
}

TEST(Engine, NestingDepthIsBounded) {
  ScriptRun run;
  ASSERT_TRUE(run.Open("X = TRUE"));
  run.engine.callDepth = kMaxCallDepth;
  ResultCell cell;
  EXPECT_FALSE(CallFunction(run.engine, fn::kTrue, cell.cell));
  EXPECT_EQ(run.output.size(), 1u);
  EXPECT_NE(run.output[0].find("Plus assez de m\x82moire"), std::string::npos);
}

TEST(Engine, CallFunctionPresetsWordZeroAndNeedsABuffer) {
  ScriptRun run;
  ScriptVariable cell;
  EXPECT_FALSE(CallFunction(run.engine, fn::kTrue, cell));
  EXPECT_EQ(run.output.size(), 1u);
  ScriptRun run2;
  ResultCell rc;
  SetLong(rc.cell, 77);
  EXPECT_TRUE(CallFunction(run2.engine, fn::kError, rc.cell));
  EXPECT_EQ(rc.cell.type, ScriptValueType::WORD);
  EXPECT_EQ(RawValue32(rc.cell), 0u);
  EXPECT_FALSE(CallFunction(run2.engine, 96, rc.cell));
}

}  // namespace

namespace {

// ReadAnyArg leaves only BOOL, REAL or STR in the cell, whatever the source.
TEST(Engine, ReadAnyArgNormalisesEverySource) {
  struct AnyCase {
    const char* token;
    std::string shown;  // "error" when the reader must fail
  };
  const AnyCase cases[] = {
      {"'ab'", "STR ab"},    {"#65'b'", "STR Ab"},   {"5", "REAL 5"},        {"-2.5", "REAL -2.5"},
      {"C", "STR x"},        {"W", "REAL 65535"},    {"L", "REAL -1"},       {"H", "REAL -128"},
      {"F", "TRUE"},         {"S", "STR abc"},       {"R", "REAL 1.5"},      {"TRUE", "TRUE"},
      {"$10", "error"},      {"NOPE", "error"},      {"", "error"},          {"'open", "error"},
  };
  for (const AnyCase& c : cases) {
    ScriptRun run;
    run.Run(Crlf("DEFCHAR C\nDEFWORD W\nDEFLONG L\nDEFSHORT H\nDEFBOOL F\nDEFSTR S\nDEFREAL R\n"
                 "C = 'x'\nW = 65535\nL = -1\nH = -128\nF = TRUE\nS = 'abc'\nR = 1.5"));
    ASSERT_TRUE(run.output.empty()) << run.Joined();
    ResultCell cell;
    SetLong(cell.cell, 7);
    const bool ok = ReadAnyArg(run.engine, ShortString(c.token), cell.cell);
    EXPECT_EQ(ok ? Show(&cell.cell) : "error", c.shown) << c.token;
    EXPECT_EQ(run.engine.errorFlag, !ok) << c.token;
  }
}

}  // namespace
