// The clock and its event queue.
#include "platform/clock.h"

#include <time.h>

namespace pc {
namespace {
int64_t HostMonotonicNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * kNanosPerSecond + ts.tv_nsec;
}
}  // namespace

Clock::Clock(ClockMode mode) : mode_(mode) {
  if (mode_ == ClockMode::Host) hostStartNs_ = HostMonotonicNs();
}

Nanos Clock::HostNow() const { return HostMonotonicNs() - hostStartNs_; }

Clock::EventId Clock::ScheduleAt(Nanos when, std::function<void()> action) {
  const EventId id = nextId_++;
  events_.emplace(std::make_pair(when, id), std::move(action));
  whenOf_.emplace(id, when);
  return id;
}

void Clock::Cancel(EventId id) {
  auto it = whenOf_.find(id);
  if (it == whenOf_.end()) return;
  events_.erase(std::make_pair(it->second, id));
  whenOf_.erase(it);
}

bool Clock::RunDueEvent() {
  auto first = events_.begin();
  if (first == events_.end() || first->first.first > Now()) {
    inEvent_ = false;
    return false;
  }
  inEvent_ = true;
  eventTime_ = first->first.first;
  std::function<void()> action = std::move(first->second);
  whenOf_.erase(first->first.second);
  events_.erase(first);
  action();
  return true;
}

void Clock::AdvanceTo(Nanos when) {
  if (mode_ == ClockMode::Virtual && when > virtualNow_) virtualNow_ = when;
}

}  // namespace pc
