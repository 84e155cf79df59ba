// Which dots of a cell its character lights, at normal size: a letter of the
// glyph sheet, a mosaic's blocks, a downloaded character's loaded dots, and
// the underline.
#pragma once

#include "picture/glyphs.h"
#include "videotex/page_model.h"

namespace korvan {

// The six blocks of a mosaic whose cells are the bits of `cells` (bit 0 top
// left ... bit 5 bottom right); separated, each block loses its left column
// and its bottom row, so the blocks stand apart (dot columns 1-3 and 5-7).
GlyphDots MosaicDots(uint8_t cells, bool separated);

// The lit dots of `cell` (none for an empty or masked cell, a companion of a
// double-size character or a character with nothing to draw). The colours
// and the size are the caller's; `underlined` (ShownUnderlines) adds the
// underline to a text cell.
GlyphDots CellInk(const VideotexTerminal& t, const PageCell& cell, bool underlined);

}  // namespace korvan
