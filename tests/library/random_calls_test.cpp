// Random lines of library calls, well and badly formed: every line either
// succeeds silently or reports exactly one error, and nothing reads or writes
// out of bounds (run it under the sanitizers too).
#include <random>
#include <string>

#include "library_fixture.h"
#include "script/reserved_words.h"

namespace library_test {
namespace {

class RandomCalls : public LibraryTest {
 protected:
  std::mt19937 rng{20260105};

  int Pick(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }

  std::string Function() {
    for (;;) {
      const std::string name(script::FunctionName(script::kFirstFunctionIndex +
                                                  Pick(script::kLastFunctionIndex - script::kFirstFunctionIndex + 1)));
      // Names that reach the host filesystem stay out of random lines.
      if (name != "FILEOPEN" && name != "FILECREAT") return name;
    }
  }

  std::string Literal() {
    static const char* const kLiterals[] = {
        "0",    "1",     "-1",        "255",  "256",          "65535",     "65536",  "2147483647", "-2147483648",
        "$FF",  "2.5",   "-0.4",      "1E38", "3E-39",        "''",        "'abc'",  "'  a  b '",  "#130'x'#0",
        "#1",   "#27'A'", "'x'#25'Be'", "V",   "S",            "R",         "B",      "C",          "UNKNOWN",
        ",",    ")",     "(",         "'",    "#$1B",         "1X",        "32767",  "-32768",     "300",
    };
    return kLiterals[Pick(sizeof kLiterals / sizeof kLiterals[0])];
  }

  std::string Call(int depth) {
    std::string text = Function();
    if (Pick(10) == 0) return text;  // without a list
    text += "(";
    const int count = Pick(6);
    for (int i = 0; i < count; ++i) {
      if (i > 0) text += Pick(12) == 0 ? " " : ", ";
      text += (depth < 3 && Pick(3) == 0) ? Call(depth + 1) : Literal();
    }
    if (Pick(12) != 0) text += ")";
    return text;
  }
};

TEST_F(RandomCalls, EveryFailureIsReportedOnce) {
  ASSERT_TRUE(RunAll({"DEFLONG V", "DEFSTR S", "DEFREAL R", "DEFBOOL B", "DEFCHAR C", "S = 'texte'", "C = 'c'"}));
  int failures = 0, successes = 0;
  for (int i = 0; i < 20000; ++i) {
    std::string line = Call(0);
    if (Pick(4) == 0) line = "S = STRINT(LENGTH(" + line + "))";
    if (line.size() > 255) continue;
    const size_t before = output.size();
    const bool ok = Run(line);
    ASSERT_EQ(output.size(), before + (ok ? 0u : 1u)) << line;
    if (!ok) {
      ++failures;
      ASSERT_GE(LastError(), 1) << line << " -> " << output.back();
    } else {
      ++successes;
    }
    ASSERT_EQ(engine.callDepth, 0) << line;
  }
  // Both outcomes occur often enough to mean something.
  EXPECT_GT(failures, 2000);
  EXPECT_GT(successes, 300);
}

}  // namespace
}  // namespace library_test

namespace library_test {
namespace {

using Registration = LibraryTest;

TEST_F(Registration, EveryNameButFileCloseHasItsHandler) {
  int handled = 0;
  for (int index = script::kFirstFunctionIndex; index <= script::kLastFunctionIndex; ++index) {
    const std::string name(script::FunctionName(index));
    if (name == "FILECLOSE") {
      EXPECT_EQ(engine.functions[index], nullptr);
      continue;
    }
    EXPECT_NE(engine.functions[index], nullptr) << name;
    if (engine.functions[index]) ++handled;
  }
  EXPECT_EQ(handled, 93);
  for (const char* keyword : {"FILECLOSE", "FILERENAME", "FILEERASE", "FILESEEK", "FILETRUNCATE"})
    EXPECT_NE(engine.statements[script::LookupStatement(keyword)], nullptr) << keyword;
  EXPECT_NE(engine.closeAllScriptFiles, nullptr);
}

}  // namespace
}  // namespace library_test
