// An in-memory null-modem cable for tests: two ends, each wired to a UART (or
// read and written by the test), what one end transmits the other receives.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/serial_line.h"

namespace pc {

class LoopbackLine {
 public:
  class End : public SerialLine {
   public:
    void Transmit(uint8_t value, const LineFormat& format) override;
    // Frames this end has sent, for tests that play the far side themselves.
    std::vector<uint8_t> sent;
    std::vector<LineFormat> sentFormats;
    bool dtr = false;
    bool rts = false;
    void ModemControl(bool d, bool r) override { dtr = d, rts = r; }
    // A frame arriving at this end's UART from outside.
    void Inject(uint8_t value, const LineFormat& format) {
      if (receiver_) receiver_->ReceiveFrame(value, format);
    }
    LineReceiver* receiver() const { return receiver_; }

   private:
    friend class LoopbackLine;
    End* other_ = nullptr;
  };

  LoopbackLine() {
    a.other_ = &b;
    b.other_ = &a;
  }
  LoopbackLine(const LoopbackLine&) = delete;
  LoopbackLine& operator=(const LoopbackLine&) = delete;

  End a;
  End b;
};

}  // namespace pc
