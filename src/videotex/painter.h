// The seam between the page and the PC screen: the page model and the decoder
// paint through this interface, so they need nothing of the screen themselves.
#pragma once

#include <cstdint>

#include "videotex/page_model.h"

namespace korvan {

enum class ScrollDirection : uint8_t { Up, Down };

class PagePainter {
 public:
  virtual ~PagePainter() = default;
  // Repaints cells from the page; nothing when from > to.
  virtual void PaintCells(const VideotexTerminal& t, uint8_t row, uint8_t from, uint8_t to) = 0;
  virtual void PaintEmpty(const VideotexTerminal& t, uint8_t row, uint8_t from, uint8_t to) = 0;
  // A character just written, with its double-size companions.
  virtual void PaintChar(const VideotexTerminal& t, uint8_t column, uint8_t row,
                         uint8_t character, uint16_t attributes) = 0;
  // A character just written with no double size, or a mosaic: one cell.
  virtual void PaintPlainChar(const VideotexTerminal& t, uint8_t column, uint8_t row,
                              uint8_t character, uint16_t attributes) {
    PaintChar(t, column, row, character, attributes);
  }
  // `count` such characters written from `column` along `row`.
  virtual void PaintPlainRun(const VideotexTerminal& t, uint8_t column, uint8_t row, uint8_t count,
                             uint8_t character, uint16_t attributes) {
    for (int i = 0; i < count; ++i)
      PaintChar(t, static_cast<uint8_t>(column + i), row, character, attributes);
  }
  virtual void PaintConnectionMark(const VideotexTerminal& t) = 0;
  virtual void ScrollPageArea(const VideotexTerminal& t, ScrollDirection direction,
                              uint8_t row) = 0;
};

// The page operations paint only when the terminal shows its page.
inline PagePainter* ActivePainter(const VideotexTerminal& t) {
  return t.display ? t.painter : nullptr;
}

}  // namespace korvan
