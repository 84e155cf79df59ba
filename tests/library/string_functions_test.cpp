// String functions and the STR... family, one row per call, run through the
// interpreter's argument readers.
#include <string>

#include "library_fixture.h"

namespace library_test {
namespace {

using StringFunctions = LibraryTest;

TEST_F(StringFunctions, ConcatCopyDeleteInsertPosLength) {
  ExpectTable({
      {"CONCAT('ab')", "STR 'ab'"},
      {"CONCAT('ab', 'cd', 'e')", "STR 'abcde'"},
      {"CONCAT()", "error 2"},
      {"CONCAT('a' 'b')", "error 10"},
      {"CONCAT('a', 5)", "error 2"},
      {"COPY('abcdef', 0, 2)", "STR 'ab'"},
      {"COPY('abcdef', 2, 3)", "STR 'bcd'"},
      {"COPY('abc', 4, 1)", "STR ''"},
      {"COPY('abc', 2, -1)", "STR ''"},
      {"COPY('abc', 2, 100)", "STR 'bc'"},
      {"COPY('abc', 65538, 1)", "STR 'b'"},  // low 16 bits
      {"COPY('abc', 1.5, 1)", "error 2"},
      {"DELETE('abcdef', 2, 3)", "STR 'aef'"},
      {"DELETE('abc', 0, 1)", "STR 'abc'"},
      {"DELETE('abc', 2, 0)", "STR 'abc'"},
      {"DELETE('abc', 4, 1)", "STR 'abc'"},
      {"DELETE('abc', 2, 100000)", "STR 'abc'"},  // low 16 bits: -31072
      {"DELETE('abc', 2, 300)", "STR 'a'"},
      {"INSERT('xy', 'abc', 10)", "STR 'abcxy'"},
      {"INSERT('xy', 'abc', 0)", "STR 'xyabc'"},
      {"INSERT('xy', 'abc', 2)", "STR 'axybc'"},
      {"POS('', 'abc')", "BYTE 0"},
      {"POS('bc', 'abcbc')", "BYTE 2"},
      {"POS('x', 'abc')", "BYTE 0"},
      {"LENGTH('')", "BYTE 0"},
      {"LENGTH('abc'#13#10)", "BYTE 5"},
  });
  const std::string a(200, 'a'), b(200, 'b');
  ASSERT_TRUE(RunAll({"DEFSTR A B", "A = STRFILL('', 1, 200, 'a')", "B = STRFILL('', 1, 200, 'b')"}));
  EXPECT_EQ(Eval("CONCAT(A, B)"), "STR '" + a + std::string(55, 'b') + "'");
  EXPECT_EQ(Eval("LENGTH(INSERT(A, B, 100))"), "BYTE 255");
  EXPECT_EQ(Eval("COPY(INSERT(A, B, 1), 200, 2)"), "STR 'ab'");
}

TEST_F(StringFunctions, StrNotations) {
  ExpectTable({
      {"STR(5)", "STR '5'"},
      {"STR(3.14159, 8, 2)", "STR '    3.14'"},
      {"STR(PI, 17, -1)", "STR ' 3.1415926536E+00'"},
      {"STR(-0.4)", "STR '-0'"},
      {"STR(2.5)", "STR '3'"},
      {"STR(3.7)", "STR '4'"},
      {"STR(-3.5)", "STR '-4'"},
      {"STR(0.125, 0, 2)", "STR '0.13'"},
      {"STR(1E10)", "STR '10000000000'"},
      {"STR(TRUE)", "STR 'TRUE'"},
      {"STR(LESS(2, 1))", "STR 'FALSE'"},
      {"STR(TRUE, 5)", "error 10"},
      {"STR('a')", "error 7"},
      {"STR(5, 3,)", "error 2"},
      {"STR(5, 3, 1, 1)", "error 10"},
      {"STR(5, 65539)", "STR '  5'"},
      {"STR(1, 300)", "STR '" + std::string(254, ' ') + "1'"},
      {"STR(MUL(-1, 1.7E38), 0, 11)", "STR '-170000000000000000000000000000000000000.00000000000'"},
  });
}

TEST_F(StringFunctions, ValSetsTheErrorPosition) {
  ASSERT_TRUE(RunAll({"DEFINT V", "DEFBYTE B", "DEFLONG L", "DEFREAL R", "DEFSTR S"}));
  EXPECT_EQ(Eval("VAL('  12.5', V)"), "REAL 12.5");
  EXPECT_EQ(Var("V"), "INT 0");
  EXPECT_EQ(Eval("VAL('12a', V)"), "REAL 0");
  EXPECT_EQ(Var("V"), "INT 3");
  EXPECT_EQ(Eval("VAL('', V)"), "REAL 0");
  EXPECT_EQ(Var("V"), "INT 1");
  EXPECT_EQ(Eval("VAL('-1.5E3', L)"), "REAL -1500");
  EXPECT_EQ(Var("L"), "LONG 0");
  EXPECT_EQ(Eval("VAL('1E99', L)"), "REAL 0");
  EXPECT_EQ(Var("L"), "LONG 3");
  EXPECT_EQ(Eval("VAL('1', 5)"), "error 6");
  EXPECT_EQ(Eval("VAL('1', R)"), "error 7");
  EXPECT_EQ(Eval("VAL('1', S)"), "error 7");
  EXPECT_EQ(Eval("VAL('1', PI)"), "error 6");
  EXPECT_EQ(Eval("VAL('1', V"), "error 10");
  // A later error leaves the variable alone.
  ASSERT_TRUE(Run("V = 9"));
  EXPECT_EQ(Eval("VAL('x', V, 1)"), "error 10");
  EXPECT_EQ(Var("V"), "INT 9");
  // A BYTE keeps the low 8 bits of the position.
  ASSERT_TRUE(RunAll({"S = STRFILL('', 1, 255, '1')", "S = STRFILL(S, 255, 1, 'x')"}));
  EXPECT_EQ(Eval("VAL(S, B)"), "REAL 0");
  EXPECT_EQ(Var("B"), "BYTE 255");
}

TEST_F(StringFunctions, NumbersAsText) {
  ExpectTable({
      {"STRINT(-2147483648)", "STR '-2147483648'"},
      {"STRINT(0)", "STR '0'"},
      {"STR_INT(42, 5)", "STR '   42'"},
      {"STR_INT(-123, 2)", "STR '-123'"},
      {"STR0INT(-5, 4)", "STR '00-5'"},
      {"STRXINT(7, '*', 3)", "STR '**7'"},
      {"STRXINT(7, '**', 3)", "error 7"},
      {"STROINT(105, 5)", "STR 'OO1O5'"},
      {"STRINTO(1000)", "STR '1OOO'"},
      {"STRHEXBYTE(255)", "STR 'FF'"},
      {"STRHEXBYTE(256)", "error 7"},
      {"STRHEXWORD(10)", "STR '000A'"},
      {"STRHEXLONG(-1)", "STR 'FFFFFFFF'"},
      {"STRHEXLONG($1234ABCD)", "STR '1234ABCD'"},
      {"STRPOINTER(65537)", "STR '0001:0001'"},
      {"STR_INT(1, 40000)", "error 7"},
  });
}

TEST_F(StringFunctions, InPlaceEdits) {
  ExpectTable({
      {"STRCOMP('abc', 'ABC', FALSE)", "INT 0"},
      {"STRCOMP('abc', 'ABC', TRUE)", "INT 1"},
      {"STRCOMP(#1'BC', 'ABC', TRUE)", "INT 0"},
      {"STRCOMP(#1'BC', 'XBC', TRUE)", "INT 0"},
      {"STRCOMP('ab', 'abc', TRUE)", "INT -1"},
      {"STRCOMP('abc', 'ab', TRUE)", "INT 1"},
      {"STRCOMP('', '', TRUE)", "INT 0"},
      {"STRCOMP('a'#0'x', 'ab', TRUE)", "INT 0"},
      {"STRCOMP('a', 'b', 1)", "error 2"},
      {"STRUPCASE('\x82t\x82')", "STR '#130T#130'"},
      {"STRNORM('\x82t\x82')", "STR 'ete'"},
      {"STRPLANE('  a b  ')", "STR 'a b'"},
      {"STRPLANELEFT('  a b  ')", "STR 'a b  '"},
      {"STRPLANERIGHT('  a b  ')", "STR '  a b'"},
      {"STRONESPACE('  a   b  ')", "STR 'a b'"},
      {"STRONESPACE('   ')", "STR ''"},
      {"_STRCHGCHAR('a.b.c', 3, 10, '.', '-')", "STR 'a.b-c'"},
      {"_STRCHGCHAR('abc', 4, 1, 'a', 'b')", "STR 'abc'"},
      {"STRCHGCHAR('a.b', '.', '/')", "STR 'a/b'"},
      {"STRDELCHAR('a-b-c', '-')", "STR 'abc'"},
      {"STRTRUNC('abcdef', 3)", "STR 'abc'"},
      {"STRTRUNC('abc', -1)", "STR 'abc'"},
      {"STRTRUNC('abc', 300)", "STR 'abc'"},
      {"STRINSERT('abc', 'xy', 4)", "STR 'abcxy'"},
      {"STRINSERT('abc', 'xy', 5)", "STR 'abc'"},
      {"STRINSCHAR('abc', 2, 3, '*')", "STR 'a***bc'"},
      {"STRDEL('abcdef', 3, 10)", "STR 'ab'"},
      {"STRDEL('abc', 4, 1)", "STR 'abc'"},
      {"STRFILL('abc', 3, 3, 'x')", "STR 'abxxx'"},
      {"STRFILL('abc', 5, 1, 'x')", "STR 'abc'"},
      {"STRPOSCHAR('a,b,c', 3, ',')", "WORD 4"},
      {"STRPOSCHAR('abc', 0, 'a')", "WORD 0"},
      {"STRPLANE(5)", "error 2"},
      {"STRDEL('abc', 1)", "error 11"},
      {"STRFILL('abc', 1, 1, '')", "error 7"},
  });
  // Growing edits stop at 255 characters.
  ASSERT_TRUE(RunAll({"DEFSTR S", "S = STRFILL('', 1, 250, 'a')"}));
  EXPECT_EQ(Eval("LENGTH(STRINSCHAR(S, 1, 32767, '*'))"), "BYTE 255");
  EXPECT_EQ(Eval("LENGTH(STRINSERT(S, S, 2))"), "BYTE 255");
  EXPECT_EQ(Eval("LENGTH(STRFILL(S, 251, 10, 'x'))"), "BYTE 255");
  EXPECT_EQ(Eval("STRPOSCHAR(STRFILL(S, 251, 10, 'x'), 1, 'x')"), "WORD 251");
}

}  // namespace
}  // namespace library_test
