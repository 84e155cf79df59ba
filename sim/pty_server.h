// The simulated Minitel served on a pseudo-terminal, so that a program can be
// pointed at a real tty: what the program sends at the speed it set on the
// slave reaches the socket, and the socket's frames are written back as the
// program's side would hear them at that speed.
#pragma once

#include <cstdint>
#include <string>

#include "platform/pty.h"
#include "sim/local_minitel.h"
#include "sim/minitel_pump.h"

namespace pc {
class Machine;
}

namespace sim {

class PtyServer {
 public:
  PtyServer(pc::Machine& machine, MinitelModel model, uint32_t speed);
  ~PtyServer();
  PtyServer(const PtyServer&) = delete;
  PtyServer& operator=(const PtyServer&) = delete;

  // Opens the pair and powers the Minitel on; false with a message.
  bool Start(std::string& error);
  void Stop();
  const std::string& SlavePath() const { return pty_.slavePath; }
  bool verbose = false;

  LocalMinitel& minitel() { return minitel_; }

 private:
  void OnReadable();
  void WriteFrame(uint8_t value, const pc::LineFormat& format);

  pc::Machine& machine_;
  pc::PtyPair pty_;
  LocalMinitel minitel_;
  MinitelPump pump_;
};

}  // namespace sim
