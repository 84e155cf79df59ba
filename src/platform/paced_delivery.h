// Characters handed to a line receiver one per character time, as a wire
// brings them: the termios back-end and KORVAN's modem both deliver so.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

#include "platform/clock.h"
#include "platform/serial_line.h"

namespace pc {

class PacedDelivery {
 public:
  // `charTime`: the character time at the moment of each delivery (the
  // receiver's speed may change under a queue).
  PacedDelivery(Clock& clock, std::function<Nanos()> charTime) : clock_(clock), charTime_(std::move(charTime)) {}
  ~PacedDelivery() { clock_.Cancel(event_); }
  PacedDelivery(const PacedDelivery&) = delete;
  PacedDelivery& operator=(const PacedDelivery&) = delete;

  void SetReceiver(LineReceiver* receiver) { receiver_ = receiver; }
  void Push(uint8_t value, uint8_t errors = 0);
  size_t Queued() const { return queue_.size(); }
  void Clear();
  // Called after each delivery (a sender held back may go on).
  std::function<void()> delivered;

 private:
  void Schedule();
  void Deliver();

  Clock& clock_;
  std::function<Nanos()> charTime_;
  LineReceiver* receiver_ = nullptr;
  std::deque<std::pair<uint8_t, uint8_t>> queue_;  // value, errors
  Clock::EventId event_ = 0;
  Nanos next_ = 0;
};

}  // namespace pc
