// The simulated Minitel wired to a UART of the virtual PC.
#include "sim/sim_com_line.h"

#include "platform/machine.h"
#include "platform/platform_settings.h"
#include "services/demo_service.h"
#include "services/service_choice.h"
#include "services/service_factory.h"

namespace sim {
namespace {

// What the modem dials when the setting names no service it can reach: each
// call fails with the setting's fault, never another service in its place.
class RefusedService : public services::Service {
 public:
  explicit RefusedService(std::string reason) : reason_(std::move(reason)) {}
  void Connect() override {
    dialed_ = true;
    Ready();
  }
  void Disconnect() override {}
  bool Established() const override { return false; }
  void Send(uint8_t /*value*/) override {}
  Take Receive(uint8_t& /*value*/) override { return dialed_ ? Take::Gone : Take::None; }
  const std::string& GoneReason() const override { return reason_; }

 private:
  std::string reason_;
  bool dialed_ = false;
};

// The setting's service; a bad setting or the directory (no single service)
// gives the refusal.
std::unique_ptr<services::Service> ServiceOfSetting(const std::string& setting, pc::Machine& machine) {
  services::ServiceChoice choice;
  std::string error;
  if (!services::ChooseServiceSetting(setting, choice, error))
    return std::make_unique<RefusedService>(error);
  if (choice.kind == services::ServiceChoice::Kind::Directory)
    return std::make_unique<RefusedService>("KORVAN_SERVICE: the directory page is not available here");
  return services::MakeService(choice.service, machine);
}

}  // namespace

SimComLine::SimComLine(pc::Clock& clock, MinitelModel model, uint32_t speed, std::unique_ptr<services::Service> service)
    : service_(service ? std::move(service) : std::make_unique<services::DemoService>()),
      minitel_(model, speed),
      pump_(clock, minitel_,
            [this](uint8_t v, const pc::LineFormat& f) {
              if (receiver_) receiver_->ReceiveFrame(v, f);
            }),
      modem_(clock, minitel_, *service_, [this] { pump_.Kick(); }) {
  modem_.PowerOn(Modem::FirstCall::AfterLineOpened);
}

void SimComLine::Transmit(uint8_t value, const pc::LineFormat& format) { pump_.HearFrame(value, format); }

void SimComLine::ModemControl(bool dtr, bool /*rts*/) {
  if (dtr) modem_.LineOpened();
}

std::unique_ptr<pc::SerialLine> MakeSimulatedMinitel(pc::Machine& machine, const pc::PlatformSettings& settings) {
  const MinitelModel model = settings.simModel == "2" ? MinitelModel::Minitel2 : MinitelModel::Minitel1B;
  // The settings were checked at start: a refusal here is only a safety net.
  auto line = std::make_unique<SimComLine>(machine.clock, model, settings.simSpeed,
                                           ServiceOfSetting(settings.service, machine));
  // Said as it happens (KORVAN's log, zumak's standard error); KORVAN says it
  // again once the terminal is given back.
  line->modem().sessionFailed = [&machine](const std::string& reason) {
    machine.notices.Say("simulated Minitel: " + reason);
    if (!machine.notices.sink) machine.ReportAtExit("simulated Minitel: " + reason);
  };
  machine.notices.SetSession(pc::HostNotices::Session::Offline);
  LocalMinitel& minitel = line->minitel();
  minitel.connectionChanged = [&machine, &minitel] {
    machine.notices.SetSession(minitel.Connected() ? pc::HostNotices::Session::Online
                                                   : pc::HostNotices::Session::Offline);
  };
  return line;
}

}  // namespace sim
