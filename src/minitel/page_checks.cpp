// The page check and the exclusion of rows.
#include "minitel/page_checks.h"

#include "script/library/text_utils.h"
#include "videotex/page_text.h"

namespace korvan {

bool PageShows(const VideotexTerminal& terminal, const ShortString& pattern, uint8_t column, uint8_t row,
               bool exclusion, ShortString& text) {
  text = PageRowText(terminal, column, row, static_cast<uint8_t>(pattern.Length()), exclusion);
  return CompareText(pattern, text, true) == 0;
}

void ExcludeRow(VideotexTerminal& terminal, uint8_t row) {
  if (row >= kPageRows) return;
  for (PageCell& cell : terminal.page->cells[row]) cell.attributes |= attr::kExcluded;
}

void ExcludeAllRows(VideotexTerminal& terminal) {
  for (uint8_t row = 0; row < kPageRows; ++row) ExcludeRow(terminal, row);
}

}  // namespace korvan
