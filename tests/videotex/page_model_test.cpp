// The page model: initial values, serial attributes, sized characters and the
// page editing operations.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "terminal_fixture.h"
#include "videotex/page_model.h"

namespace korvan {
namespace {

using test::Terminal;

void PutText(PageBuffer& page, int row, int column, std::string_view text, uint16_t attributes) {
  for (char c : text) page.cells[row][column++] = PageCell{static_cast<uint8_t>(c), attributes};
}

TEST(PageModel, NewPageAndTerminalStartValues) {
  Terminal term(true, false);
  for (const auto& row : term.page.cells)
    for (const PageCell& cell : row) {
      EXPECT_EQ(cell.character, 0);
      EXPECT_EQ(uint16_t{cell.attributes}, 0x2207);
    }
  const VideotexTerminal& t = term.t;
  EXPECT_EQ(t.state, DecoderState::Ground);
  EXPECT_FALSE(t.display);
  EXPECT_TRUE(t.insertCharsEnabled);
  EXPECT_FALSE(t.insertionQuirk);
  EXPECT_FALSE(t.underlineQuirk);
  EXPECT_TRUE(t.pageMode);
  EXPECT_EQ(t.cursorColumn, 0);
  EXPECT_EQ(t.cursorRow, 1);
  EXPECT_TRUE(t.g0Standard);
  EXPECT_TRUE(t.g1Standard);
  EXPECT_EQ(t.attributes, 0x0207);
  EXPECT_EQ(t.pending, 0);
  EXPECT_EQ(t.lastCharacter, 0);
  EXPECT_EQ(t.drcs, &term.drcs);
  for (const auto& set : term.drcs.sets)
    for (const auto& ch : set)
      for (uint8_t b : ch) EXPECT_EQ(b, 0);
  InitPageBuffer(nullptr);  // no buffer: nothing happens
  InitDrcsBuffer(nullptr);
}

struct ResolveCase {
  const char* name;
  uint8_t row;
  uint8_t character;
  uint16_t attributes;
  uint16_t pending;
  uint16_t left;
  bool delimit;
  uint16_t wantAttributes;
  uint16_t wantPending;
};

TEST(PageModel, ResolveSerialAttributes) {
  const ResolveCase cases[] = {
      {"text space with pending change delimits", 5, ' ', 0x020F, 0x0038, 0x2207, true, 0x820F, 0},
      {"text space without pending takes left", 5, ' ', 0x020F, 0, 0x2207, true, 0x0207, 0},
      {"repeated space never delimits", 5, ' ', 0x020F, 0x0038, 0x2207, false, 0x0207, 0x0038},
      {"text letter takes left background lining masking", 5, 'A', 0x0207, 0x0038, 0x0C17, true,
       0x0E17, 0x0038},
      {"text letter drops its own delimiter bit", 5, 'A', 0x8207, 0, 0x0207, true, 0x0207, 0},
      {"mosaic space with pending masking delimits", 5, ' ', 0x2A07, 0x0800, 0x2207, true, 0xAA07,
       0},
      {"mosaic space with only a background pending", 5, ' ', 0x220F, 0x0038, 0x2207, true,
       0x220F, 0},
      {"mosaic keeps own background, takes masking", 5, 'a', 0x2217, 0x0C38, 0x0A07, true, 0x2A17,
       0x0800},
      {"double size on row 1 becomes normal", 1, 'A', 0x02C7, 0, 0x2207, true, 0x0207, 0},
      {"double size on row 0 becomes normal", 0, 'A', 0x02C7, 0, 0x2207, true, 0x0207, 0},
      {"double height alone stays on row 1", 1, 'A', 0x0247, 0, 0x2207, true, 0x0247, 0},
      {"double size stays on row 2", 2, 'A', 0x02C7, 0, 0x2207, true, 0x02C7, 0},
  };
  for (const ResolveCase& c : cases) {
    uint16_t attributes = c.attributes;
    uint16_t pending = c.pending;
    ResolveSerialAttributes(c.row, c.character, attributes, pending, c.left, c.delimit);
    EXPECT_EQ(attributes, c.wantAttributes) << c.name;
    EXPECT_EQ(pending, c.wantPending) << c.name;
  }
}

TEST(PageModel, PropagationRunsToTheNextDelimiter) {
  PageBuffer page;
  InitPageBuffer(&page);
  PutText(page, 3, 1, "BCD", 0x0207);
  page.cells[3][4] = PageCell{' ', 0x8207};  // a delimiter
  PutText(page, 3, 5, "F", 0x0207);
  PutCellPropagate(page, 0, 3, ' ', 0x820F);
  for (int c = 1; c <= 3; ++c) EXPECT_EQ(uint16_t{page.cells[3][c].attributes}, 0x020F) << c;
  EXPECT_EQ(uint16_t{page.cells[3][4].attributes}, 0x8207);
  EXPECT_EQ(uint16_t{page.cells[3][5].attributes}, 0x0207);
}

TEST(PageModel, PropagationTakesBackgroundFromMosaicCells) {
  PageBuffer page;
  InitPageBuffer(&page);
  PutText(page, 3, 1, "B", 0x0207);
  page.cells[3][2] = PageCell{0x61, 0x2217};  // mosaic, own background 2
  PutText(page, 3, 3, "D", 0x0207);
  PutCellPropagate(page, 0, 3, ' ', 0x8A0F);  // delimiter: background 1, masked
  EXPECT_EQ(uint16_t{page.cells[3][1].attributes}, 0x0A0F);
  EXPECT_EQ(uint16_t{page.cells[3][2].attributes}, 0x2A17);  // masking carried, background kept
  EXPECT_EQ(uint16_t{page.cells[3][3].attributes}, 0x0A17);  // the mosaic's background
}

TEST(PageModel, SizedCharacters) {
  PageBuffer page;
  InitPageBuffer(&page);
  PutSizedChar(page, 10, 5, 'A', 0x02C7);
  EXPECT_EQ(page.cells[5][10].character, 'A');
  EXPECT_EQ(page.cells[5][11].character, 0xB0);
  EXPECT_EQ(page.cells[4][10].character, 0xB0);
  EXPECT_EQ(page.cells[4][11].character, 0xB0);
  EXPECT_EQ(uint16_t{page.cells[4][11].attributes}, 0x02C7);

  PutSizedChar(page, 39, 7, 'W', 0x0287);  // double width in the last column
  EXPECT_EQ(page.cells[7][39].character, 'W');
  EXPECT_EQ(page.cells[7][38].character, 0);

  PutSizedChar(page, 3, 1, 'H', 0x0247);  // double height on row 1: row 0 untouched
  EXPECT_EQ(page.cells[1][3].character, 'H');
  EXPECT_EQ(page.cells[0][3].character, 0);

  PageBuffer plain;
  InitPageBuffer(&plain);
  PutSizedCharPlain(plain, 10, 5, 'A', 0x02C7);
  for (int r = 4; r <= 5; ++r)
    for (int c = 10; c <= 11; ++c) {
      EXPECT_EQ(plain.cells[r][c].character, page.cells[r][c].character);
      EXPECT_EQ(uint16_t{plain.cells[r][c].attributes}, uint16_t{page.cells[r][c].attributes});
    }
}

TEST(PageModel, TopHalfCarriesNoSerialAttributesAlongTheRowAbove) {
  // Row 1 plain spaces; on row 2 a lined, masked, blue zone under a double
  // height (and double size) title whose top half lands on row 1.
  for (uint16_t size : {uint16_t{0x0040}, uint16_t{0x00C0}}) {
    PageBuffer page;
    InitPageBuffer(&page);
    PutText(page, 1, 0, std::string(40, ' '), 0x0207);
    const uint16_t title = static_cast<uint16_t>(0x0E0F | size);  // lining, masked, background 1
    PutSizedChar(page, 30, 2, 'T', title);
    EXPECT_EQ(page.cells[1][30].character, kCompanionChar) << size;
    EXPECT_EQ(uint16_t{page.cells[1][30].attributes}, title) << size;
    for (int c = 32; c < 40; ++c) EXPECT_EQ(uint16_t{page.cells[1][c].attributes}, 0x0207) << size << " " << c;
  }
}

TEST(PageModel, RowsMoveAndTheEdgeRowsAreLeftAlone) {
  Terminal term(true, false);
  PageBuffer& page = term.page;
  for (int r = 0; r < kPageRows; ++r) page.cells[r][0] = PageCell{static_cast<uint8_t>('@' + r), 0x1207};
  const PageBuffer before = page;
  for (uint8_t row : {0, 24}) {
    DeleteRow(term.t, row);
    InsertRow(term.t, row);
  }
  EXPECT_EQ(std::memcmp(&before, &page, sizeof(page)), 0);

  DeleteRow(term.t, 5);
  EXPECT_EQ(page.cells[5][0].character, '@' + 6);
  EXPECT_EQ(uint16_t{page.cells[5][0].attributes}, 0x1207);  // the excluded bit moves with the cell
  EXPECT_EQ(page.cells[23][0].character, '@' + 24);
  EXPECT_EQ(page.cells[24][0].character, 0);
  EXPECT_EQ(page.cells[4][0].character, '@' + 4);

  InsertRow(term.t, 5);
  EXPECT_EQ(page.cells[5][0].character, 0);
  EXPECT_EQ(page.cells[6][0].character, '@' + 6);
  EXPECT_EQ(page.cells[24][0].character, '@' + 24);
}

std::string RowChars(const PageBuffer& page, int row) {
  std::string s;
  for (const PageCell& cell : page.cells[row]) s.push_back(cell.character ? static_cast<char>(cell.character) : '.');
  return s;
}

TEST(PageModel, InsertAndDeleteCharacters) {
  Terminal term(true, false);
  PutText(term.page, 2, 0, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn", 0x0207);
  InsertChars(term.t, 2, 2, 3);
  EXPECT_EQ(RowChars(term.page, 2), "AB...CDEFGHIJKLMNOPQRSTUVWXYZabcdefghijk");
  DeleteChars(term.t, 0, 2, 5);
  EXPECT_EQ(RowChars(term.page, 2), "CDEFGHIJKLMNOPQRSTUVWXYZabcdefghijk.....");
  InsertChars(term.t, 33, 2, 10);  // past the end: blanks to the end of the row
  EXPECT_EQ(RowChars(term.page, 2), "CDEFGHIJKLMNOPQRSTUVWXYZabcdefghi.......");
  DeleteChars(term.t, 30, 2, 12);
  EXPECT_EQ(RowChars(term.page, 2), "CDEFGHIJKLMNOPQRSTUVWXYZabcdef..........");
  EXPECT_EQ(uint16_t{term.page.cells[2][39].attributes}, 0x2207);
}

TEST(PageModel, ClearingOneCellCarriesTheBlanksSerialAttributes) {
  Terminal term(true, false);
  PutText(term.page, 3, 0, "ABCDEF", 0x020F);  // blue background
  ClearCells(term.t, 3, 2, 2);
  EXPECT_EQ(uint16_t{term.Cell(2, 3).attributes}, 0x2207);
  for (int c = 3; c <= 5; ++c) EXPECT_EQ(uint16_t{term.Cell(c, 3).attributes}, 0x0207) << c;
  EXPECT_EQ(uint16_t{term.Cell(1, 3).attributes}, 0x020F);

  PutText(term.page, 4, 0, "ABCDEF", 0x020F);
  ClearCells(term.t, 4, 2, 3);  // two cells: nothing beyond them changes
  EXPECT_EQ(term.Cell(2, 4).character, 0);
  EXPECT_EQ(term.Cell(3, 4).character, 0);
  EXPECT_EQ(uint16_t{term.Cell(4, 4).attributes}, 0x020F);
  EXPECT_EQ(uint16_t{term.Cell(5, 4).attributes}, 0x020F);
}

}  // namespace
}  // namespace korvan
