// The service's stream pulled a byte per character time, so that a fast
// sender is held back by its own transport (TCP's flow control) and nothing
// is lost; the call's answer and the peer's end said as they come. Both
// modems pull so: KORVAN's and the simulated Minitel's.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/clock.h"
#include "services/service.h"

namespace modem {

class ServicePuller {
 public:
  ServicePuller(pc::Clock& clock, services::Service& service, std::function<pc::Nanos()> charTime);
  ~ServicePuller();
  ServicePuller(const ServicePuller&) = delete;
  ServicePuller& operator=(const ServicePuller&) = delete;

  // The call answered: before its first byte (a service may open, speak and
  // close between two pulls).
  std::function<void()> answered;
  // A byte of the stream.
  std::function<void(uint8_t)> byte;
  // The peer has gone (the service's GoneReason() says why).
  std::function<void()> gone;
  // True while the receiver has no room: the pull waits for Unblock().
  std::function<bool()> full;

  // The call placed: pulls until Stop().
  void Start();
  void Stop();
  // The receiver has room again.
  void Unblock();
  // In a call and waiting for the service to say something.
  bool Waiting() const { return active_ && event_ == 0; }

 private:
  void Schedule(pc::Nanos after);
  void Pull();
  void Answer();

  pc::Clock& clock_;
  services::Service& service_;
  std::function<pc::Nanos()> charTime_;
  bool active_ = false;
  bool answered_ = false;
  bool blocked_ = false;
  pc::Clock::EventId event_ = 0;
};

}  // namespace modem
