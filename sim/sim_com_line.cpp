// The simulated Minitel wired to a UART of the virtual PC.
#include "sim/sim_com_line.h"

#include "platform/machine.h"
#include "platform/platform_settings.h"
#include "sim/welcome_service.h"

namespace sim {

SimComLine::SimComLine(pc::Clock& clock, MinitelModel model, uint32_t speed)
    : minitel_(model, speed), pump_(clock, minitel_, [this](uint8_t v, const pc::LineFormat& f) {
        if (receiver_) receiver_->ReceiveFrame(v, f);
      }) {
  minitel_.Connect();
  pump_.FromService(WelcomePage());
  pump_.Kick();
}

void SimComLine::Attach(pc::LineReceiver* receiver) { receiver_ = receiver; }

void SimComLine::Transmit(uint8_t value, const pc::LineFormat& format) { pump_.HearFrame(value, format); }

std::unique_ptr<pc::SerialLine> MakeSimulatedMinitel(pc::Machine& machine, const pc::PlatformSettings& settings) {
  const MinitelModel model = settings.simModel == "2" ? MinitelModel::Minitel2 : MinitelModel::Minitel1B;
  return std::make_unique<SimComLine>(machine.clock, model, settings.simSpeed);
}

}  // namespace sim
