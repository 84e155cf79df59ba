// The page read back as text.
#include <gtest/gtest.h>

#include "terminal_fixture.h"
#include "videotex/page_text.h"
#include "videotex_bytes.h"

namespace korvan {
namespace {

using test::Terminal;

TEST(PageText, CellTable) {
  struct Case {
    PageCell cell;
    bool exclusion;
    uint8_t want;
  } cases[] = {
      {{0, 0x2207}, false, ' '},    {{0x61, 0x2207}, false, ' '},  {{'A', 0x1207}, true, ' '},
      {{'A', 0x1207}, false, 'A'},  {{0x15, 0x0207}, false, 0xE8}, {{0x18, 0x0207}, false, 0xC2},
      {{0x19, 0x0207}, false, 0xC1}, {{0x1A, 0x0207}, false, 0xB4}, {{0x1B, 0x0207}, false, 0xC3},
      {{0x01, 0x0207}, false, ' '}, {{0xB0, 0x02C7}, false, ' '},  {{0x7F, 0x0207}, false, 0xDB},
      {{0x21, 0x4207}, false, 0x21}, {{0x82, 0x0207}, false, 0x82}, {{0x41, 0x6207}, false, ' '},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CellText(c.cell, c.exclusion), c.want) << std::hex << int(c.cell.character);
}

TEST(PageText, Rows) {
  Terminal term;
  for (uint8_t r = 1; r <= 24; ++r) EXPECT_EQ(PageLineText(term.t, r).str(), "");
  term.Feed(US "BK" "ABC" US "CA" SO "abc" US "DA" ESC "N" "W" ESC "L" "x");
  EXPECT_EQ(PageLineText(term.t, 2).str(), "          ABC");
  EXPECT_EQ(PageLineText(term.t, 3).str(), "");
  EXPECT_EQ(PageLineText(term.t, 4).str(), "W x");
  EXPECT_EQ(PageRowText(term.t, 38, 2, 5, false).Length(), 2);
  EXPECT_EQ(PageRowText(term.t, 10, 2, 2, false).str(), "AB");
  EXPECT_TRUE(PageRowText(term.t, 40, 2, 5, false).Empty());
  EXPECT_TRUE(PageRowText(term.t, 0, 25, 5, false).Empty());
  EXPECT_EQ(PageRowText(term.t, 0, 0, 40, false).Length(), 40);

  for (PageCell& cell : term.page.cells[2]) cell.attributes |= attr::kExcluded;
  EXPECT_EQ(PageRowText(term.t, 10, 2, 3, true).str(), "   ");
  EXPECT_EQ(PageRowText(term.t, 10, 2, 3, false).str(), "ABC");
}

}  // namespace
}  // namespace korvan
