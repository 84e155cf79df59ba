// How a network service's link is held, beyond its address: the WebSocket
// subprotocol asked for and the keepalive ping sent while the link is idle.
#pragma once

#include <cstdint>
#include <string>

namespace services {

struct LinkOptions {
  std::string protocol;      // Sec-WebSocket-Protocol asked for; empty: none
  uint32_t pingSeconds = 0;  // a ping after this long with nothing sent or received; 0: none
};

}  // namespace services
