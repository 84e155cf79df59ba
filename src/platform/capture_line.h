// A session capture: a line wrapped so that every byte its UART receives is
// also appended to a file, a raw videotex stream that korvan-vdt reads back.
// Whatever the port is wired to: the simulated Minitel or a real one.
#pragma once

#include <memory>
#include <string>

#include "platform/serial_line.h"

namespace pc {

class Machine;

class CaptureLine : public SerialLine, private LineReceiver {
 public:
  // A file that cannot be written is named on standard error at the end; the
  // line works on without the capture.
  CaptureLine(Machine& machine, std::shared_ptr<SerialLine> inner, std::string path);
  ~CaptureLine() override;

  void Attach(LineReceiver* receiver) override;
  void FormatChanged(const LineFormat& format) override { inner_->FormatChanged(format); }
  void ModemControl(bool dtr, bool rts) override { inner_->ModemControl(dtr, rts); }
  void Transmit(uint8_t value, const LineFormat& format) override { inner_->Transmit(value, format); }

 private:
  // What the inner line delivers, on its way to the UART.
  void ReceiveFrame(uint8_t value, const LineFormat& sender) override;
  void ReceiveJudged(uint8_t value, uint8_t errors) override;
  void SetModemInputs(uint8_t inputs) override;
  LineFormat Format() const override;
  void Record(uint8_t value);
  void Fail(int error);

  Machine& machine_;
  std::shared_ptr<SerialLine> inner_;
  std::string path_;
  int fd_ = -1;
};

}  // namespace pc
