// A terminal fed pages the tests compose, drawn into dots, and read back a
// cell at a time as rows of colour digits.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "picture/glyphs.h"
#include "picture/page_dots.h"
#include "services/page_builder.h"
#include "videotex/terminal_fixture.h"

namespace korvan::test {

// Attributes the page builder has no name for yet, spelled as the Minitel
// takes them: ESC Z / ESC Y (underline, or separated mosaics), ESC X / ESC _
// (masking).
inline services::PageBuilder& Lining(services::PageBuilder& p, bool on) { return p.Raw(on ? "\x1b\x5a" : "\x1b\x59"); }
inline services::PageBuilder& Masking(services::PageBuilder& p, bool on) { return p.Raw(on ? "\x1b\x58" : "\x1b\x5f"); }

// Ten rows of eight digits: the colour code of each dot of a cell.
using CellPicture = std::vector<std::string>;

struct DrawnPage {
  Terminal terminal;
  std::unique_ptr<PageDots> dots = std::make_unique<PageDots>();

  explicit DrawnPage(const services::PageBuilder& page) {
    terminal.Feed(page.bytes());
    DrawPage(terminal.t, *dots);
  }

  CellPicture Cell(int column, int row) const {
    CellPicture rows;
    for (int y = 0; y < kCellDotsHigh; ++y) {
      std::string line;
      for (int x = 0; x < kCellDotsWide; ++x)
        line += static_cast<char>('0' + dots->colour[row * kCellDotsHigh + y][column * kCellDotsWide + x]);
      rows.push_back(line);
    }
    return rows;
  }

  // `cells` x `rows` cells from (column, row) as rows of dots: '#' where a
  // dot shows `ink`, '.' elsewhere.
  std::vector<std::string> Dots(int column, int row, int cells, int rows, uint8_t ink) const {
    std::vector<std::string> lines;
    for (int y = row * kCellDotsHigh; y < (row + rows) * kCellDotsHigh; ++y) {
      std::string line;
      for (int x = column * kCellDotsWide; x < (column + cells) * kCellDotsWide; ++x)
        line += dots->colour[y][x] == ink ? '#' : '.';
      lines.push_back(line);
    }
    return lines;
  }
};

// A shape as a cell shows it: `ink` where it is lit, `paper` elsewhere.
inline CellPicture Painted(const GlyphDots& shape, char ink, char paper) {
  CellPicture rows;
  for (uint8_t bits : shape) {
    std::string line;
    for (int x = 0; x < 8; ++x) line += (bits & (0x80 >> x)) ? ink : paper;
    rows.push_back(line);
  }
  return rows;
}

inline CellPicture Plain(char paper) { return Painted(GlyphDots{}, '0', paper); }

}  // namespace korvan::test
