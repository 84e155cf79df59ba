// A pseudo-terminal pair for serving a simulated device to another program:
// the master is ours, the slave's path is what the other program opens.
#pragma once

#include <cstdint>
#include <string>

#include "platform/serial_line.h"

namespace pc {

struct PtyPair {
  int master = -1;
  int slaveKeeper = -1;  // our own slave descriptor: keeps it raw and alive between users
  std::string slavePath;
};

// A raw, non-blocking pair; false with a message.
bool OpenPty(PtyPair& pty, std::string& error);
void ClosePty(PtyPair& pty);

// The speed the program on the slave side has set (what it would be sending
// and listening at on a real wire). A pty keeps the speed but forces 8 data
// bits without parity, so the framing cannot be told: `frame` is taken as
// the framing to report.
LineFormat SlaveFormat(const PtyPair& pty, uint8_t frame);

}  // namespace pc
