// The simulated local Minitel as a COM port back-end of the virtual PC.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/clock.h"
#include "platform/serial_line.h"
#include "sim/local_minitel.h"
#include "sim/minitel_pump.h"

namespace pc {
class Machine;
struct PlatformSettings;
}  // namespace pc

namespace sim {

class SimComLine : public pc::SerialLine {
 public:
  // Powered on with the socket at `speed`, connected to the welcome page.
  SimComLine(pc::Clock& clock, MinitelModel model, uint32_t speed);
  void Transmit(uint8_t value, const pc::LineFormat& format) override;
  void Attach(pc::LineReceiver* receiver) override;

  LocalMinitel& minitel() { return minitel_; }
  MinitelPump& pump() { return pump_; }

 private:
  LocalMinitel minitel_;
  MinitelPump pump_;
};

// The back-end the platform settings ask for (speed and model).
std::unique_ptr<pc::SerialLine> MakeSimulatedMinitel(pc::Machine& machine, const pc::PlatformSettings& settings);

}  // namespace sim
