// The dots of one cell, from its character and the attributes that change
// its shape (mosaic, separated, downloaded, underlined, masked).
#include "picture/cell_ink.h"

#include "videotex/charsets.h"

namespace korvan {

namespace {

// The three bands of a mosaic, by dot row: 3, 4 and 3 rows high.
constexpr int kBandTop[4] = {0, 3, 7, 10};
constexpr int kUnderlineRow = kGlyphRows - 1;

GlyphDots DrcsDots(const VideotexTerminal& t, const PageCell& cell) {
  GlyphDots dots{};
  const uint8_t code = DrcsCodeOf(cell);
  // A set of 94 shapes leaves 0x7F what it is in every set: the full block.
  if (code == 0x7F) dots.fill(0xFF);
  if (t.drcs == nullptr || code < 0x21 || code > 0x7E) return dots;
  const uint8_t* loaded = t.drcs->sets[(cell.attributes & attr::kMosaic) ? 1 : 0][code - 0x21];
  for (int row = 0; row < kGlyphRows; ++row) dots[row] = loaded[row];
  return dots;
}

}  // namespace

GlyphDots MosaicDots(uint8_t cells, bool separated) {
  GlyphDots dots{};
  for (int band = 0; band < 3; ++band) {
    for (int half = 0; half < 2; ++half) {
      if ((cells & (1u << (band * 2 + half))) == 0) continue;
      uint8_t bits = half == 0 ? 0xF0 : 0x0F;
      if (separated) bits = half == 0 ? 0x70 : 0x07;
      const int end = kBandTop[band + 1] - (separated ? 1 : 0);
      for (int row = kBandTop[band]; row < end; ++row) dots[row] |= bits;
    }
  }
  return dots;
}

GlyphDots CellInk(const VideotexTerminal& t, const PageCell& cell, bool underlined) {
  const uint16_t a = cell.attributes;
  if (cell.character == 0 || (a & attr::kMasked) || IsCompanionCell(cell)) return GlyphDots{};
  const bool mosaic = (a & attr::kMosaic) != 0;
  if (a & attr::kDrcs) {
    GlyphDots dots = DrcsDots(t, cell);
    if (!mosaic && underlined) dots[kUnderlineRow] = 0xFF;
    return dots;
  }
  // A mosaic's lining separates its blocks; a letter's underlines it where
  // the caller found the underline shown.
  if (mosaic) return MosaicDots(MosaicCells(cell.character), (a & attr::kLining) != 0);
  GlyphDots dots = Glyph(cell.character);
  if (underlined) dots[kUnderlineRow] = 0xFF;
  return dots;
}

}  // namespace korvan
