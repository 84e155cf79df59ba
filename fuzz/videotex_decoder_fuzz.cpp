// Fuzz target: arbitrary byte streams into the videotex decoder. The first
// byte picks the options (DRCS store, ER, EI, EC, a range-checking painter);
// after every byte the cursor, the state, the working fields and every cell
// must still be in range.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "videotex/decoder.h"
#include "videotex/page_model.h"
#include "videotex/painter.h"
#include "videotex_checks.h"

using namespace korvan;
using namespace korvan::fuzz;

namespace {

// Paints nothing; checks that every paint request stays on the page.
class CheckingPainter final : public PagePainter {
 public:
  void PaintCells(const VideotexTerminal&, uint8_t row, uint8_t from, uint8_t to) override {
    VDT_CHECK(row < kPageRows && from < kPageColumns && (from > to || to < kPageColumns));
  }
  void PaintEmpty(const VideotexTerminal&, uint8_t row, uint8_t from, uint8_t to) override {
    VDT_CHECK(row < kPageRows && from <= to && to < kPageColumns);
  }
  void PaintChar(const VideotexTerminal&, uint8_t column, uint8_t row, uint8_t,
                 uint16_t) override {
    VDT_CHECK(row < kPageRows && column < kPageColumns);
  }
  void PaintConnectionMark(const VideotexTerminal&) override {}
  void ScrollPageArea(const VideotexTerminal&, ScrollDirection, uint8_t row) override {
    VDT_CHECK(row >= 1 && row <= 23);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static PageBuffer page;
  static DrcsStore drcs;
  static CheckingPainter painter;
  const uint8_t options = data[0];
  InitPageBuffer(&page);
  InitDrcsBuffer(&drcs);
  VideotexTerminal t;
  InitTerminal(t, &page, (options & 1) ? &drcs : nullptr);
  t.insertCharsEnabled = (options & 2) == 0;
  t.insertionQuirk = options & 4;
  t.underlineQuirk = options & 8;
  if (options & 16) {
    t.display = true;
    t.painter = &painter;
    t.originColumn = 40;
  }
  for (uint8_t b : kOpeningSequence) FeedByte(t, b);
  for (size_t i = 1; i < size; ++i) {
    FeedByte(t, data[i]);
    CheckTerminal(t);
  }
  CheckPage(t);
  return 0;
}
