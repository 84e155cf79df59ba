// The line drained behind a status probe, and the probe answered.
#include "line/output_delivered.h"

#include "line/link.h"

namespace korvan {

namespace {
// Bytes an adapter (a USB serial bridge, a terminal server) may still hold
// once the UART has shifted everything out.
constexpr uint16_t kHeldByAdapter = 1024;
}  // namespace

bool WaitOutputDelivered(MinitelSetup& setup, uint8_t speedIndex) {
  LinkSend(setup.driver, StatusProbe(), setup.port);
  LinkDrain(setup.driver, setup.port);
  const uint16_t limit = ReplyTimeout(true, speedIndex, kHeldByAdapter);
  ShortString reply;
  return WaitForReply(setup, StatusReplyPattern(), limit, limit, reply);
}

}  // namespace korvan
