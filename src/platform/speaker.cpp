// The speaker gate at port 0x61.
#include "platform/speaker.h"

#include "platform/pit.h"

namespace pc {

uint32_t Speaker::FrequencyHz() const { return Pit::kInputHz / pit_.Channel2Count(); }

void Speaker::Out(uint16_t, uint8_t value) {
  const bool wasOn = IsOn();
  control_ = value;
  if (!wasOn && IsOn()) {
    ++tonesStarted;
    if (onToneStart) onToneStart();
  }
}

}  // namespace pc
