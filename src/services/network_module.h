// The network services (TCP and WebSocket, TLS, name lookup) are built into
// a module of their own, loaded the first time a setting names one of them:
// a program that never reaches the network never loads OpenSSL, c-ares or
// wslay. This is what the module and the programs agree on.
#pragma once

#include <memory>

#include "services/event_loop.h"
#include "services/link_options.h"
#include "services/service.h"
#include "services/service_address.h"

namespace pc {
class Machine;
}

namespace services {

// Looked for where the programs' run path says: beside them in the build
// tree, under the installed lib directory (lib/korvan/modules/) otherwise.
constexpr char kNetworkModuleFile[] = "korvan-network.so";
constexpr char kNetworkModuleSymbol[] = "korvan_network_module";

// What the module exports under kNetworkModuleSymbol. Objects cross between
// the two, so the module must be of the same build: `revision` changes with
// whatever crosses, and the sizes catch a module built otherwise.
struct NetworkModule {
  int revision;
  size_t addressSize;
  size_t loopSize;
  size_t linkSize;
  // A TCP or WebSocket service on `loop`, which it keeps.
  Service* (*make)(const ServiceAddress& address, const LinkOptions& link, EventLoop* loop);
};
constexpr int kNetworkModuleRevision = 2;

// The service from the module; when the module cannot be loaded, one whose
// session fails with a reason naming the module file.
std::unique_ptr<Service> MakeNetworkService(const ServiceAddress& address, const LinkOptions& link,
                                           pc::Machine& machine);

}  // namespace services
