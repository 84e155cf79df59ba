// The text display adapter: BIOS video services (int 10h mode, cursor,
// scrolling), the video memory at B000:0 (mode 7) or B800:0 (mode 3) and the
// colour adapter's status port 0x3DA with its toggling retrace bit.
#pragma once

#include <cstdint>

#include "platform/port_bus.h"
#include "platform/real_memory.h"

namespace pc {

constexpr uint16_t kCgaStatusPort = 0x3DA;
constexpr uint16_t kMdaStatusPort = 0x3BA;
constexpr uint8_t kModeColour80 = 3;
constexpr uint8_t kModeMono80 = 7;
constexpr int kScreenColumns = 80;
constexpr int kScreenRows = 25;
constexpr uint8_t kCursorHiddenBit = 0x20;  // in the start line of the cursor shape

class Video : public IoDevice {
 public:
  explicit Video(RealMemory& memory);

  // int 10h services.
  uint8_t GetMode() const { return mode_; }
  void SetMode(uint8_t mode);  // clears the screen, homes the cursor
  void SetCursorShape(uint8_t startLine, uint8_t endLine);
  void SetCursorPosition(uint8_t row, uint8_t column);
  uint8_t CursorRow() const { return cursorRow_; }
  uint8_t CursorColumn() const { return cursorColumn_; }
  bool CursorVisible() const { return !(cursorStart_ & kCursorHiddenBit); }
  uint8_t CursorStart() const { return cursorStart_; }
  uint8_t CursorEnd() const { return cursorEnd_; }
  // Services 06h and 07h: lines 0 blanks the whole window.
  void ScrollUp(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left, uint8_t bottom, uint8_t right);
  void ScrollDown(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left, uint8_t bottom, uint8_t right);

  bool Monochrome() const { return mode_ == kModeMono80; }
  uint16_t Segment() const { return Monochrome() ? kMonoSegment : kColourSegment; }
  uint16_t* Cells() { return reinterpret_cast<uint16_t*>(memory_.At(Segment(), 0)); }
  const uint16_t* Cells() const { return reinterpret_cast<const uint16_t*>(memory_.At(Segment(), 0)); }
  uint16_t Cell(int column, int row) const { return Cells()[row * kScreenColumns + column]; }

  uint8_t In(uint16_t port) override;
  void Out(uint16_t, uint8_t) override {}

 private:
  void Scroll(int lines, uint8_t attribute, int top, int left, int bottom, int right, bool up);

  RealMemory& memory_;
  uint8_t mode_ = kModeColour80;
  uint8_t cursorStart_ = 6;
  uint8_t cursorEnd_ = 7;
  uint8_t cursorRow_ = 0;
  uint8_t cursorColumn_ = 0;
  uint8_t status_ = 0;
};

}  // namespace pc
