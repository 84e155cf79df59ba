// Frames on the wire: the levels a sender puts out, and how a receiver at
// another speed or framing samples them (the way a byte at the wrong speed
// comes out lost or garbled on a real line).
#include "platform/serial_line.h"

#include <bit>

namespace pc {
namespace {

// Levels of one frame, bit 0 first: start, data LSB first, parity, stops.
struct Wave {
  uint32_t levels = 0;
  int bits = 0;
  uint32_t bitLength = 0;  // in half periods of the UART clock
  bool Level(uint64_t t) const {
    const uint64_t i = t / bitLength;
    return i >= static_cast<uint64_t>(bits) || ((levels >> i) & 1u) != 0;
  }
};

Wave MakeWave(uint8_t value, const LineFormat& f) {
  Wave w;
  w.bitLength = 2 * f.Divisor();
  int n = 1;  // start bit: 0
  for (int i = 0; i < f.DataBits(); ++i, ++n)
    if ((value >> i) & 1u) w.levels |= 1u << n;
  if (f.HasParity()) {
    if (f.ParityBit(value)) w.levels |= 1u << n;
    ++n;
  }
  const int stops = (f.frame & LcrBits::TwoStopBits) ? 2 : 1;
  for (int i = 0; i < stops; ++i, ++n) w.levels |= 1u << n;
  w.bits = n;
  return w;
}

}  // namespace

bool LineFormat::ParityBit(uint8_t value) const {
  if (frame & LcrBits::StickParity) return (frame & LcrBits::EvenParity) == 0;
  const bool odd = (std::popcount(static_cast<unsigned>(value & DataMask())) & 1) != 0;
  return (frame & LcrBits::EvenParity) ? odd : !odd;
}

std::vector<HeardFrame> HearFrame(uint8_t value, const LineFormat& sender, const LineFormat& receiver) {
  std::vector<HeardFrame> heard;
  if (sender == receiver) {
    heard.push_back({static_cast<uint8_t>(value & receiver.DataMask()), 0});
    return heard;
  }
  const Wave w = MakeWave(value, sender);
  const uint64_t half = receiver.Divisor();  // half a receiver bit, in half clock periods
  const uint64_t waveEnd = static_cast<uint64_t>(w.bits) * w.bitLength;
  auto nextFallingEdge = [&](uint64_t from, uint64_t& edge) {
    for (int j = 1; j < w.bits; ++j) {
      const uint64_t t = static_cast<uint64_t>(j) * w.bitLength;
      if (t < from) continue;
      if (((w.levels >> (j - 1)) & 1u) && !((w.levels >> j) & 1u)) {
        edge = t;
        return true;
      }
    }
    return false;
  };
  uint64_t edge = 0;
  for (int guard = 0; guard < 32; ++guard) {
    auto sample = [&](int k) { return w.Level(edge + (2 * static_cast<uint64_t>(k) + 1) * half); };
    if (sample(0)) {  // the start bit is gone by its middle: a glitch
      if (!nextFallingEdge(edge + half, edge)) break;
      continue;
    }
    HeardFrame f;
    int k = 1;
    bool anyOne = false;
    for (int i = 0; i < receiver.DataBits(); ++i, ++k)
      if (sample(k)) f.value |= static_cast<uint8_t>(1u << i), anyOne = true;
    if (receiver.HasParity()) {
      const bool p = sample(k++);
      anyOne = anyOne || p;
      if (p != receiver.ParityBit(f.value)) f.errors |= FrameErrors::Parity;
    }
    const bool stop = sample(k);
    if (!stop) {
      f.errors |= FrameErrors::Framing;
      if (!anyOne) f.errors |= FrameErrors::Break;
    }
    heard.push_back(f);
    const uint64_t stopMiddle = edge + (2 * static_cast<uint64_t>(k) + 1) * half;
    if (stopMiddle >= waveEnd || !nextFallingEdge(stopMiddle, edge)) break;
  }
  return heard;
}

}  // namespace pc
