// A pull per character time, counted from the pull before it.
#include "modem/service_puller.h"

namespace modem {

ServicePuller::ServicePuller(pc::Clock& clock, services::Service& service, std::function<pc::Nanos()> charTime)
    : clock_(clock), service_(service), charTime_(std::move(charTime)) {
  service_.ready = [this] {
    if (active_) Schedule(0);
  };
}

ServicePuller::~ServicePuller() {
  clock_.Cancel(event_);
  service_.ready = nullptr;
}

void ServicePuller::Start() {
  active_ = true;
  answered_ = false;
  blocked_ = false;
  Schedule(0);
}

void ServicePuller::Stop() {
  active_ = false;
  blocked_ = false;
  clock_.Cancel(event_);
  event_ = 0;
}

void ServicePuller::Unblock() {
  if (!blocked_) return;
  blocked_ = false;
  Schedule(0);
}

void ServicePuller::Schedule(pc::Nanos after) {
  if (event_ != 0) return;
  // Counted from the pull that asked for it, not from when the host ran it:
  // a stream keeps the line's exact pace.
  event_ = clock_.ScheduleAt(clock_.EventTime() + after, [this] {
    event_ = 0;
    Pull();
  });
}

void ServicePuller::Answer() {
  answered_ = true;
  if (answered) answered();
}

void ServicePuller::Pull() {
  if (!active_) return;
  if (!answered_ && service_.Established()) Answer();
  if (!active_) return;
  if (full && full()) {
    blocked_ = true;
    return;
  }
  uint8_t value = 0;
  switch (service_.Receive(value)) {
    case services::Service::Take::Byte:
      if (!answered_) Answer();
      if (byte) byte(value);
      if (active_) Schedule(charTime_());
      return;
    case services::Service::Take::None:
      return;  // until the service says it is ready
    case services::Service::Take::Gone:
      active_ = false;
      if (gone) gone();
      return;
  }
}

}  // namespace modem
