// Paces the simulated Minitel's socket on a clock: one frame per character
// time at its own speed, and what it hears from the PC judged at that speed.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/clock.h"
#include "platform/serial_line.h"
#include "sim/local_minitel.h"

namespace sim {

class MinitelPump {
 public:
  using FrameSink = std::function<void(uint8_t value, const pc::LineFormat& format)>;

  MinitelPump(pc::Clock& clock, LocalMinitel& minitel, FrameSink sendFrame);
  ~MinitelPump();
  MinitelPump(const MinitelPump&) = delete;
  MinitelPump& operator=(const MinitelPump&) = delete;

  // Starts the next socket frame if the socket is idle and has something to say.
  void Kick();
  // What the socket heard from the PC, a frame sent at `format`.
  void HearFrame(uint8_t value, const pc::LineFormat& format);

  bool Idle() const { return frameEvent_ == 0 && !minitel_.HasSocketOutput(); }

 private:
  void FrameDone();

  pc::Clock& clock_;
  LocalMinitel& minitel_;
  FrameSink sendFrame_;
  pc::Clock::EventId frameEvent_ = 0;
  uint8_t frameValue_ = 0;
  pc::LineFormat frameFormat_;
};

}  // namespace sim
