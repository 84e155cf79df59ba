// Protocol sequences, event codes, set designations, transparency and DRCS
// loading.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "terminal_fixture.h"
#include "videotex_bytes.h"

namespace korvan {
namespace {

using test::Terminal;

TEST(Protocol, EventCodes) {
  struct Case {
    std::string bytes;
    std::vector<uint8_t> events;
  } cases[] = {
      {"\x05", {0x2F}},           {"\x11", {0x25}},           {"\x14", {0x26}},
      {ESC "a", {0x2C}},          {SEP "V", {0x01}},          {SEP "S", {0x02}},
      {SEP "Y", {0x02}},          {SEP "^", {0x02}},          {SEP "p", {0x02}},
      {SEP "q", {0x02}},          {SEP "A", {}},              {PRO1 "h", {0x23}},
      {PRO1 "i", {0x24}},         {PRO1 "l", {0x27}},         {PRO1 "m", {0x28}},
      {PRO1 "\x7f", {0x22}},      {PRO1 "o", {0x35}},         {PRO1 "x", {0x2D}},
      {PRO1 "y", {0x2E}},         {PRO1 "z", {0x2F}},         {PRO1 "{", {0x29}},
      {PRO1 "A", {}},             {PRO2 "iC", {0x20}},        {PRO2 "jC", {0x21}},
      {PRO2 "iD", {0x2A}},        {PRO2 "jD", {0x2B}},        {PRO2 "iE", {0x37}},
      {PRO2 "jE", {0x38}},        {PRO2 "1}", {0x31}},        {PRO2 "2}", {0x32}},
      {PRO2 "2~", {0x33}},        {PRO2 "o1", {0x36}},        {PRO2 "sF", {0x34}},
      {PRO2 "zz", {}},            {ESC "# X", {0x39}},        {ESC "# _", {0x3A}},
      {ESC "#X", {}},             {ESC "#  X", {}},           {PRO3 "abcQ", {}},
  };
  for (const Case& c : cases) {
    Terminal term;
    EXPECT_EQ(term.Feed(c.bytes), c.events) << testing::PrintToString(c.bytes);
    EXPECT_EQ(term.t.state, DecoderState::Ground) << testing::PrintToString(c.bytes);
  }
}

TEST(Protocol, Pro3ConsumesThreeBytes) {
  Terminal term;
  term.Feed(PRO3 "abcQ");
  EXPECT_EQ(term.Cell(0, 1).character, 'Q');
  EXPECT_EQ(term.t.cursorColumn, 1);
}

TEST(Protocol, StatusReportSetsPageMode) {
  Terminal term;
  EXPECT_EQ(term.Feed(PRO2 "sF"), std::vector<uint8_t>{0x34});
  EXPECT_FALSE(term.t.pageMode);
  EXPECT_EQ(term.Feed(PRO2 "sD"), std::vector<uint8_t>{0x34});
  EXPECT_TRUE(term.t.pageMode);
  term.Feed(PRO2 "iC");
  EXPECT_FALSE(term.t.pageMode);
  term.Feed(PRO2 "jC");
  EXPECT_TRUE(term.t.pageMode);
}

TEST(Protocol, SepStatusChangesNothingElse) {
  Terminal term;
  term.Feed(US "EK" ESC "A" ESC "T" CSI "4h" PRO2 "iC" "xyz");
  const VideotexTerminal before = term.t;
  const PageBuffer page = term.page;
  EXPECT_EQ(term.Feed(SEP "V"), std::vector<uint8_t>{1});
  EXPECT_EQ(std::memcmp(&page, &term.page, sizeof(page)), 0);
  EXPECT_EQ(term.t.cursorColumn, before.cursorColumn);
  EXPECT_EQ(term.t.cursorRow, before.cursorRow);
  EXPECT_EQ(term.t.attributes, before.attributes);
  EXPECT_EQ(term.t.pending, before.pending);
  EXPECT_EQ(term.t.insertMode, before.insertMode);
  EXPECT_EQ(term.t.pageMode, before.pageMode);
}

TEST(Protocol, Pro1ResetsModesButNotTheCursor) {
  Terminal term;
  term.Feed(US "#   CI" US "EK" ESC "A" ESC "T" CSI "4h" PRO2 "iC" ESC "( B");
  ASSERT_EQ(term.t.drcsLoadSet, 1);
  ASSERT_FALSE(term.t.g0Standard);
  EXPECT_EQ(term.Feed(PRO1 "h"), std::vector<uint8_t>{0x23});
  EXPECT_TRUE(term.t.pageMode);
  EXPECT_EQ(term.t.attributes, 0x0207);
  EXPECT_EQ(term.t.pending, 0);
  EXPECT_FALSE(term.t.insertMode);
  EXPECT_EQ(term.t.drcsLoadSet, 0);
  EXPECT_TRUE(term.t.g0Standard);
  EXPECT_TRUE(term.t.g1Standard);
  EXPECT_EQ(term.t.cursorColumn, 10);
  EXPECT_EQ(term.t.cursorRow, 5);
}

TEST(Protocol, TransparencySkipsItsCountEvenControlCodes) {
  Terminal term;
  // n = 0x20: 32 bytes skipped, a clear-screen among them.
  std::string skipped = FF + std::string(30, 'Z') + CR;
  term.Feed("XY" PRO2 "f " + skipped + "C");
  EXPECT_EQ(term.Cell(0, 1).character, 'X');
  EXPECT_EQ(term.Cell(2, 1).character, 'C');
  EXPECT_EQ(term.Cell(3, 1).character, 0);
  EXPECT_EQ(term.t.state, DecoderState::Ground);

  Terminal cut;  // a control code for the count cancels the sequence
  cut.Feed("XY" PRO2 "f" CR "A");
  EXPECT_EQ(cut.Cell(0, 1).character, 'A');
}

// The shape bytes fourteen sextets make: their bits in order, the first 80 kept.
std::vector<uint8_t> Pack(const std::vector<uint8_t>& sextets) {
  std::vector<bool> bits;
  for (uint8_t s : sextets)
    for (int b = 5; b >= 0; --b) bits.push_back((s >> b) & 1);
  std::vector<uint8_t> out(10, 0);
  for (int i = 0; i < 80 && i < static_cast<int>(bits.size()); ++i)
    if (bits[i]) out[i / 8] = static_cast<uint8_t>(out[i / 8] | (0x80 >> (i % 8)));
  return out;
}

std::string SextetBytes(const std::vector<uint8_t>& sextets) {
  std::string s;
  for (uint8_t v : sextets) s.push_back(static_cast<char>(0x40 + v));
  return s;
}

std::vector<uint8_t> Shape(const Terminal& term, int set, uint8_t code) {
  const uint8_t* p = term.drcs.sets[set][code - 0x21];
  return std::vector<uint8_t>(p, p + 10);
}

TEST(Protocol, DrcsLoading) {
  std::vector<uint8_t> first, second;
  for (int i = 0; i < 14; ++i) {
    first.push_back(static_cast<uint8_t>((i * 37 + 5) % 64));
    second.push_back(static_cast<uint8_t>(63 - i * 4));
  }
  Terminal term;
  term.Feed(US "#   BI" US "#!" "0" + SextetBytes(first) + "0" + SextetBytes(second) + US "EA");
  EXPECT_EQ(term.t.drcsLoadSet, 0);
  EXPECT_EQ(Shape(term, 0, 0x21), Pack(first));
  EXPECT_EQ(Shape(term, 0, 0x22), Pack(second));
  EXPECT_EQ(term.t.state, DecoderState::Ground);
  EXPECT_EQ(term.t.cursorRow, 5);  // US ended the data and positioned

  // G'1, a short character padded with zeros, and control codes ignored inside.
  Terminal g1;
  g1.Feed("K" US "#   CI" US "#~" "0" "\x7f\x41" FF "0" + SextetBytes(second) + US "EA");
  EXPECT_EQ(g1.t.drcsLoadSet, 1);
  EXPECT_EQ(Shape(g1, 1, 0x7E), Pack({63, 1}));
  EXPECT_EQ(g1.Cell(0, 1).character, 'K');  // FF was ignored
  for (uint8_t b : Shape(g1, 1, 0x7D)) EXPECT_EQ(b, 0);  // code 0x7F is never defined
  for (uint8_t b : Shape(g1, 0, 0x7E)) EXPECT_EQ(b, 0);
}

TEST(Protocol, DrcsHeaderOutOfOrderHasNoEffect) {
  Terminal term;
  term.Feed(US "#   CX");
  EXPECT_EQ(term.t.drcsLoadSet, 0);
  EXPECT_EQ(term.t.state, DecoderState::Ground);
}

TEST(Protocol, WithoutDrcsStoreTheSequencesAreText) {
  Terminal term(false);
  term.Feed(US "#   BI" ESC "( B" "A");
  EXPECT_EQ(term.Cell(0, 1).character, ' ');
  EXPECT_EQ(term.Cell(1, 1).character, ' ');
  EXPECT_EQ(term.Cell(2, 1).character, 'B');
  EXPECT_EQ(term.Cell(3, 1).character, 'I');
  EXPECT_EQ(term.Cell(4, 1).character, 'A');
  EXPECT_EQ(uint16_t{term.Cell(4, 1).attributes}, 0x0207);  // the designation was ignored
  EXPECT_TRUE(term.t.g0Standard);
}

TEST(Protocol, DesignationsChooseTheDownloadedSets) {
  Terminal term;
  term.Feed(ESC "( B" "!`" ESC "(@" "A");
  EXPECT_EQ(term.Cell(0, 1).character, 0x21);
  EXPECT_EQ(uint16_t{term.Cell(0, 1).attributes}, 0x4207);
  EXPECT_EQ(term.Cell(1, 1).character, 0xC4);  // G'0 keeps the line-drawing substitution
  EXPECT_EQ(uint16_t{term.Cell(2, 1).attributes}, 0x0207);

  term.Feed(ESC ") C" SO "A" ESC ")c" "A");
  EXPECT_EQ(term.Cell(3, 1).character, 'A');  // G'1 is not normalised
  EXPECT_EQ(uint16_t{term.Cell(3, 1).attributes}, 0x6207);
  EXPECT_EQ(term.Cell(4, 1).character, 0x61);
  EXPECT_EQ(uint16_t{term.Cell(4, 1).attributes}, 0x2207);

  // SS2 characters never take the downloaded set.
  term.Feed(SI ESC "( B" SS2 "#" SUB);
  EXPECT_EQ(uint16_t{term.Cell(5, 1).attributes}, 0x0207);
  EXPECT_EQ(uint16_t{term.Cell(6, 1).attributes}, 0x0207);

  // The status row uses the standard sets; leaving it brings G'0 back.
  term.Feed(US "@A" "x" LF "y");
  EXPECT_EQ(uint16_t{term.Cell(0, 0).attributes}, 0x0207);
  EXPECT_EQ(uint16_t{term.Cell(7, 1).attributes}, 0x4207);
}

}  // namespace
}  // namespace korvan
