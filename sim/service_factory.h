// The service a setting names: "demo", "tcp:HOST:PORT", "ws://HOST:PORT/PATH"
// or "wss://HOST:PORT/PATH".
#pragma once

#include <memory>
#include <string>

#include "sim/service.h"

namespace pc {
class Machine;
}

namespace sim {

// Null with a message when the setting names no service.
std::unique_ptr<Service> MakeService(const std::string& spec, pc::Machine& machine, std::string& error);

}  // namespace sim
