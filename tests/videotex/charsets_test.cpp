// Character set conversions: received sets to stored cells, and PC text to
// the bytes sent to the Minitel.
#include <gtest/gtest.h>

#include <string>

#include "videotex/charsets.h"
#include "videotex/page_model.h"

namespace korvan {
namespace {

TEST(Charsets, MapCharForSet) {
  struct Case {
    uint8_t in;
    uint16_t attributes;
    uint8_t out;
  } cases[] = {
      {0x60, 0x0207, 0xC4}, {0x7C, 0x0207, 0xB3}, {0x41, 0x0207, 0x41},  // G0
      {0x60, 0x4207, 0xC4}, {0x7C, 0x4207, 0xB3},                          // G'0 too
      {0x41, 0x2207, 0x61}, {0x61, 0x2207, 0x61}, {0x5E, 0x2207, 0x7E},    // G1
      {0x5F, 0x2207, 0x5F}, {0x7F, 0x2207, 0x5F}, {0x20, 0x2207, 0x20},
      {0x41, 0x6207, 0x41}, {0x7F, 0x6207, 0x7F},                          // G'1 unchanged
  };
  for (const Case& c : cases)
    EXPECT_EQ(MapCharForSet(c.in, c.attributes), c.out) << std::hex << int(c.in) << " " << c.attributes;
}

TEST(Charsets, ComposeAccent) {
  struct Case {
    uint8_t accent;
    uint8_t letter;
    uint8_t out;
  } cases[] = {
      {0x41, 'a', 0x85}, {0x42, 'a', 'a'},  {0x43, 'a', 0x83}, {0x48, 'a', 0x84},
      {0x41, 'e', 0x8A}, {0x42, 'e', 0x82}, {0x43, 'e', 0x88}, {0x48, 'e', 0x89},
      {0x41, 'i', 'i'},  {0x43, 'i', 0x8C}, {0x48, 'i', 0x8B}, {0x42, 'o', 'o'},
      {0x43, 'o', 0x93}, {0x48, 'o', 0x94}, {0x41, 'u', 0x97}, {0x42, 'u', 'u'},
      {0x43, 'u', 0x96}, {0x48, 'u', 0x81}, {0x4B, 'c', 0x87}, {0x4B, 'C', 0x80},
      {0x4B, 'e', 'e'},  {0x42, 'E', 'E'},  {0x41, 'z', 'z'},  {0x42, 0x7C, 0x7C},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ComposeAccent(c.accent, c.letter), c.out) << std::hex << int(c.accent) << " " << c.letter;
}

TEST(Charsets, G2Table) {
  EXPECT_EQ(G2Char(0x23), 0x9C);
  EXPECT_EQ(G2Char(0x27), 0x15);
  EXPECT_EQ(G2Char(0x2C), 0x1B);
  EXPECT_EQ(G2Char(0x30), 0xF8);
  EXPECT_EQ(G2Char(0x3E), 0xED);
  EXPECT_EQ(G2Char(0x6A), 0x92);
  EXPECT_EQ(G2Char(0x7B), 0xE1);
  for (uint8_t unlisted : {0x20, 0x21, 0x49, 0x4C, 0x7F}) EXPECT_EQ(G2Char(unlisted), 0x5F);
}

std::string Bytes(const ShortString& s) { return s.str(); }

TEST(Charsets, PcToVideotex) {
  struct Case {
    const char* name;
    std::string in;
    std::string out;
  } cases[] = {
      {"word ending in o circumflex", "All\x93", "All\x19\x43\x6F"},
      {"tab and CR dropped, i grave bare", "a\tb\r\x8D", "ab\x69"},
      {"arrows and section sign", "\x18\x19\x1A\x1B\x15", "\x19\x2D\x19\x2F\x19\x2E\x19\x2C\x19\x27"},
      {"G2 only and plain only", "\x9C\xDB\xC4", "\x19\x23\x7F\x60"},
      {"C cedilla and e acute", "\x80\x82", "\x19\x4B\x43\x19\x42\x65"},
      {"unlisted codes dropped", std::string("\x86\x9B\xFF\x01", 4), ""},
      {"DEL copied", "\x7F", "\x7F"},
  };
  for (const Case& c : cases) {
    uint8_t consumed = 0;
    EXPECT_EQ(Bytes(PcToVideotex(ShortString(c.in), &consumed)), c.out) << c.name;
    EXPECT_EQ(consumed, c.in.size()) << c.name;
  }
}

TEST(Charsets, PcToVideotexStopsAtACharacterBoundary) {
  // 84 plain letters and then accented letters of three bytes each: 84 + 3 * 57 = 255
  // fits exactly; one more byte of input must not be cut in half.
  std::string in(84, 'x');
  in.append(57, '\x82');
  uint8_t consumed = 0;
  ShortString out = PcToVideotex(ShortString(in), &consumed);
  EXPECT_EQ(out.Length(), 255);
  EXPECT_EQ(consumed, 141);

  in.assign(85, 'x');
  in.append(57, '\x82');  // 85 + 171 = 256: the last e acute does not fit
  out = PcToVideotex(ShortString(in), &consumed);
  EXPECT_EQ(out.Length(), 253);
  EXPECT_EQ(consumed, 141);
  EXPECT_EQ(out.At(253), 0x65);  // ends on a whole sequence
  EXPECT_EQ(out.At(251), 0x19);
}

}  // namespace
}  // namespace korvan
