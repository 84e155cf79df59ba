// Rectangles: filling, clearing, frames, recolouring and BIOS scrolling.
#include <algorithm>

#include "platform/machine.h"
#include "screen/text_screen.h"

namespace korvan {

void TextScreen::FillRect(ScreenRect rect, uint8_t character, uint8_t attribute) {
  ClipRect(rect);
  if (rect.width == 0 || rect.height == 0) return;
  for (int r = rect.row; r < rect.row + rect.height; ++r)
    PutCells(character, rect.column, static_cast<uint8_t>(r), rect.width, attribute);
}

void TextScreen::ClearRect(ScreenRect rect, uint8_t attribute) { FillRect(rect, 0x20, attribute); }

void TextScreen::DrawFrame(ScreenRect rect, const FrameStyle& style, uint8_t attribute) {
  ClipRect(rect);
  if (rect.width < 2 || rect.height < 2) return;
  const uint8_t bottomRow = static_cast<uint8_t>(rect.row + rect.height - 1);
  const uint8_t rightColumn = static_cast<uint8_t>(rect.column + rect.width - 1);
  ShortString edge;
  edge.Append(style.topLeft);
  for (int i = 0; i < rect.width - 2; ++i) edge.Append(style.top);
  edge.Append(style.topRight);
  PutString(edge, rect.column, rect.row, attribute);
  edge.Clear();
  edge.Append(style.bottomLeft);
  for (int i = 0; i < rect.width - 2; ++i) edge.Append(style.bottom);
  edge.Append(style.bottomRight);
  PutString(edge, rect.column, bottomRow, attribute);
  for (int r = rect.row + 1; r < bottomRow; ++r) {
    PutCell(style.left, rect.column, static_cast<uint8_t>(r), attribute);
    PutCell(style.right, rightColumn, static_cast<uint8_t>(r), attribute);
  }
}

void TextScreen::SetRectAttr(ScreenRect rect, uint8_t attribute) {
  ClipRect(rect);
  if (rect.width == 0 || rect.height == 0) return;
  uint16_t line[80];
  for (int r = rect.row; r < rect.row + rect.height; ++r) {
    ReadCells(line, rect.column, static_cast<uint8_t>(r), rect.width);
    for (int i = 0; i < rect.width; ++i) line[i] = static_cast<uint16_t>((line[i] & 0x00FF) | (attribute << 8));
    WriteCells(line, rect.column, static_cast<uint8_t>(r), rect.width);
  }
}

void TextScreen::ScrollUp(ScreenRect rect, uint8_t lines, uint8_t attribute) {
  ClipRect(rect);
  if (!state_.ready || rect.width == 0 || rect.height == 0) return;
  machine_.ScrollUp(lines, attribute, rect.row, rect.column, static_cast<uint8_t>(rect.row + rect.height - 1),
                    static_cast<uint8_t>(rect.column + rect.width - 1));
}

void TextScreen::ScrollDown(ScreenRect rect, uint8_t lines, uint8_t attribute) {
  ClipRect(rect);
  if (!state_.ready || rect.width == 0 || rect.height == 0) return;
  machine_.ScrollDown(lines, attribute, rect.row, rect.column, static_cast<uint8_t>(rect.row + rect.height - 1),
                      static_cast<uint8_t>(rect.column + rect.width - 1));
}

}  // namespace korvan
