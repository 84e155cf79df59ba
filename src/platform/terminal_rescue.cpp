// The terminal's emergency restore, kept in plain static storage so that a
// signal handler can use it.
#include "platform/terminal_rescue.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace pc {
namespace {
struct Rescue {
  volatile sig_atomic_t armed = 0;
  termios saved{};
  char sequence[160] = {};
  size_t length = 0;
} gRescue;
}  // namespace

void ArmTerminalRescue(const termios& saved, std::string_view leaveSequence) {
  gRescue.armed = 0;
  gRescue.saved = saved;
  gRescue.length = std::min(leaveSequence.size(), sizeof gRescue.sequence);
  std::memcpy(gRescue.sequence, leaveSequence.data(), gRescue.length);
  gRescue.armed = 1;
}

void DisarmTerminalRescue() { gRescue.armed = 0; }

void RescueTerminal() {
  if (!gRescue.armed) return;
  gRescue.armed = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &gRescue.saved);
  (void)!write(STDOUT_FILENO, gRescue.sequence, gRescue.length);
}

}  // namespace pc
