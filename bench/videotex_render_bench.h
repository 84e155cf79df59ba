// The display side of the decoder benchmark: until the page is painted on a
// headless screen, a painter that only counts the requests it receives.
#pragma once

#include "videotex/page_model.h"
#include "videotex/painter.h"

namespace korvan::bench {

class CountingPainter final : public PagePainter {
 public:
  void PaintCells(const VideotexTerminal&, uint8_t, uint8_t, uint8_t) override { ++calls; }
  void PaintEmpty(const VideotexTerminal&, uint8_t, uint8_t, uint8_t) override { ++calls; }
  void PaintChar(const VideotexTerminal&, uint8_t, uint8_t, uint8_t, uint16_t) override { ++calls; }
  void PaintConnectionMark(const VideotexTerminal&) override { ++calls; }
  void ScrollPageArea(const VideotexTerminal&, ScrollDirection, uint8_t) override { ++calls; }
  long calls = 0;
};

struct ScreenForBench {
  explicit ScreenForBench(VideotexTerminal& t) {
    t.display = true;
    t.originColumn = 40;
    t.painter = &painter;
  }
  CountingPainter painter;
};

}  // namespace korvan::bench
