// From a setting to a service.
#include "sim/service_factory.h"

#include "platform/machine.h"
#include "sim/demo_service.h"
#include "sim/tcp_service.h"

namespace sim {
namespace {
// "HOST:PORT", the host possibly an IPv6 address in brackets.
bool SplitHostPort(const std::string& text, std::string& host, std::string& port) {
  const size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return false;
  host = text.substr(0, colon);
  port = text.substr(colon + 1);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  for (char c : port)
    if (c < '0' || c > '9') return false;
  return !host.empty() && std::stoul(port) <= 65535;
}
}  // namespace

std::unique_ptr<Service> MakeService(const std::string& spec, pc::Machine& machine, std::string& error) {
  if (spec.empty() || spec == "demo") return std::make_unique<DemoService>();
  std::string host, port;
  if (spec.rfind("tcp:", 0) == 0) {
    if (SplitHostPort(spec.substr(4), host, port)) return std::make_unique<TcpService>(machine, host, port);
    error = "'" + spec + "': expected tcp:HOST:PORT";
    return nullptr;
  }
  error = "'" + spec + "' names no service (demo, tcp:HOST:PORT, ws://HOST:PORT/PATH or wss://HOST:PORT/PATH)";
  return nullptr;
}

}  // namespace sim
