// The first megabyte of the virtual PC, addressed as segment:offset: the BIOS
// data area and the text video memory live here.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace pc {

// BIOS data area, segment 0x40.
namespace bda {
constexpr uint16_t kSegment = 0x0040;
constexpr uint16_t kComBase = 0x00;    // 4 words: COM1..COM4 I/O bases, 0 when absent
constexpr uint16_t kLptBase = 0x08;    // 3 words: LPT1..LPT3
constexpr uint16_t kEquipment = 0x10;  // the int 11h word
constexpr uint16_t kVideoMode = 0x49;
constexpr uint16_t kColumns = 0x4A;
constexpr uint16_t kCursorPos = 0x50;    // page 0: low byte column, high byte row
constexpr uint16_t kCursorShape = 0x60;  // low byte end line, high byte start line
constexpr uint16_t kTickCount = 0x6C;    // dword, counted by int 8
constexpr uint16_t kMidnight = 0x70;
// The tick count goes back to 0 at midnight, after this many ticks.
constexpr uint32_t kTicksPerDay = 0x1800B0;
}  // namespace bda

constexpr uint16_t kMonoSegment = 0xB000;
constexpr uint16_t kColourSegment = 0xB800;

class RealMemory {
 public:
  // A block this large comes straight from the kernel, already zeroed:
  // calloc leaves its pages untouched until the program uses them.
  RealMemory() : bytes_(static_cast<uint8_t*>(std::calloc(kSize, 1))) {
    if (!bytes_) throw std::bad_alloc();
  }
  uint8_t* At(uint16_t segment, uint16_t offset) {
    return bytes_.get() + (static_cast<uint32_t>(segment) << 4) + offset;
  }
  const uint8_t* At(uint16_t segment, uint16_t offset) const {
    return bytes_.get() + (static_cast<uint32_t>(segment) << 4) + offset;
  }
  uint8_t ReadByte(uint16_t s, uint16_t o) const { return *At(s, o); }
  void WriteByte(uint16_t s, uint16_t o, uint8_t v) { *At(s, o) = v; }
  uint16_t ReadWord(uint16_t s, uint16_t o) const {
    const uint8_t* p = At(s, o);
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
  }
  void WriteWord(uint16_t s, uint16_t o, uint16_t v) {
    uint8_t* p = At(s, o);
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
  }
  uint32_t ReadDword(uint16_t s, uint16_t o) const {
    return ReadWord(s, o) | (static_cast<uint32_t>(ReadWord(s, static_cast<uint16_t>(o + 2))) << 16);
  }
  void WriteDword(uint16_t s, uint16_t o, uint32_t v) {
    WriteWord(s, o, static_cast<uint16_t>(v));
    WriteWord(s, static_cast<uint16_t>(o + 2), static_cast<uint16_t>(v >> 16));
  }

 private:
  static constexpr size_t kSize = 0x110000;  // 1 MiB plus the wrap-around of the last segment
  struct Free {
    void operator()(uint8_t* p) const { std::free(p); }
  };
  std::unique_ptr<uint8_t[], Free> bytes_;
};

}  // namespace pc
