// The text utility unit: every operation, its out-of-range cases and the 255 cut.
#include "script/library/text_utils.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

ShortString Apply(ShortString s, const std::function<void(ShortString&)>& op) {
  op(s);
  return s;
}

struct EditCase {
  const char* name;
  std::function<void(ShortString&)> op;
  std::string input;
  std::string expected;
};

TEST(TextUtils, EditsInPlace) {
  const EditCase cases[] = {
      {"decimal", [](ShortString& s) { AppendDecimal(s, 0); }, "x", "x0"},
      {"decimal min", [](ShortString& s) { AppendDecimal(s, INT32_MIN); }, "", "-2147483648"},
      {"decimal max", [](ShortString& s) { AppendDecimal(s, INT32_MAX); }, "", "2147483647"},
      {"decimal tens", [](ShortString& s) { AppendDecimal(s, 1000000000); }, "", "1000000000"},
      {"width", [](ShortString& s) { AppendDecimalWidth(s, 42, 5); }, "", "   42"},
      {"width short", [](ShortString& s) { AppendDecimalWidth(s, -123, 2); }, "", "-123"},
      {"width negative", [](ShortString& s) { AppendDecimalWidth(s, 7, -4); }, "", "7"},
      {"zeros", [](ShortString& s) { AppendDecimalZeros(s, -5, 4); }, "", "00-5"},
      {"zeros keep earlier blanks", [](ShortString& s) { AppendDecimalZeros(s, 5, 3); }, "a ", "a 005"},
      {"fill", [](ShortString& s) { AppendDecimalFill(s, 7, '*', 3); }, "", "**7"},
      {"letter O", [](ShortString& s) { AppendDecimalLetterO(s, 1000); }, "0", "01OOO"},
      {"width letter O", [](ShortString& s) { AppendDecimalWidthLetterO(s, 105, 5); }, "", "OO1O5"},
      {"hex byte", [](ShortString& s) { AppendHexByte(s, 255); }, "", "FF"},
      {"hex word", [](ShortString& s) { AppendHexWord(s, 10); }, "", "000A"},
      {"hex long", [](ShortString& s) { AppendHexLong(s, 0xFFFFFFFFu); }, "", "FFFFFFFF"},
      {"hex pointer", [](ShortString& s) { AppendHexPointer(s, 65537); }, "", "0001:0001"},
      {"replace range", [](ShortString& s) { ReplaceCharInRange(s, 3, 10, '.', '-'); }, "a.b.c", "a.b-c"},
      {"replace past end", [](ShortString& s) { ReplaceCharInRange(s, 4, 1, 'a', 'b'); }, "abc", "abc"},
      {"replace zero count", [](ShortString& s) { ReplaceCharInRange(s, 1, 0, 'a', 'b'); }, "abc", "abc"},
      {"replace start 0", [](ShortString& s) { ReplaceCharInRange(s, 0, 5, 'a', 'b'); }, "abc", "abc"},
      {"replace huge count", [](ShortString& s) { ReplaceCharInRange(s, 1, INT32_MAX, 'a', 'b'); }, "aa", "bb"},
      {"replace all", [](ShortString& s) { ReplaceCharAll(s, '.', '/'); }, "a.b", "a/b"},
      {"delete all", [](ShortString& s) { DeleteCharAll(s, '-'); }, "a-b-c", "abc"},
      {"truncate", [](ShortString& s) { TruncateText(s, 3); }, "abcdef", "abc"},
      {"truncate negative", [](ShortString& s) { TruncateText(s, -1); }, "abc", "abc"},
      {"truncate 300", [](ShortString& s) { TruncateText(s, 300); }, "abc", "abc"},
      {"truncate 0", [](ShortString& s) { TruncateText(s, 0); }, "abc", ""},
      {"insert append", [](ShortString& s) { InsertTextAt(s, "xy", 4); }, "abc", "abcxy"},
      {"insert beyond", [](ShortString& s) { InsertTextAt(s, "xy", 5); }, "abc", "abc"},
      {"insert 0", [](ShortString& s) { InsertTextAt(s, "xy", 0); }, "abc", "abc"},
      {"insert front", [](ShortString& s) { InsertTextAt(s, "xy", 1); }, "abc", "xyabc"},
      {"ins char", [](ShortString& s) { InsertRepeatedChar(s, 2, 3, '*'); }, "abc", "a***bc"},
      {"ins char bad", [](ShortString& s) { InsertRepeatedChar(s, 5, 3, '*'); }, "abc", "abc"},
      {"del range cut", [](ShortString& s) { DeleteTextRange(s, 3, 10); }, "abcdef", "ab"},
      {"del range middle", [](ShortString& s) { DeleteTextRange(s, 2, 3); }, "abcdef", "aef"},
      {"del range exact end", [](ShortString& s) { DeleteTextRange(s, 4, 3); }, "abcdef", "abc"},
      {"del range outside", [](ShortString& s) { DeleteTextRange(s, 4, 1); }, "abc", "abc"},
      {"del range huge", [](ShortString& s) { DeleteTextRange(s, 2, INT32_MAX); }, "abc", "a"},
      {"fill grows", [](ShortString& s) { FillTextRange(s, 3, 3, 'x'); }, "abc", "abxxx"},
      {"fill outside", [](ShortString& s) { FillTextRange(s, 5, 1, 'x'); }, "abc", "abc"},
      {"fill inside", [](ShortString& s) { FillTextRange(s, 1, 2, 'x'); }, "abcd", "xxcd"},
      {"trim left", [](ShortString& s) { TrimLeadingBlanks(s); }, "  a b  ", "a b  "},
      {"trim right", [](ShortString& s) { TrimTrailingBlanks(s); }, "  a b  ", "  a b"},
      {"trim", [](ShortString& s) { TrimBlanks(s); }, "  a b  ", "a b"},
      {"trim keeps tabs", [](ShortString& s) { TrimBlanks(s); }, "\ta\t", "\ta\t"},
      {"collapse", [](ShortString& s) { CollapseBlanks(s); }, "  a   b  ", "a b"},
      {"collapse blanks only", [](ShortString& s) { CollapseBlanks(s); }, "   ", ""},
      {"upper", [](ShortString& s) { UpperCaseAscii(s); }, "\x82t\x82z", "\x82T\x82Z"},
      {"strip accents", [](ShortString& s) { StripAccents(s); }, "\x82t\x82", "ete"},
      {"strip table", [](ShortString& s) { StripAccents(s); },
       "\x80\x81\x85\x87\x8E\x90\x91\x92\x93\x98\x99\x9A\x9B\xA0\xA4\xA5\xA6\xA7\xA8\xAD\xAE",
       "CuacAE\x91\x92oyOU\x9B" "anNao\xA8i\xAE"},
  };
  for (const auto& c : cases) EXPECT_EQ(Apply(ShortString(c.input), c.op).str(), c.expected) << c.name;
}

TEST(TextUtils, GrowingEditsStopAt255) {
  const std::string full(250, 'a');
  EXPECT_EQ(Apply(ShortString(full), [](ShortString& s) { InsertTextAt(s, "0123456789", 1); }).str(),
            "0123456789" + std::string(245, 'a'));
  EXPECT_EQ(Apply(ShortString(full), [](ShortString& s) { InsertRepeatedChar(s, 251, INT32_MAX, '*'); }).str(),
            full + "*****");
  EXPECT_EQ(Apply(ShortString(full), [](ShortString& s) { FillTextRange(s, 250, INT32_MAX, 'x'); }).str(),
            std::string(249, 'a') + std::string(6, 'x'));
  EXPECT_EQ(Apply(ShortString(std::string(254, ' ')), [](ShortString& s) { AppendDecimalWidth(s, 12345, 30); })
                .Length(),
            255);
  EXPECT_EQ(Apply(ShortString(std::string(250, 'a')), [](ShortString& s) { AppendDecimalWidthLetterO(s, 10, 20); })
                .str(),
            std::string(250, 'a') + "OOOOO");
}

TEST(TextUtils, TrimMovesLongTextsDown) {
  // The kept bytes overlap the ones they replace.
  const std::string text = "   caf\x82 cr\x88me and a longer tail to move over itself   ";
  ShortString s(text);
  TrimBlanks(s);
  EXPECT_EQ(s.str(), text.substr(3, text.size() - 6));
  ShortString t(std::string(100, ' ') + std::string(150, 'x'));
  TrimLeadingBlanks(t);
  EXPECT_EQ(t.str(), std::string(150, 'x'));
}

TEST(TextUtils, FindCharFrom) {
  EXPECT_EQ(FindCharFrom("a,b,c", 3, ','), 4);
  EXPECT_EQ(FindCharFrom("a,b,c", 1, ','), 2);
  EXPECT_EQ(FindCharFrom("abc", 0, 'a'), 0);
  EXPECT_EQ(FindCharFrom("abc", 4, 'a'), 0);
  EXPECT_EQ(FindCharFrom("abc", 2, 'a'), 0);
}

TEST(TextUtils, CompareTextWildcardAndNul) {
  struct Case {
    std::string a, b;
    bool exact;
    int expected;
  };
  const Case cases[] = {
      {"abc", "ABC", false, 0},  {"abc", "ABC", true, 1},     {"\x01" "BC", "ABC", true, 0},
      {"\x01" "BC", "XBC", true, 0}, {"ab", "abc", true, -1}, {"abc", "ab", true, 1},
      {"", "", true, 0},         {"", "a", true, -1},         {"a", "", true, 1},
      {std::string("a\0zz", 4), "aq", true, 0},               {std::string("a\0", 2), "a", true, 0},
      {"\x82", "e", true, 1},    {"B", "a", true, -1},        {"B", "a", false, 1},
      {"[", "a", false, 1},      {"\x01", "", true, 1},       {"\x01\x01", "xy", true, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CompareText(ShortString(c.a), ShortString(c.b), c.exact), c.expected) << c.a << " vs " << c.b;
}

}  // namespace
