// The modem for a device port, and where its notices go.
#include "modem/modem_factory.h"

#include "modem/modem_line.h"
#include "platform/machine.h"
#include "platform/platform_settings.h"
#include "services/service_choice.h"
#include "services/service_factory.h"

namespace modem {

std::shared_ptr<pc::SerialLine> MakeModemLine(pc::Machine& machine, const pc::PlatformSettings& settings,
                                              std::shared_ptr<pc::SerialLine> device) {
  services::ServiceChoice choice;
  std::string error;
  // The settings were checked at start: this is only a safety net.
  if (!services::ChooseServiceSetting(settings.service, choice, error)) {
    machine.ReportAtExit("modem: " + error);
    return device;
  }
  if (choice.kind == services::ServiceChoice::Kind::Directory) {
    machine.ReportAtExit("modem: KORVAN_SERVICE: the directory page is not available here");
    return device;
  }
  std::unique_ptr<services::Service> service = services::MakeService(choice.service, machine);
  auto line = std::make_shared<ModemLine>(machine.clock, std::move(device), std::move(service), settings.service);
  line->echoBy = choice.service.echo;
  line->cnxFin = choice.service.cnxfin;
  machine.notices.SetSession(pc::HostNotices::Session::Offline);
  line->notice = [&machine](const std::string& text) { machine.notices.Say(text); };
  line->failed = [&machine](const std::string& text) {
    if (!machine.notices.sink) machine.ReportAtExit("modem: " + text);
  };
  machine.notices.onLineLost.push_back([weak = std::weak_ptr<ModemLine>(line)] {
    if (auto l = weak.lock()) l->DeviceLost();
  });
  line->sessionChanged = [&machine](bool online) {
    machine.notices.SetSession(online ? pc::HostNotices::Session::Online : pc::HostNotices::Session::Offline);
  };
  return line;
}

}  // namespace modem
