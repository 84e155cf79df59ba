// Channel 0 ticks as clock events; no drift, since every tick time is computed
// from the start of the current period rather than added up.
#include "platform/pit.h"

#include "platform/pic.h"

namespace pc {

Pit::Pit(Clock& clock, Pic& pic) : clock_(clock), pic_(pic) { Restart(); }

Pit::~Pit() { clock_.Cancel(tickEvent_); }

Nanos Pit::Channel0PeriodNs() const {
  return static_cast<Nanos>((static_cast<__int128>(count_[0]) * kNanosPerSecond) / kInputHz);
}

void Pit::Restart() {
  phaseStart_ = clock_.Now();
  ticksInPhase_ = 0;
  ScheduleTick();
}

void Pit::ScheduleTick() {
  clock_.Cancel(tickEvent_);
  const __int128 clocks = static_cast<__int128>(ticksInPhase_ + 1) * count_[0];
  const Nanos when = phaseStart_ + static_cast<Nanos>(clocks * kNanosPerSecond / kInputHz);
  tickEvent_ = clock_.ScheduleAt(when, [this] { Tick(); });
}

void Pit::Tick() {
  ++ticksInPhase_;
  pic_.Pulse(0);
  // A host clock that jumped (the process was stopped) does not make the
  // timer race to catch up: ticks more than a second late are dropped.
  const Nanos next = phaseStart_ + static_cast<Nanos>(static_cast<__int128>(ticksInPhase_ + 1) * count_[0] *
                                                      kNanosPerSecond / kInputHz);
  if (!clock_.IsVirtual() && clock_.Now() - next > kNanosPerSecond) {
    phaseStart_ = clock_.Now();
    ticksInPhase_ = 0;
  }
  ScheduleTick();
}

uint8_t Pit::In(uint16_t) { return 0; }

void Pit::Out(uint16_t port, uint8_t value) {
  if (port == pit_port::kMode) {
    const int channel = value >> 6;
    if (channel < 3) lowWritten_[channel] = false;
    return;
  }
  const int channel = port - pit_port::kChannel0;
  if (channel < 0 || channel > 2) return;
  if (!lowWritten_[channel]) {
    latch_[channel] = value;
    lowWritten_[channel] = true;
    return;
  }
  lowWritten_[channel] = false;
  const uint32_t count = static_cast<uint32_t>(latch_[channel]) | (static_cast<uint32_t>(value) << 8);
  count_[channel] = count == 0 ? 65536 : count;
  if (channel == 0) Restart();
  if (channel == 2 && onChannel2Change) onChannel2Change();
}

}  // namespace pc
