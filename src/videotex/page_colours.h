// The videotex page as terminal text with ANSI escape sequences: the Minitel's
// colours, mosaics as Unicode sextants, sizes, inverse, blink and underline.
// Pure: used by korvan-vdt now and meant for a software Minitel screen later.
#pragma once

#include <cstdint>
#include <string>

#include "videotex/page_model.h"

namespace korvan {

// What the terminal can show.
enum class ColourDepth : uint8_t {
  kNone,    // no colour sequences (NO_COLOR, dumb terminals): inverse where needed
  kEight,   // the 8 ANSI colours (30-37, 40-47)
  kGrey256  // also the 24-step grey ramp of 256-colour terminals (grey levels only)
};

struct ColourOptions {
  ColourDepth depth = ColourDepth::kEight;
  bool greyLevels = false;  // a monochrome Minitel: each colour as its grey level
  bool utf8 = true;         // false: ASCII only (mosaics as ' ', '.', ':', '#')
  bool statusRow = true;    // row 0 first
};

// The Unicode character of a mosaic whose six cells are the bits of `cells`
// (bit 0 top left, bit 1 top right, ... bit 5 bottom right).
char32_t SextantCodePoint(uint8_t cells);

// One cell: its SGR parameters ("0" alone when plain, else "0;..." resetting
// first; `underlined` as ShownUnderlines finds it) and its glyph appended to
// `out`.
std::string CellParameters(const PageCell& cell, bool underlined, const ColourOptions& options);
void AppendCellGlyph(std::string& out, const VideotexTerminal& t, const PageCell& cell,
                     const ColourOptions& options);

// The page, one line per row ending in "\n", every line ending with the
// attributes reset ("\x1b[0m") when any were set.
std::string RenderPageColours(const VideotexTerminal& t, const ColourOptions& options);

}  // namespace korvan
