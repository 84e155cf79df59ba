// The null-modem cable: frames cross over, modem lines are not wired.
#include "platform/loopback_line.h"

namespace pc {

void LoopbackLine::End::Transmit(uint8_t value, const LineFormat& format) {
  sent.push_back(value);
  sentFormats.push_back(format);
  if (other_ && other_->receiver_) other_->receiver_->ReceiveFrame(value, format);
}

}  // namespace pc
