// The 8253 programmable interval timer: channel 0 drives IRQ 0 at
// 1193182 / count Hz (count 0 meaning 65536); channel 2 gives the speaker its
// tone. Programmed through 0x43 (mode) and 0x40 / 0x42 (counts, low then high).
#pragma once

#include <cstdint>
#include <functional>

#include "platform/clock.h"
#include "platform/port_bus.h"

namespace pc {

class Pic;

namespace pit_port {
constexpr uint16_t kChannel0 = 0x40;
constexpr uint16_t kChannel2 = 0x42;
constexpr uint16_t kMode = 0x43;
}  // namespace pit_port

class Pit : public IoDevice {
 public:
  static constexpr uint32_t kInputHz = 1193182;

  Pit(Clock& clock, Pic& pic);
  ~Pit() override;

  // Channel 0's reload value (1..65536) and its period.
  uint32_t Channel0Count() const { return count_[0]; }
  Nanos Channel0PeriodNs() const;
  uint32_t Channel2Count() const { return count_[2]; }
  // Called when channel 2's count changes (the speaker follows it).
  std::function<void()> onChannel2Change;

  uint8_t In(uint16_t port) override;
  void Out(uint16_t port, uint8_t value) override;

 private:
  void Restart();  // channel 0 reprogrammed: a new period from now
  void ScheduleTick();
  void Tick();

  Clock& clock_;
  Pic& pic_;
  uint32_t count_[3] = {65536, 65536, 65536};
  uint8_t latch_[3] = {};
  bool lowWritten_[3] = {};
  Nanos phaseStart_ = 0;
  uint64_t ticksInPhase_ = 0;
  Clock::EventId tickEvent_ = 0;
};

}  // namespace pc
