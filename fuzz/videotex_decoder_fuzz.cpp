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

using namespace korvan;

namespace {

void Fail(int line) {
  std::fprintf(stderr, "videotex invariant broken at line %d\n", line);
  std::abort();
}
#define Check(ok) \
  do {                  \
    if (!(ok)) Fail(__LINE__); \
  } while (0)

// Paints nothing; checks that every paint request stays on the page.
class CheckingPainter final : public PagePainter {
 public:
  void PaintCells(const VideotexTerminal&, uint8_t row, uint8_t from, uint8_t to) override {
    Check(row < kPageRows && from < kPageColumns && (from > to || to < kPageColumns));
  }
  void PaintEmpty(const VideotexTerminal&, uint8_t row, uint8_t from, uint8_t to) override {
    Check(row < kPageRows && from <= to && to < kPageColumns);
  }
  void PaintChar(const VideotexTerminal&, uint8_t column, uint8_t row, uint8_t,
                 uint16_t) override {
    Check(row < kPageRows && column < kPageColumns);
  }
  void PaintConnectionMark(const VideotexTerminal&) override {}
  void ScrollPageArea(const VideotexTerminal&, ScrollDirection, uint8_t row) override {
    Check(row >= 1 && row <= 23);
  }
};

void CheckTerminal(const VideotexTerminal& t) {
  Check(static_cast<uint8_t>(t.state) <= kLastDecoderState);
  Check(t.cursorColumn < kPageColumns && t.cursorRow < kPageRows);
  Check(t.saved.cursorColumn < kPageColumns && t.saved.cursorRow < kPageRows);
  Check((t.attributes & (attr::kExcluded | attr::kDrcs | attr::kDelimiter)) == 0);
  Check((t.pending & ~(attr::kBackground | attr::kLining | attr::kMasked)) == 0);
  Check(t.drcsLoadSet <= 1);
  if (t.state == DecoderState::Csi) Check(t.seqB <= 9);
  if (t.state == DecoderState::EscIntermediate) Check(t.seqA <= 9);
  if (t.state == DecoderState::DrcsData) Check(t.params[1] <= kDrcsCharBytes && t.seqCount < 14);
  if (t.drcs == nullptr) Check(t.g0Standard && t.g1Standard);
}

void CheckPage(const VideotexTerminal& t) {
  for (const auto& row : t.page->cells) {
    for (const PageCell& cell : row) {
      const uint16_t a = cell.attributes;
      Check((a & attr::kExcluded) == 0);  // only the Minitel commands exclude
      if (t.drcs == nullptr) Check((a & attr::kDrcs) == 0);
    }
  }
}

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
