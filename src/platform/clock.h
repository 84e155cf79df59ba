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
  Nanos Now() const { return mode_ == ClockMode::Virtual ? virtualNow_ : HostNow(); }
  // The moment the work in hand belongs to: while an event runs, and while
  // the interrupts it raised are served after it, the time that event was
  // due; Now() otherwise. What is paced (a frame after a frame, a byte after
  // a byte) is scheduled from it, so that a chain of events keeps its own
  // pace however late the host wakes up to run them.
  Nanos EventTime() const { return inEvent_ ? eventTime_ : Now(); }

  EventId ScheduleAt(Nanos when, std::function<void()> action);
  EventId ScheduleAfter(Nanos delay, std::function<void()> action) {
    return ScheduleAt(Now() + delay, std::move(action));
  }
  void Cancel(EventId id);
  bool IsScheduled(EventId id) const { return whenOf_.count(id) != 0; }

  // Time of the earliest pending event, kNever when there is none.
  Nanos NextEventTime() const { return events_.empty() ? kNever : events_.begin()->first.first; }
  // Runs the earliest event when it is due; true when one ran. EventTime()
  // stays at that event's due time until a call finds nothing more due.
  bool RunDueEvent();
  // Virtual clock only: moves time forward (never back).
  void AdvanceTo(Nanos when);

  // Virtual clock, for tests: every wait for an event ends `lateness()`
  // after the event was due, as on a busy host.
  void InjectLateWakeUps(std::function<Nanos()> lateness) { lateness_ = std::move(lateness); }
  // When a wait for an event due at `due` ends on the virtual clock.
  Nanos WakeUpTime(Nanos due) { return lateness_ && due != kNever ? due + lateness_() : due; }

 private:
  Nanos HostNow() const;

  ClockMode mode_;
  Nanos virtualNow_ = 0;
  int64_t hostStartNs_ = 0;
  EventId nextId_ = 1;
  bool inEvent_ = false;
  Nanos eventTime_ = 0;
  std::function<Nanos()> lateness_;
  std::map<std::pair<Nanos, EventId>, std::function<void()>> events_;
  std::unordered_map<EventId, Nanos> whenOf_;
};

}  // namespace pc
