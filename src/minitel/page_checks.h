// Reading the page for the commands: the page check with its wildcard, and
// the exclusion of rows from reading.
#pragma once

#include <cstdint>

#include "common/short_string.h"
#include "videotex/page_model.h"

namespace korvan {

// The page text under the pattern, read with the exclusion flag; true when the
// pattern matches it exactly (byte 1 matches any character, a NUL ends the
// comparison as a match). An empty pattern matches anywhere.
bool PageShows(const VideotexTerminal& terminal, const ShortString& pattern, uint8_t column, uint8_t row,
               bool exclusion, ShortString& text);

// Marks the 40 cells of row 0..24 excluded; a larger row does nothing.
void ExcludeRow(VideotexTerminal& terminal, uint8_t row);
void ExcludeAllRows(VideotexTerminal& terminal);

}  // namespace korvan
