// Appending the received bytes to the capture file as they come.
#include "platform/capture_line.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "platform/machine.h"

namespace pc {

CaptureLine::CaptureLine(Machine& machine, std::shared_ptr<SerialLine> inner, std::string path)
    : machine_(machine), inner_(std::move(inner)), path_(std::move(path)) {
  fd_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd_ < 0) Fail(errno);
}

CaptureLine::~CaptureLine() {
  inner_->Attach(nullptr);
  if (fd_ >= 0) close(fd_);
}

void CaptureLine::Attach(LineReceiver* receiver) {
  SerialLine::Attach(receiver);
  inner_->Attach(receiver ? static_cast<LineReceiver*>(this) : nullptr);
}

void CaptureLine::ReceiveFrame(uint8_t value, const LineFormat& sender) {
  if (!receiver_) return;
  // The capture holds what the UART assembles, as the program reads it.
  for (const HeardFrame& f : HearFrame(value, sender, receiver_->Format()))
    if (f.errors == 0) Record(f.value);
  receiver_->ReceiveFrame(value, sender);
}

void CaptureLine::ReceiveJudged(uint8_t value, uint8_t errors) {
  if (!receiver_) return;
  if (errors == 0) Record(value);
  receiver_->ReceiveJudged(value, errors);
}

void CaptureLine::SetModemInputs(uint8_t inputs) {
  if (receiver_) receiver_->SetModemInputs(inputs);
}

LineFormat CaptureLine::Format() const { return receiver_ ? receiver_->Format() : LineFormat{}; }

void CaptureLine::Record(uint8_t value) {
  if (fd_ < 0) return;
  for (;;) {
    const ssize_t n = write(fd_, &value, 1);
    if (n == 1) return;
    if (n < 0 && errno == EINTR) continue;
    Fail(n < 0 ? errno : ENOSPC);
    return;
  }
}

void CaptureLine::Fail(int error) {
  machine_.ReportAtExit("KORVAN_CAPTURE: cannot write " + path_ + ": " + std::strerror(error));
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

}  // namespace pc
