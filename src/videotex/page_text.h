// The page read back as plain text, as saving, printing and the Minitel
// commands see it.
#pragma once

#include <cstdint>

#include "common/short_string.h"
#include "videotex/page_model.h"

namespace korvan {

// The character a cell reads as.
uint8_t CellText(const PageCell& cell, bool exclusion);

// `count` cells from (column, row) to the right, cut at the row's end, one
// character each. Empty when the start lies outside the page.
ShortString PageRowText(const VideotexTerminal& t, uint8_t column, uint8_t row, uint8_t count,
                        bool exclusion);

// PageRowText of a whole row with its trailing spaces removed: a saved line.
ShortString PageLineText(const VideotexTerminal& t, uint8_t row);

}  // namespace korvan
