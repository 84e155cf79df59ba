// From a setting or a directory entry to a service.
#include "services/service_factory.h"

#include "services/demo_service.h"
#include "services/network_module.h"
#include "services/service_choice.h"

namespace services {

std::unique_ptr<Service> MakeService(const ServiceEntry& entry, pc::Machine& machine) {
  if (entry.address.kind == ServiceAddress::Kind::Demo) return std::make_unique<DemoService>();
  return MakeNetworkService(entry.address, entry.link, machine);
}

std::unique_ptr<Service> MakeService(const std::string& setting, pc::Machine& machine, std::string& error) {
  ServiceChoice choice;
  if (!ChooseService(setting, "service", ServicesPlaces::FromEnvironment(), choice, error)) return nullptr;
  if (choice.kind == ServiceChoice::Kind::Directory) {
    error = "service: the directory is no single service";
    return nullptr;
  }
  return MakeService(choice.service, machine);
}

}  // namespace services
