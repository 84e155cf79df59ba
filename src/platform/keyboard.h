// The BIOS keyboard buffer and its int 16h services. Keys are 16-bit words:
// scan code in the high byte, character in the low byte (0 for keys without
// one, such as F1 = 0x3B00).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

namespace pc {

namespace scan {
constexpr uint8_t kF1 = 0x3B;  // F1..F10 = 0x3B..0x44
constexpr uint8_t kF2 = kF1 + 1;
constexpr uint8_t kF3 = kF1 + 2;
constexpr uint8_t kF4 = kF1 + 3;
constexpr uint8_t kF5 = kF1 + 4;
constexpr uint8_t kF6 = kF1 + 5;
constexpr uint8_t kF7 = kF1 + 6;
constexpr uint8_t kF8 = kF1 + 7;
constexpr uint8_t kF9 = kF1 + 8;
constexpr uint8_t kF10 = kF1 + 9;
constexpr uint8_t kEscape = 0x01;
constexpr uint8_t kShiftF1 = 0x54;  // Shift-F1..F10 = 0x54..0x5D
constexpr uint8_t kCtrlF1 = 0x5E;
constexpr uint8_t kAltF1 = 0x68;
constexpr uint8_t kAltX = 0x2D;
constexpr uint8_t kAltQ = 0x10;
constexpr uint8_t kShiftTab = 0x0F;
constexpr uint8_t kCtrl2 = 0x03;
constexpr uint8_t kHome = 0x47;
constexpr uint8_t kUp = 0x48;
constexpr uint8_t kPageUp = 0x49;
constexpr uint8_t kLeft = 0x4B;
constexpr uint8_t kRight = 0x4D;
constexpr uint8_t kEnd = 0x4F;
constexpr uint8_t kDown = 0x50;
constexpr uint8_t kPageDown = 0x51;
constexpr uint8_t kInsert = 0x52;
constexpr uint8_t kDelete = 0x53;
}  // namespace scan

constexpr uint16_t KeyWord(uint8_t scanCode, uint8_t character) {
  return static_cast<uint16_t>((scanCode << 8) | character);
}

class Keyboard {
 public:
  static constexpr size_t kCapacity = 15;  // as the BIOS buffer

  // False (and the key dropped, as the BIOS beeps) when the buffer is full.
  bool Push(uint16_t key) {
    if (buffer_.size() >= kCapacity) return false;
    buffer_.push_back(key);
    return true;
  }
  bool HasKey() const { return !buffer_.empty(); }
  uint16_t Peek() const { return buffer_.empty() ? 0 : buffer_.front(); }
  uint16_t Pop() {
    if (buffer_.empty()) return 0;
    const uint16_t k = buffer_.front();
    buffer_.pop_front();
    return k;
  }
  void Clear() { buffer_.clear(); }

  // Ctrl-Break (Ctrl-C, Break) seen on the host: the machine raises int 1Bh.
  void SignalBreak() { breakPending_ = true; }
  bool BreakPending() const { return breakPending_; }
  bool TakeBreak() {
    const bool b = breakPending_;
    breakPending_ = false;
    return b;
  }

 private:
  std::deque<uint16_t> buffer_;
  bool breakPending_ = false;
};

}  // namespace pc
