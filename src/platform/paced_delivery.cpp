// One character per character time, the pace kept across a stream.
#include "platform/paced_delivery.h"

#include <algorithm>

namespace pc {

void PacedDelivery::Push(uint8_t value, uint8_t errors) {
  queue_.emplace_back(value, errors);
  Schedule();
}

void PacedDelivery::Clear() {
  queue_.clear();
  clock_.Cancel(event_);
  event_ = 0;
}

void PacedDelivery::Schedule() {
  if (event_ != 0 || queue_.empty()) return;
  // After a quiet spell the pace starts again from now: silence earns no
  // credit for a burst. Within a stream each character is due one
  // character time after the previous one was, not after the host got to it.
  next_ = std::max(next_, clock_.EventTime());
  event_ = clock_.ScheduleAt(next_, [this] {
    event_ = 0;
    Deliver();
  });
}

void PacedDelivery::Deliver() {
  if (queue_.empty()) return;
  const auto [value, errors] = queue_.front();
  queue_.pop_front();
  next_ += charTime_();
  if (receiver_) receiver_->ReceiveJudged(value, errors);
  Schedule();
  if (delivered) delivered();
}

}  // namespace pc
