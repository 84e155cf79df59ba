// Arithmetic, logic, comparison and maths functions, one row per call, run
// through the interpreter's argument readers.
#include <cmath>
#include <set>

#include "library_fixture.h"
#include "script/library/number_text.h"

namespace library_test {
namespace {

using ArithmeticFunctions = LibraryTest;

TEST_F(ArithmeticFunctions, VariadicArithmetic) {
  ExpectTable({
      {"ADD(5)", "error 11"},
      {"ADD(1, 2,)", "error 2"},
      {"ADD(2, 3)", "REAL 5"},
      {"ADD(1.5, 2, -0.5, 4)", "REAL 7"},
      {"SUB(10, 1, 2)", "REAL 7"},
      {"MUL(2, 3, 4)", "REAL 24"},
      {"DIV(7, 2)", "REAL 3.5"},
      {"DIV(1, 0)", "error 12"},
      {"DIV(4, 2, 0)", "error 12"},
      {"DIV(0, 5)", "REAL 0"},
      {"DIV(1, 3)", "REAL 0.333333333333"},
      {"ADD 1, 2", "error 9"},
      {"ADD(1 2)", "error 11"},
      {"ADD('a', 1)", "error 2"},
      {"ADD(X, 1)", "error 6"},
      {"ADD(TRUE, 1)", "error 7"},
      {"ADD(1E38, 1E38)", "error 7"},
      {"MUL(1E20, 1E20)", "error 7"},
      {"DIV(1E-30, 1E30)", "REAL 0"},
      {"SUB(1E38, 1E38)", "REAL 0"},
  });
}

TEST_F(ArithmeticFunctions, ModAndShifts) {
  ExpectTable({
      {"MOD(-7, 2)", "LONG -1"},
      {"MOD(7, -2)", "LONG 1"},
      // A real literal where a LONG is read is a syntax error of the readers;
      // a REAL value with a fraction is a type error (see FractionalModOperand).
      {"MOD(7.5, 2)", "error 2"},
      {"MOD(3, 0)", "error 12"},
      {"MOD(3, 0", "error 10"},
      {"MOD(-2147483648, -1)", "LONG 0"},
      {"MOD(-2147483648, 7)", "LONG -2"},
      {"MOD(ADD(3, 4), 4)", "LONG 3"},
      {"SHL(1, 31)", "LONG -2147483648"},
      {"SHL(1, 33)", "LONG 2"},
      {"SHR(-1, 28)", "LONG 15"},
      {"SHR(-1, 32)", "LONG -1"},
      {"SHL(1, -1)", "LONG -2147483648"},
  });
}

TEST_F(ArithmeticFunctions, FractionalModOperand) {
  ASSERT_TRUE(RunAll({"DEFREAL R", "R = 7.5"}));
  EXPECT_EQ(Eval("MOD(R, 2)"), "error 7");
  ASSERT_TRUE(Run("R = 7"));
  EXPECT_EQ(Eval("MOD(R, 2)"), "LONG 1");
}

TEST_F(ArithmeticFunctions, LogicInBoolAndNumericModes) {
  ExpectTable({
      {"NOT(TRUE)", "BOOL FALSE"},
      {"NOT(FALSE)", "BOOL TRUE"},
      {"NOT(0)", "LONG -1"},
      {"NOT(5)", "LONG -6"},
      {"NOT('A')", "error 7"},
      {"NOT(2.5)", "error 7"},
      {"AND(TRUE, FALSE)", "BOOL FALSE"},
      {"AND(TRUE, TRUE, TRUE)", "BOOL TRUE"},
      {"AND(12, 10)", "LONG 8"},
      {"OR(12, 3)", "LONG 15"},
      {"OR(FALSE, FALSE, TRUE)", "BOOL TRUE"},
      {"XOR(TRUE, TRUE)", "BOOL FALSE"},
      {"XOR(TRUE, TRUE, TRUE)", "BOOL TRUE"},
      {"XOR(-1, 255)", "LONG -256"},
      {"AND(TRUE, 1)", "error 2"},
      {"AND(1, TRUE)", "error 7"},
      {"AND(FALSE, X)", "error 6"},
      {"AND(TRUE)", "error 11"},
      {"AND('a', 1)", "error 7"},
      {"OR(1.5, 1)", "error 7"},
  });
}

TEST_F(ArithmeticFunctions, ComparisonChains) {
  ExpectTable({
      {"LESS(1, 2, 3)", "BOOL TRUE"},
      {"LESS(1, 3, 2)", "BOOL FALSE"},
      {"LESS(1, 2, 2)", "BOOL FALSE"},
      {"LESSEQUAL(1, 2, 2)", "BOOL TRUE"},
      {"ABOVE(3, 2, 1)", "BOOL TRUE"},
      {"ABOVEEQUAL(3, 3, 1)", "BOOL TRUE"},
      {"ABOVEEQUAL(3, 4)", "BOOL FALSE"},
      {"EQUAL(1, 1.0)", "BOOL TRUE"},
      {"EQUAL(2, 2, 3)", "BOOL FALSE"},
      {"EQUAL('abc', 'abd')", "BOOL FALSE"},
      {"LESS('ab', 'abc')", "BOOL TRUE"},
      {"LESS('B', 'a')", "BOOL TRUE"},
      {"LESS('a', #130)", "BOOL TRUE"},
      {"EQUAL('5', 5)", "error 2"},
      {"EQUAL(FALSE, TRUE)", "BOOL FALSE"},
      {"LESS(FALSE, TRUE)", "BOOL TRUE"},
      {"EQUAL(1)", "error 11"},
      {"EQUAL(1, 2, X)", "error 6"},  // read on after the outcome is false
      {"EQUAL(1, 'a')", "error 2"},
      {"EQUAL(TRUE, 1)", "error 2"},
  });
}

TEST_F(ArithmeticFunctions, OneRealFunctions) {
  ExpectTable({
      {"ABS(-2.5)", "REAL 2.5"},
      {"ABS(3)", "REAL 3"},
      {"INT(-2.7)", "REAL -2"},
      {"FRAC(-2.75)", "REAL -0.75"},
      {"SQR(3)", "REAL 9"},
      {"SQRT(16)", "REAL 4"},
      {"SQRT(0)", "REAL 0"},
      {"SQRT(-1)", "error 7"},
      {"LN(1)", "REAL 0"},
      {"LN(0)", "error 7"},
      {"LN(-3)", "error 7"},
      {"EXP(0)", "REAL 1"},
      {"EXP(88)", "REAL 1.65163625499e+38"},
      {"EXP(89)", "error 7"},
      {"EXP(-100)", "REAL 0"},
      {"SQR(2E19)", "error 7"},
      {"COS(0)", "REAL 1"},
      {"SIN(0)", "REAL 0"},
      {"ARCTAN(1)", "REAL 0.785398163397"},
      {"ABS(1, 2)", "error 10"},
      {"ABS()", "error 2"},
  });
}

TEST_F(ArithmeticFunctions, TruncRoundHiLo) {
  ExpectTable({
      {"ROUND(2.5)", "LONG 3"},
      {"ROUND(-2.5)", "LONG -3"},
      {"ROUND(2.4999)", "LONG 2"},
      {"TRUNC(-2.7)", "LONG -2"},
      {"TRUNC(2147483647)", "LONG 2147483647"},
      {"TRUNC(2147483648)", "error 7"},
      {"TRUNC(-2147483648.9)", "LONG -2147483648"},
      {"ROUND(-2147483648.5)", "error 7"},
      {"ROUND(2147483647.5)", "error 7"},
      {"ROUND(1E30)", "error 7"},
      {"HI(258)", "WORD 1"},
      {"LO(258)", "WORD 2"},
      {"HI(65536)", "error 7"},
      {"HI(-1)", "error 7"},
  });
}

TEST_F(ArithmeticFunctions, ListlessFunctions) {
  ExpectTable({
      {"TRUE", "BOOL TRUE"},
      {"FALSE", "BOOL FALSE"},
      {"ERROR", "WORD 0"},
      {"PI", "REAL 3.14159265359"},
      {"TRUE()", "BOOL TRUE then ("},
      {"RANDOM(0)", "WORD 0"},
      {"RANDOM(1)", "WORD 0"},
      {"RANDOM 5", "error 9"},
      {"RANDOM(65536)", "error 7"},
  });
  EXPECT_EQ(Eval("ADD(RANDOM, 1)"), "error 9");
  // PI is the REAL 82 21 A2 DA 0F 49.
  ASSERT_TRUE(Run("DEFREAL R"));
  ASSERT_TRUE(Run("R = PI"));
  EXPECT_EQ(Var("R"), "REAL 3.14159265359");
  EXPECT_EQ(Eval("EQUAL(PI, 3.1415926535883)"), "BOOL TRUE");
}

TEST_F(ArithmeticFunctions, RandomStaysInItsRanges) {
  ASSERT_TRUE(RunAll({"DEFREAL R", "DEFWORD W"}));
  std::set<double> seen;
  for (int i = 0; i < 200; ++i) {
    ASSERT_TRUE(Run("R = RANDOM"));
    ASSERT_TRUE(Run("W = RANDOM(10)"));
    const std::string r = Var("R");
    const double x = std::stod(r.substr(5));
    EXPECT_GE(x, 0.0);
    EXPECT_LT(x, 1.0);
    seen.insert(x);
    const int w = std::stoi(Var("W").substr(5));
    EXPECT_GE(w, 0);
    EXPECT_LT(w, 10);
  }
  EXPECT_GT(seen.size(), 150u);
  ASSERT_TRUE(Run("R = RANDOM ; comment"));
}

}  // namespace
}  // namespace library_test
