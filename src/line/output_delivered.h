// The end of output to the Minitel: every byte queued for it has left the
// line and the Minitel has taken it, proven by its answer to a status probe
// sent after them. What must come before a speed change or a hand-over.
#pragma once

#include <cstdint>

#include "line/minitel_probe.h"

namespace korvan {

// A status probe queued behind everything, the transmit ring drained, and
// the probe's reply awaited (a Minitel answers in order, so the reply comes
// once everything before the probe has been shown). `speedIndex` is the
// line's speed in kSpeedTable; the wait allows for a kilobyte held by an
// adapter on the way. false when no reply came in that time, or Ctrl-Break
// ended the wait (when the setup watches it).
bool WaitOutputDelivered(MinitelSetup& setup, uint8_t speedIndex);

}  // namespace korvan
