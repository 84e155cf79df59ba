// BIOS video services over the text video memory.
#include "platform/video.h"

#include <algorithm>

namespace pc {

Video::Video(RealMemory& memory) : memory_(memory) {}

void Video::SetMode(uint8_t mode) {
  mode_ = mode == kModeMono80 ? kModeMono80 : kModeColour80;
  uint16_t* cells = Cells();
  std::fill(cells, cells + kScreenColumns * kScreenRows, static_cast<uint16_t>(0x0720));
  memory_.WriteByte(bda::kSegment, bda::kVideoMode, mode_);
  memory_.WriteWord(bda::kSegment, bda::kColumns, kScreenColumns);
  cursorStart_ = mode_ == kModeMono80 ? 11 : 6;
  cursorEnd_ = mode_ == kModeMono80 ? 12 : 7;
  SetCursorPosition(0, 0);
}

void Video::SetCursorShape(uint8_t startLine, uint8_t endLine) {
  cursorStart_ = startLine;
  cursorEnd_ = endLine;
  memory_.WriteWord(bda::kSegment, bda::kCursorShape, static_cast<uint16_t>((startLine << 8) | endLine));
}

void Video::SetCursorPosition(uint8_t row, uint8_t column) {
  cursorRow_ = row;
  cursorColumn_ = column;
  memory_.WriteWord(bda::kSegment, bda::kCursorPos, static_cast<uint16_t>((row << 8) | column));
}

void Video::ScrollUp(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left, uint8_t bottom, uint8_t right) {
  Scroll(lines, attribute, top, left, bottom, right, true);
}

void Video::ScrollDown(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left, uint8_t bottom,
                       uint8_t right) {
  Scroll(lines, attribute, top, left, bottom, right, false);
}

void Video::Scroll(int lines, uint8_t attribute, int top, int left, int bottom, int right, bool up) {
  right = std::min(right, kScreenColumns - 1);
  bottom = std::min(bottom, kScreenRows - 1);
  if (left > right || top > bottom) return;
  const int height = bottom - top + 1;
  if (lines == 0 || lines > height) lines = height;
  uint16_t* cells = Cells();
  const uint16_t blank = static_cast<uint16_t>((attribute << 8) | 0x20);
  const int width = right - left + 1;
  for (int i = 0; i < height; ++i) {
    const int row = up ? top + i : bottom - i;
    const int from = up ? row + lines : row - lines;
    uint16_t* dst = cells + row * kScreenColumns + left;
    if (i < height - lines)
      std::copy_n(cells + from * kScreenColumns + left, width, dst);
    else
      std::fill_n(dst, width, blank);
  }
}

// Every read flips the retrace bits, so a wait for the next retrace always ends.
uint8_t Video::In(uint16_t port) {
  if (port == kCgaStatusPort || port == kMdaStatusPort) {
    status_ ^= 0x09;
    return status_;
  }
  return 0xFF;
}

}  // namespace pc
