// From a setting to a service.
#include "sim/service_factory.h"

#include "platform/machine.h"
#include "sim/demo_service.h"

namespace sim {

std::unique_ptr<Service> MakeService(const std::string& spec, pc::Machine& machine, std::string& error) {
  (void)machine;
  if (spec.empty() || spec == "demo") return std::make_unique<DemoService>();
  error = "'" + spec + "' names no service (demo, tcp:HOST:PORT, ws://HOST:PORT/PATH or wss://HOST:PORT/PATH)";
  return nullptr;
}

}  // namespace sim
