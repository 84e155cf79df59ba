// Page and terminal initialisation, serial attributes and the writing of
// (sized) characters into the page.
#include "videotex/page_model.h"

#include <cstring>

namespace korvan {

void InitPageBuffer(PageBuffer* page) {
  if (page == nullptr) return;
  for (auto& row : page->cells)
    for (auto& cell : row) cell = BlankCell;
}

void InitDrcsBuffer(DrcsStore* drcs) {
  if (drcs == nullptr) return;
  std::memset(drcs, 0, sizeof(*drcs));
}

void InitTerminal(VideotexTerminal& t, PageBuffer* page, DrcsStore* drcs) {
  t = VideotexTerminal{};
  t.state = DecoderState::Ground;
  t.insertCharsEnabled = true;
  t.pageMode = true;
  t.cursorColumn = 0;
  t.cursorRow = 1;
  t.g0Standard = true;
  t.g1Standard = true;
  t.attributes = kDefaultAttributes;
  t.page = page;
  t.drcs = drcs;
}

void PutCellPropagate(PageBuffer& page, uint8_t column, uint8_t row, uint8_t character,
                      uint16_t attributes) {
  PageCell* cells = page.cells[row];
  cells[column].character = character;
  cells[column].attributes = attributes;
  if (column + 1 >= kPageColumns) return;
  if (ChangesRightNeighbour(cells[column + 1].attributes, attributes))
    PropagateSerial(page, column, row, attributes);
}

void PropagateSerial(PageBuffer& page, uint8_t column, uint8_t row, uint16_t attributes) {
  PageCell* cells = page.cells[row];
  uint16_t carried = attributes;
  for (int c = column + 1; c < kPageColumns; ++c) {
    uint16_t word = cells[c].attributes;
    if (word & attr::kDelimiter) break;
    if (word & attr::kMosaic) {
      carried = static_cast<uint16_t>((carried & ~(attr::kBackground | attr::kLining)) |
                                      (word & (attr::kBackground | attr::kLining)));
      word = static_cast<uint16_t>((word & ~attr::kMasked) | (carried & attr::kMasked));
    } else {
      word = static_cast<uint16_t>((word & ~attr::kSerialText) | (carried & attr::kSerialText));
    }
    cells[c].attributes = word;
  }
}

void PutSizedChar(PageBuffer& page, uint8_t column, uint8_t row, uint8_t character,
                  uint16_t attributes) {
  const bool wide = (attributes & attr::kDoubleWidth) && column < kLastPageColumn;
  if ((attributes & attr::kDoubleHeight) && row > 1) {
    // The top half is the character's, not a cell of the row above's
    // zones: it carries none of the serial attributes it took on its own
    // row along that row (a title's lining would underline the row above
    // up to its next delimiter).
    if (wide) page.cells[row - 1][column + 1] = PageCell{kCompanionChar, attributes};
    page.cells[row - 1][column] = PageCell{kCompanionChar, attributes};
  }
  if (wide) PutCellPropagate(page, column + 1, row, kCompanionChar, attributes);
  PutCellPropagate(page, column, row, character, attributes);
}

void PutSizedCharPlain(PageBuffer& page, uint8_t column, uint8_t row, uint8_t character,
                       uint16_t attributes) {
  const bool wide = (attributes & attr::kDoubleWidth) && column < kLastPageColumn;
  page.cells[row][column] = PageCell{character, attributes};
  if ((attributes & attr::kDoubleHeight) && row > 1) {
    page.cells[row - 1][column] = PageCell{kCompanionChar, attributes};
    if (wide) page.cells[row - 1][column + 1] = PageCell{kCompanionChar, attributes};
  }
  if (wide) page.cells[row][column + 1] = PageCell{kCompanionChar, attributes};
}

}  // namespace korvan
