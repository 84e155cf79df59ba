// The frame difference: runs of changed cells, each positioned and coloured
// from scratch, so nothing depends on what the terminal was left with.
#include "videotex/page_repaint.h"

#include <cstring>

#include "videotex/shown_underline.h"

namespace korvan {

namespace {

bool SameCell(const PageCell& a, const PageCell& b) {
  return a.character == b.character && a.attributes == b.attributes;
}

}  // namespace

std::string PageRepaint::Frame(const VideotexTerminal& t, int top) {
  std::string out;
  if (t.page == nullptr) return out;
  // A redefined downloaded character changes cells without touching them.
  const bool drcsChanged = t.drcs != nullptr && std::memcmp(t.drcs, &lastDrcs_, sizeof(lastDrcs_)) != 0;
  const bool full = !valid_ || drcsChanged;
  if (!valid_) out += "\x1b[0m\x1b[2J";
  const uint8_t firstRow = options_.statusRow ? 0 : 1;
  for (uint8_t row = firstRow; row < kPageRows; ++row) {
    uint8_t column = 0;
    const uint64_t underlined = ShownUnderlines(*t.page, row);
    while (column < kPageColumns) {
      if (!full && SameCell(t.page->cells[row][column], last_.cells[row][column])) {
        ++column;
        continue;
      }
      out += "\x1b[" + std::to_string(top + row - firstRow) + ";" + std::to_string(column + 1) + "H";
      std::string current;
      for (; column < kPageColumns &&
             (full || !SameCell(t.page->cells[row][column], last_.cells[row][column]));
           ++column) {
        const PageCell& cell = t.page->cells[row][column];
        std::string wanted = CellParameters(cell, (underlined >> column) & 1, options_);
        if (wanted != current) {
          out += "\x1b[" + wanted + "m";
          current = std::move(wanted);
        }
        AppendCellGlyph(out, t, cell, options_);
      }
      if (current != "0") out += "\x1b[0m";
    }
  }
  last_ = *t.page;
  if (t.drcs != nullptr) lastDrcs_ = *t.drcs;
  valid_ = true;
  return out;
}

}  // namespace korvan
