// The virtual PC's one clock and its event queue. Tied to the host's
// monotonic time in the program; virtual in tests, where waiting jumps straight
// to the next event so long time-outs take no real time.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>
#include <utility>

namespace pc {

using Nanos = int64_t;
constexpr Nanos kNanosPerMicro = 1000;
constexpr Nanos kNanosPerMilli = 1000 * 1000;
constexpr Nanos kNanosPerSecond = 1000 * 1000 * 1000;
constexpr Nanos kNever = INT64_MAX;

enum class ClockMode : uint8_t { Host, Virtual };

class Clock {
 public:
  using EventId = uint64_t;

  explicit Clock(ClockMode mode);

  ClockMode mode() const { return mode_; }
  bool IsVirtual() const { return mode_ == ClockMode::Virtual; }

  // Nanoseconds since the machine was built.
  Nanos Now() const;

  EventId ScheduleAt(Nanos when, std::function<void()> action);
  EventId ScheduleAfter(Nanos delay, std::function<void()> action) {
    return ScheduleAt(Now() + delay, std::move(action));
  }
  void Cancel(EventId id);
  bool IsScheduled(EventId id) const { return whenOf_.count(id) != 0; }

  // Time of the earliest pending event, kNever when there is none.
  Nanos NextEventTime() const;
  // Runs the earliest event when it is due; true when one ran.
  bool RunDueEvent();
  // Virtual clock only: moves time forward (never back).
  void AdvanceTo(Nanos when);

 private:
  ClockMode mode_;
  Nanos virtualNow_ = 0;
  int64_t hostStartNs_ = 0;
  EventId nextId_ = 1;
  std::map<std::pair<Nanos, EventId>, std::function<void()>> events_;
  std::unordered_map<EventId, Nanos> whenOf_;
};

}  // namespace pc
