// The underlines a Minitel draws: a lining zone opens after its delimiter
// and closes at a mosaic, whose separation is no lining of the text after it.
#include "videotex/shown_underline.h"

namespace korvan {

uint64_t ShownUnderlines(const PageBuffer& page, uint8_t row) {
  uint64_t shown = 0;
  bool zoneLined = false;
  for (uint8_t column = 0; column < kPageColumns; ++column) {
    const uint16_t a = page.cells[row][column].attributes;
    if (a & attr::kMosaic) {
      zoneLined = false;
    } else if (a & attr::kDelimiter) {
      zoneLined = (a & attr::kLining) != 0;
    } else if (zoneLined && (a & attr::kLining)) {
      shown |= uint64_t{1} << column;
    }
  }
  return shown;
}

}  // namespace korvan
