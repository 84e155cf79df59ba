// Videotex controls removal and the script conversions between videotex and
// code page 437, with their round trip.
#include "script/library/vdt_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Strip(const std::string& in) {
  ShortString s(in);
  StripVideotexControls(s);
  return s.str();
}
std::string ToIbm(const std::string& in) {
  ShortString out("junk");
  VdtToIbmText(ShortString(in), out);
  return out.str();
}
std::string ToVdt(const std::string& in) {
  ShortString out("junk");
  IbmToVdtText(ShortString(in), out);
  return out.str();
}

TEST(VdtText, StripsControlSequences) {
  EXPECT_EQ(Strip("\x1B" "ABonjour"), "Bonjour");
  EXPECT_EQ(Strip("\x1F" "AAx"), "x");
  EXPECT_EQ(Strip("\x19" "Be"), "\x19" "Be");
  EXPECT_EQ(Strip("\x16" "x"), "\x16" "x");
  EXPECT_EQ(Strip("a\x13" "Ab"), "ab");
  EXPECT_EQ(Strip("\x1B\x39" "ab"), "b");
  EXPECT_EQ(Strip("\x1B\x3A" "abc"), "c");
  EXPECT_EQ(Strip("\x1B\x3B" "abcd"), "d");
  EXPECT_EQ(Strip("a\x0C\x0D\x0A\x82\xFF" "b\x7F"), "ab\x7F");
  EXPECT_EQ(Strip("ab\x1B"), "ab");
  EXPECT_EQ(Strip("\x1B\x1B" "x"), "x");  // the second ESC is the escape's byte
}

TEST(VdtText, VideotexToPc) {
  EXPECT_EQ(ToIbm("\x19" "Be"), "\x82");
  EXPECT_EQ(ToIbm("\x19" "Kc"), "\x87");
  EXPECT_EQ(ToIbm("\x19" "KC"), "\x80");
  EXPECT_EQ(ToIbm("\x19" "Ka"), "a");
  EXPECT_EQ(ToIbm("\x19" "BE"), "E");
  EXPECT_EQ(ToIbm("\x19" "#"), "\x9C");
  EXPECT_EQ(ToIbm("\x19" ","), "\xC3");
  EXPECT_EQ(ToIbm("\x19" "!"), "_");
  EXPECT_EQ(ToIbm("\x0D"), "");
  EXPECT_EQ(ToIbm("a\x19\x0D" "b"), "ab");         // a control cancels SS2
  EXPECT_EQ(ToIbm("\x19\x80" "Ae"), "\x8A");       // top-half bytes are ignored
  EXPECT_EQ(ToIbm("\x19" "A\x19" "0"), "\xF8");    // a new SS2 restarts
  EXPECT_EQ(ToIbm("\x16" "Hu"), "\x81");
  EXPECT_EQ(ToIbm("\x19" "Ai\x19" "Ci\x19" "Ao"), "i\x8Co");
}

TEST(VdtText, PcToVideotex) {
  EXPECT_EQ(ToVdt("\x82"), "\x19" "Be");
  EXPECT_EQ(ToVdt("\x86"), "?");
  EXPECT_EQ(ToVdt("\t"), "\t");
  EXPECT_EQ(ToVdt("\x91\x8D\xDB"), "\x19" "zi\x7F");
  EXPECT_EQ(ToVdt(std::string(1, '\0')), std::string(1, '\0'));
}

TEST(VdtText, LongOutputStopsAtACharacterBoundary) {
  // 84 accented letters take 252 bytes, "ab" two more; the next one would
  // need 3 and is left out with what follows it.
  const std::string out = ToVdt(std::string(84, '\x82') + "ab\x82" + "c");
  EXPECT_EQ(out.size(), 254u);
  EXPECT_EQ(out.substr(249), "\x19" "Beab");
  EXPECT_EQ(ToVdt(std::string(85, '\x82')).size(), 255u);
  EXPECT_EQ(ToVdt(std::string(84, '\x82') + "xyzw").size(), 255u);
}

TEST(VdtText, RoundTripOfEverySs2Character) {
  for (int b = 0x80; b <= 0xFF; ++b) {
    const std::string pc(1, static_cast<char>(b));
    const std::string vdt = ToVdt(pc);
    if (vdt[0] != '\x19') continue;
    const std::string back = ToIbm(vdt);
    if (b == 0x8F) EXPECT_EQ(back, "A");
    else if (b == 0x90) EXPECT_EQ(back, "E");
    else EXPECT_EQ(back, pc) << std::hex << b;
  }
  // Plain text survives both ways.
  EXPECT_EQ(ToIbm(ToVdt("Bonjour, 12 h")), "Bonjour, 12 h");
}

}  // namespace
