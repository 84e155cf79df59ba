// The page painted on the PC's text screen through the toolkit: which cells
// hold characters and what they are, not how the Minitel colours them.
#pragma once

#include <cstdint>

#include "screen/text_screen.h"
#include "videotex/page_model.h"
#include "videotex/painter.h"

namespace korvan {

constexpr uint8_t kEmptyCellChar = 0xFA;   // middle dot
constexpr uint8_t kMosaicCellChar = 0xF0;  // three bars, whatever the mosaic
constexpr uint8_t kConnectionMarkAttribute = 0x70;

class PageRenderer final : public PagePainter {
 public:
  explicit PageRenderer(TextScreen& screen) : screen_(screen) {}

  void PaintCells(const VideotexTerminal& t, uint8_t row, uint8_t from, uint8_t to) override;
  void PaintEmpty(const VideotexTerminal& t, uint8_t row, uint8_t from, uint8_t to) override;
  void PaintChar(const VideotexTerminal& t, uint8_t column, uint8_t row, uint8_t character,
                 uint16_t attributes) override;
  void PaintPlainChar(const VideotexTerminal& t, uint8_t column, uint8_t row, uint8_t character,
                      uint16_t attributes) override;
  void PaintPlainRun(const VideotexTerminal& t, uint8_t column, uint8_t row, uint8_t count,
                     uint8_t character, uint16_t attributes) override;
  void PaintConnectionMark(const VideotexTerminal& t) override;
  void ScrollPageArea(const VideotexTerminal& t, ScrollDirection direction, uint8_t row) override;

 private:
  TextScreen& screen_;
};

// Shows the page on the screen: the display flag set, painting through `renderer`.
void AttachRenderer(VideotexTerminal& t, PageRenderer& renderer);

}  // namespace korvan
