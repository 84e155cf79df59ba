// The PC speaker: on while bits 0 (timer gate) and 1 (speaker data) of port
// 0x61 are set, sounding at channel 2's rate. The host hears a bell when a
// tone starts; tests read the state.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/port_bus.h"

namespace pc {

constexpr uint16_t kSystemControlPort = 0x61;

class Pit;

class Speaker : public IoDevice {
 public:
  explicit Speaker(Pit& pit) : pit_(pit) {}

  bool IsOn() const { return (control_ & 0x03) == 0x03; }
  uint32_t FrequencyHz() const;
  uint32_t tonesStarted = 0;  // how many times the speaker was switched on
  std::function<void()> onToneStart;

  uint8_t In(uint16_t) override { return control_; }
  void Out(uint16_t, uint8_t value) override;

 private:
  Pit& pit_;
  uint8_t control_ = 0;
};

}  // namespace pc
