// Date, time and character functions through the interpreter, on the virtual
// clock set to Tuesday 5 January 1993, 09:05:30.
#include "library_fixture.h"

namespace library_test {
namespace {

using DateCharacterFunctions = LibraryTest;

TEST_F(DateCharacterFunctions, GetDateReadsTheVirtualClock) {
  EXPECT_EQ(Eval("GETDATE"), "LONG 438651055");
  EXPECT_EQ(Eval("GETDATE()"), "LONG 438651055 then (");
  machine.dos.SetTimeOfDay(2000, 1, 1, 0, 0, 7);
  EXPECT_EQ(Eval("STRDATE(GETDATE, $4004)"), "STR ' 1/01/2000'");
  EXPECT_EQ(Eval("STRTIME(GETDATE, $28)"), "STR '00:00:06'");
  machine.dos.SetTimeOfDay(2107, 12, 31, 23, 59, 59);
  EXPECT_EQ(Eval("STRDATE(GETDATE, $4004)"), "STR '31/12/2107'");
}

TEST_F(DateCharacterFunctions, DateAndTimeTexts) {
  ExpectTable({
      {"STRDATE(438651055, 0)", "STR ' 5/O1/93'"},
      {"STRDATE(438651055, $4000)", "STR ' 5/01/93'"},
      {"STRDATE(438651055, $4080)", "STR '05/01/93'"},
      {"STRDATE(438651055, $4275)", "STR 'Mardi 5 janvier 1993'"},
      {"STRDATE(438651055, $7DA6)", "STR 'MAR 05-JAN-1993'"},
      {"STRDATE(438651055, 8)", "STR ' 5/O1'"},
      {"STRDATE(438651055, 65536)", "error 7"},
      {"STRDATE(438651055)", "error 11"},
      {"STRTIME(438651055, 0)", "STR 'O9:O5'"},
      {"STRTIME(438651055, $20)", "STR '09:05'"},
      {"STRTIME(438651055, $28)", "STR '09:05:30'"},
      {"STRTIME(438651055, $2C)", "STR '09:05:30:00'"},
      {"STRTIME(438651055, $30)", "STR ' 9:05'"},
      {"DAYNUMBER(438651055)", "LONG 149830"},
      {"WEEKDAYNUMBER(438651055)", "WORD 2"},
      {"DAYNUMBER($00210000)", "LONG 145077"},  // 1 January 1980
      {"WEEKDAYNUMBER($00210000)", "WORD 2"},
      {"DAYNUMBER(-1)", "LONG 191919"},  // every field at its largest: no failure
  });
}

TEST_F(DateCharacterFunctions, CharacterTests) {
  ExpectTable({
      {"ALPHACHAR('\x82')", "BOOL FALSE"},
      {"ALPHACHAR('1')", "BOOL FALSE"},
      {"ALPHACHAR('z')", "BOOL TRUE"},
      {"ALPHACHAR('Q')", "BOOL TRUE"},
      {"ALPHACHAR('ab')", "error 7"},
      {"ALPHACHAR('')", "error 7"},
      {"NUMCHAR('5')", "BOOL TRUE"},
      {"NUMCHAR('a')", "BOOL FALSE"},
  });
}

TEST_F(DateCharacterFunctions, VideotexTexts) {
  ExpectTable({
      {"DELCTRLCHAR(#27'ABonjour')", "STR 'Bonjour'"},
      {"DELCTRLCHAR(#31'AAx')", "STR 'x'"},
      {"DELCTRLCHAR(#25'Be')", "STR '#25Be'"},
      {"VDTIBM(#25'Be')", "STR '#130'"},
      {"VDTIBM(#25'Kc')", "STR '#135'"},
      {"VDTIBM(#25'BE')", "STR 'E'"},
      {"VDTIBM(#25'#')", "STR '#156'"},
      {"VDTIBM(#25',')", "STR '#195'"},
      {"VDTIBM(#13)", "STR ''"},
      {"IBMVDT(#130)", "STR '#25Be'"},
      {"IBMVDT(#134)", "STR '?'"},
      {"IBMVDT(#9)", "STR '#9'"},
      {"VDTIBM(IBMVDT('d'#130'j'#133' vu'))", "STR 'd#130j#133 vu'"},
      {"VDTIBM(IBMVDT(#143#144))", "STR 'AE'"},
      {"IBMVDT(1)", "error 2"},
  });
  ASSERT_TRUE(RunAll({"DEFSTR S", "S = STRFILL('', 1, 90, #130)"}));
  EXPECT_EQ(Eval("LENGTH(IBMVDT(S))"), "BYTE 255");
  EXPECT_EQ(Eval("LENGTH(VDTIBM(IBMVDT(S)))"), "BYTE 85");
}

}  // namespace
}  // namespace library_test
