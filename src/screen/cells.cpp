// Cell access: clipping, the retrace wait, and reading and writing runs of
// cells in video memory.
#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/machine.h"
#include "screen/text_screen.h"

namespace korvan {

void TextScreen::ClipPoint(uint8_t& column, uint8_t& row) {
  column = std::min<uint8_t>(column, 79);
  row = std::min<uint8_t>(row, 24);
}

void TextScreen::ClipRect(ScreenRect& rect) {
  ClipPoint(rect.column, rect.row);
  rect.width = static_cast<uint8_t>(std::min<int>(rect.width, 80 - rect.column));
  rect.height = static_cast<uint8_t>(std::min<int>(rect.height, 25 - rect.row));
}

// A colour adapter shows snow when video memory is touched outside the
// retrace: wait for the end of one and the start of the next.
void TextScreen::WaitRetrace() {
  while (machine_.In(pc::kCgaStatusPort) & 0x01) {
  }
  while (!(machine_.In(pc::kCgaStatusPort) & 0x01)) {
  }
}

uint16_t TextScreen::ReadWord(unsigned index) {
  if (state_.retraceWait) WaitRetrace();
  return machine_.memory.ReadWord(state_.segment, static_cast<uint16_t>(state_.offset + 2 * index));
}

void TextScreen::WriteWord(unsigned index, uint16_t cell) {
  if (state_.retraceWait) WaitRetrace();
  machine_.memory.WriteWord(state_.segment, static_cast<uint16_t>(state_.offset + 2 * index), cell);
}

void TextScreen::UpdateDirect() {
  const unsigned end = state_.offset + 2u * state_.columns * state_.rows;
  direct_ = state_.ready && !state_.retraceWait && end <= 0x10000u
                ? machine_.memory.At(state_.segment, state_.offset)
                : nullptr;
}

void TextScreen::PutCellWaiting(uint8_t character, uint8_t column, uint8_t row, uint8_t attribute) {
  if (!state_.ready || column >= state_.columns || row >= state_.rows) return;
  WriteWord(row * state_.columns + column, static_cast<uint16_t>((attribute << 8) | character));
}

void TextScreen::PutCells(uint8_t character, uint8_t column, uint8_t row, uint8_t count,
                          uint8_t attribute) {
  if (!state_.ready || column >= state_.columns || row >= state_.rows) return;
  const int n = std::min<int>(count, state_.columns - column);
  const unsigned start = row * state_.columns + column;
  if (direct_ != nullptr) {
    uint8_t* cell = direct_ + 2 * start;
    for (int i = 0; i < n; ++i, cell += 2) {
      cell[0] = character;
      cell[1] = attribute;
    }
    return;
  }
  const uint16_t word = static_cast<uint16_t>((attribute << 8) | character);
  for (int i = 0; i < n; ++i) WriteWord(start + i, word);
}

void TextScreen::PutString(const ShortString& text, uint8_t column, uint8_t row, uint8_t attribute) {
  if (!state_.ready || column >= state_.columns || row >= state_.rows) return;
  const int count = std::min<int>(text.Length(), state_.columns - column);
  const unsigned start = row * state_.columns + column;
  for (int i = 0; i < count; ++i)
    WriteWord(start + i, static_cast<uint16_t>((attribute << 8) | text.data()[i]));
}

void TextScreen::ReadCells(uint16_t* destination, uint8_t column, uint8_t row, uint8_t count) {
  if (!state_.ready || column >= state_.columns || row >= state_.rows) return;
  const int n = std::min<int>(count, state_.columns - column);
  const unsigned start = row * state_.columns + column;
  for (int i = 0; i < n; ++i) destination[i] = ReadWord(start + i);
}

void TextScreen::WriteCells(const uint16_t* source, uint8_t column, uint8_t row, uint8_t count) {
  if (!state_.ready || column >= state_.columns || row >= state_.rows) return;
  const int n = std::min<int>(count, state_.columns - column);
  const unsigned start = row * state_.columns + column;
  // Video memory holds each cell low byte first, as the host does.
  if (direct_ != nullptr && std::endian::native == std::endian::little) {
    std::memcpy(direct_ + 2 * start, source, 2 * static_cast<size_t>(n));
    return;
  }
  for (int i = 0; i < n; ++i) WriteWord(start + i, source[i]);
}

}  // namespace korvan
