// The network module's one export: how the programs make its services.
#include "services/network_module.h"
#include "services/tcp_service.h"
#include "services/websocket_service.h"

namespace services {
namespace {

Service* Make(const ServiceAddress& address, const LinkOptions& link, EventLoop* loop) {
  std::unique_ptr<EventLoop> owned(loop);
  if (address.kind == ServiceAddress::Kind::Tcp) return new TcpService(std::move(owned), address);
  return new WebSocketService(std::move(owned), address, link);
}

}  // namespace
}  // namespace services

extern "C" __attribute__((visibility("default"))) const services::NetworkModule korvan_network_module = {
    services::kNetworkModuleRevision, sizeof(services::ServiceAddress), sizeof(services::EventLoop),
    sizeof(services::LinkOptions), services::Make};
