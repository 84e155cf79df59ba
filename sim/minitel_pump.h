// Paces the simulated Minitel on a clock: the service's stream arrives at the
// modem's 1200 bit/s, and the socket sends one frame per character time at
// its own speed.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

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
  // Queues bytes of the service's stream behind the modem.
  void FromService(const std::string& bytes);
  // What the socket heard from the PC, a frame sent at `format`.
  void HearFrame(uint8_t value, const pc::LineFormat& format);

  bool Idle() const { return frameEvent_ == 0 && modemEvent_ == 0 && modem_.empty() && !minitel_.HasSocketOutput(); }

 private:
  void FrameDone();
  void ModemByte();

  pc::Clock& clock_;
  LocalMinitel& minitel_;
  FrameSink sendFrame_;
  pc::Clock::EventId frameEvent_ = 0;
  uint8_t frameValue_ = 0;
  pc::LineFormat frameFormat_;
  std::deque<uint8_t> modem_;
  pc::Clock::EventId modemEvent_ = 0;
};

constexpr pc::Nanos kModemCharTimeNs = 10 * pc::kNanosPerSecond / 1200;

}  // namespace sim
