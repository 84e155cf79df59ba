// Which text cells of a row a Minitel shows underlined. The page keeps the
// lining bit as the decoder stores it; the screen draws it only where a
// delimiter opened the lining zone, so neither the delimiter itself nor text
// whose lining bit came from a separated mosaic beside it is underlined.
#pragma once

#include <cstdint>

#include "videotex/page_model.h"

namespace korvan {

// One bit per column (bit 0 column 0): the cells of `row` drawn with an
// underline.
uint64_t ShownUnderlines(const PageBuffer& page, uint8_t row);

}  // namespace korvan
