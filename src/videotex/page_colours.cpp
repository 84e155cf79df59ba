// Turning page cells into terminal text: glyphs (sextants, CP437 letters or
// their ASCII fallbacks) and the SGR attributes that colour them.
#include "videotex/page_colours.h"

#include <utility>

#include "platform/cp437.h"
#include "platform/cp437_ascii.h"
#include "videotex/shown_underline.h"

namespace korvan {

namespace {

// Stored colour codes are in grey-level order; ANSI numbers them otherwise.
constexpr uint8_t kAnsiColour[8] = {0, 4, 1, 5, 2, 6, 3, 7};

// Mosaics without sextants: how much of the cell is lit.
char AsciiMosaic(uint8_t cells) {
  const int lit = __builtin_popcount(cells);
  return lit == 0 ? ' ' : lit <= 2 ? '.' : lit <= 4 ? ':' : '#';
}

// A downloaded character's 8x10 dots reduced to six cells: a cell is lit when
// at least half of its dots are (columns 0-3 and 4-7; rows 0-2, 3-6, 7-9).
uint8_t DrcsCells(const DrcsStore& drcs, uint8_t set, uint8_t code) {
  if (code < 0x21 || code > 0x7E) return 0;
  const uint8_t* dots = drcs.sets[set][code - 0x21];
  constexpr int kRowStart[4] = {0, 3, 7, 10};
  uint8_t cells = 0;
  for (int band = 0; band < 3; ++band) {
    for (int half = 0; half < 2; ++half) {
      int lit = 0, total = 0;
      for (int row = kRowStart[band]; row < kRowStart[band + 1]; ++row) {
        const uint8_t nibble = static_cast<uint8_t>(half == 0 ? dots[row] >> 4 : dots[row] & 0x0F);
        lit += __builtin_popcount(nibble);
        total += 4;
      }
      if (lit * 2 >= total) cells |= static_cast<uint8_t>(1u << (band * 2 + half));
    }
  }
  return cells;
}

}  // namespace

void AppendCellGlyph(std::string& out, const VideotexTerminal& t, const PageCell& cell,
                     const ColourOptions& options) {
  const uint16_t a = cell.attributes;
  if (cell.character == 0 || (a & attr::kMasked) || IsCompanionCell(cell)) {
    out += ' ';
    return;
  }
  const bool mosaic = (a & attr::kMosaic) != 0;
  if (a & attr::kDrcs) {
    if (t.drcs == nullptr) {
      out += '?';
      return;
    }
    const uint8_t cells = DrcsCells(*t.drcs, mosaic ? 1 : 0, cell.character);
    if (options.utf8) pc::AppendUtf8(out, SextantCodePoint(cells));
    else out += AsciiMosaic(cells);
    return;
  }
  if (mosaic) {
    const uint8_t cells = MosaicCells(cell.character);
    if (options.utf8) pc::AppendUtf8(out, SextantCodePoint(cells));
    else out += AsciiMosaic(cells);
    return;
  }
  if (options.utf8) pc::AppendUtf8(out, pc::kCp437Glyphs[cell.character]);
  else out += pc::kCp437Ascii[cell.character];
}

namespace {

// Whether anything of the foreground shows: not for empty, masked or blank
// cells, companions, text spaces and mosaics with no cell lit.
bool ShowsInk(const PageCell& cell) {
  const uint16_t a = cell.attributes;
  if (cell.character == 0 || (a & attr::kMasked) || IsCompanionCell(cell)) return false;
  if (a & attr::kDrcs) return true;
  if (a & attr::kMosaic) return MosaicCells(cell.character) != 0;
  return cell.character != ' ';
}

// "38;5;n" style grey of a level 0..7 on the 24 steps of the ramp.
std::string GreyRamp(int level) { return std::to_string(232 + (level * 23 + 3) / 7); }

}  // namespace

std::string CellParameters(const PageCell& cell, bool underlined, const ColourOptions& options) {
  const uint16_t a = cell.attributes;
  int fg = a & attr::kForeground;
  int bg = (a & attr::kBackground) >> 3;
  const bool inverse = (a & attr::kInverse) != 0;
  std::string p = "0";
  if (options.depth == ColourDepth::kNone) {
    // Plain text shows light on dark; a cell lighter behind than in front is
    // shown inverted. Cells with nothing drawn are judged by their background.
    if (inverse) std::swap(fg, bg);
    if (ShowsInk(cell) ? bg > fg : bg >= 4) p += ";7";
  } else if (options.greyLevels && options.depth == ColourDepth::kGrey256) {
    p += ";38;5;" + GreyRamp(fg) + ";48;5;" + GreyRamp(bg);
    if (inverse) p += ";7";
  } else {
    if (options.greyLevels) {
      fg = fg >= 4 ? 7 : 0;
      bg = bg >= 4 ? 7 : 0;
    } else {
      fg = kAnsiColour[fg];
      bg = kAnsiColour[bg];
    }
    p += ";3" + std::to_string(fg) + ";4" + std::to_string(bg);
    if (inverse) p += ";7";
  }
  if (!(a & attr::kMosaic) && underlined) p += ";4";
  if (!(a & attr::kSteady)) p += ";5";
  return p;
}

char32_t SextantCodePoint(uint8_t cells) {
  cells &= 0x3F;
  switch (cells) {
    case 0x00: return U' ';
    case 0x15: return U'\u258C';  // left column
    case 0x2A: return U'\u2590';  // right column
    case 0x3F: return U'\u2588';  // full block
    default: break;
  }
  // The sextant block numbers the other patterns in order, skipping those two.
  return static_cast<char32_t>(0x1FB00 + cells - 1 - (cells > 0x15 ? 1 : 0) - (cells > 0x2A ? 1 : 0));
}

std::string RenderPageColours(const VideotexTerminal& t, const ColourOptions& options) {
  std::string out;
  if (t.page == nullptr) return out;
  for (uint8_t row = options.statusRow ? 0 : 1; row < kPageRows; ++row) {
    std::string current = "0";
    const uint64_t underlined = ShownUnderlines(*t.page, row);
    for (uint8_t column = 0; column < kPageColumns; ++column) {
      const PageCell& cell = t.page->cells[row][column];
      std::string wanted = CellParameters(cell, (underlined >> column) & 1, options);
      if (wanted != current) {
        out += "\x1b[" + wanted + "m";
        current = std::move(wanted);
      }
      AppendCellGlyph(out, t, cell, options);
    }
    if (current != "0") out += "\x1b[0m";
    out += '\n';
  }
  return out;
}

}  // namespace korvan
