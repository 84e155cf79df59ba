// Drawing the page: every cell's paper first, then the characters, those of
// double size spread over the companion cells that still hold their parts.
#include "picture/page_dots.h"

#include <utility>

#include "picture/cell_ink.h"
#include "videotex/shown_underline.h"

namespace korvan {

namespace {

struct CellColours {
  uint8_t ink;
  uint8_t paper;
};

CellColours ColoursOf(uint16_t attributes) {
  CellColours c{static_cast<uint8_t>(attributes & attr::kForeground),
                static_cast<uint8_t>((attributes & attr::kBackground) >> 3)};
  if (attributes & attr::kInverse) std::swap(c.ink, c.paper);
  return c;
}

void FillCell(PageDots& dots, int column, int row, uint8_t colour) {
  for (int y = 0; y < kCellDotsHigh; ++y) {
    uint8_t* line = &dots.colour[row * kCellDotsHigh + y][column * kCellDotsWide];
    for (int x = 0; x < kCellDotsWide; ++x) line[x] = colour;
  }
}

// A character of normal size, its glyph dot for dot: most cells of a page,
// kept free of the scaling arithmetic below.
void StampCell(PageDots& dots, const GlyphDots& ink, uint8_t colour, int column, int row) {
  for (int y = 0; y < kCellDotsHigh; ++y) {
    const uint8_t bits = ink[y];
    if (bits == 0) continue;
    uint8_t* line = &dots.colour[row * kCellDotsHigh + y][column * kCellDotsWide];
    for (int x = 0; x < kCellDotsWide; ++x)
      if (bits & (0x80 >> x)) line[x] = colour;
  }
}

// One cell's share of a character `wide` x `high` cells large, whose part
// (partColumn, partRow) lands in cell (column, row): each dot of the glyph
// covers `wide` x `high` dots of the picture. A glyph of double height
// starts one dot down its box, as the Minitel draws it, and loses the last
// of its twenty dot rows.
void StampPart(PageDots& dots, const GlyphDots& ink, uint8_t colour, int column, int row,
               int wide, int high, int partColumn, int partRow) {
  for (int y = 0; y < kCellDotsHigh; ++y) {
    const int boxRow = partRow * kCellDotsHigh + y - (high - 1);
    if (boxRow < 0) continue;
    const uint8_t bits = ink[boxRow / high];
    if (bits == 0) continue;
    uint8_t* line = &dots.colour[row * kCellDotsHigh + y][column * kCellDotsWide];
    for (int x = 0; x < kCellDotsWide; ++x)
      if (bits & (0x80 >> ((partColumn * kCellDotsWide + x) / wide))) line[x] = colour;
  }
}

// The size a cell's character is drawn at: double height means nothing on
// the status row and row 1, which have no row above for its top half.
uint16_t DrawnSize(uint16_t attributes, int row) {
  uint16_t size = attributes & attr::kSize;
  if (row <= 1) size &= static_cast<uint16_t>(~attr::kDoubleHeight);
  return size;
}

// Whether the cell (c, r) still holds the companion of a character written
// with `attributes`.
bool HoldsPart(const PageBuffer& page, int c, int r, uint16_t attributes) {
  if (c >= kPageColumns || r < 0) return false;
  const PageCell& companion = page.cells[r][c];
  return IsCompanionCell(companion) && companion.attributes == attributes;
}

// A double-size character is written in its bottom left cell; the other
// cells of its box show their part while they still hold its companions.
void StampSized(PageDots& dots, const PageBuffer& page, const GlyphDots& ink, uint8_t colour,
                int column, int row, uint16_t attributes, uint16_t size) {
  const int wide = (size & attr::kDoubleWidth) ? 2 : 1;
  const int high = (size & attr::kDoubleHeight) ? 2 : 1;
  for (int partRow = 0; partRow < high; ++partRow) {
    for (int partColumn = 0; partColumn < wide; ++partColumn) {
      const int c = column + partColumn;
      const int r = row - (high - 1) + partRow;
      const bool own = partColumn == 0 && partRow == high - 1;
      if (!own && !HoldsPart(page, c, r, attributes)) continue;
      StampPart(dots, ink, colour, c, r, wide, high, partColumn, partRow);
    }
  }
}

// The paper of a row, cell by cell. The top half of a double-height
// character lies on the row above, where the Minitel keeps that row's
// background: the zone's, as the cells to its left carry it (black from
// column 0), not the character's own.
void FillRowPaper(PageDots& dots, const PageBuffer& page, int row) {
  bool topHalf[kPageColumns] = {};
  if (row + 1 < kPageRows) {
    for (int column = 0; column < kPageColumns; ++column) {
      const PageCell& below = page.cells[row + 1][column];
      const uint16_t a = below.attributes;
      if (IsCompanionCell(below) || (DrawnSize(a, row + 1) & attr::kDoubleHeight) == 0 || (a & attr::kInverse))
        continue;
      topHalf[column] = HoldsPart(page, column, row, a);
      if ((a & attr::kDoubleWidth) && column + 1 < kPageColumns)
        topHalf[column + 1] = HoldsPart(page, column + 1, row, a);
    }
  }
  uint8_t zone = 0;
  for (int column = 0; column < kPageColumns; ++column) {
    const uint16_t a = page.cells[row][column].attributes;
    if (!topHalf[column]) zone = static_cast<uint8_t>((a & attr::kBackground) >> 3);
    FillCell(dots, column, row, topHalf[column] ? zone : ColoursOf(a).paper);
  }
}

}  // namespace

void DrawPage(const VideotexTerminal& t, PageDots& dots) {
  if (t.page == nullptr) {
    for (auto& line : dots.colour)
      for (uint8_t& dot : line) dot = 0;
    return;
  }
  const PageBuffer& page = *t.page;
  for (int row = 0; row < kPageRows; ++row) FillRowPaper(dots, page, row);
  for (int row = 0; row < kPageRows; ++row) {
    const uint64_t underlined = ShownUnderlines(page, static_cast<uint8_t>(row));
    for (int column = 0; column < kPageColumns; ++column) {
      const PageCell& cell = page.cells[row][column];
      const GlyphDots ink = CellInk(t, cell, (underlined >> column) & 1);
      bool lit = false;
      for (uint8_t bits : ink) lit = lit || bits != 0;
      if (!lit) continue;
      const uint16_t attributes = cell.attributes;
      const uint8_t colour = ColoursOf(attributes).ink;
      const uint16_t size = DrawnSize(attributes, row);
      if (size == 0)
        StampCell(dots, ink, colour, column, row);
      else
        StampSized(dots, page, ink, colour, column, row, attributes, size);
    }
  }
}

}  // namespace korvan
