// The causes of a line that does not open, from the likeliest to the last.
#include "shell/line_not_opened.h"

#include <cstdio>
#include <string>

#include "platform/machine.h"
#include "serial/byte_ring.h"
#include "shell/startup.h"

namespace korvan {

int ExplainLineNotOpened(Shell& shell) {
  pc::Machine& m = shell.machine;
  const Settings& s = shell.settings;
  // What the two rings cost, as the driver allocates them.
  auto ringCost = [](uint16_t size) {
    const uint32_t clamped = size == 0 ? 1u : size > kMaxRingSize ? kMaxRingSize : size;
    return pc::DosHeap::Cost(clamped + 16);
  };
  const uint32_t needed = ringCost(s.rxBufferSize) + ringCost(s.txBufferSize);
  if (needed > m.dos.heap.Available()) {
    m.ReportAtExit("korvan: not enough memory for the serial line's rings: /BUF=" + std::to_string(s.rxBufferSize) +
                   "," + std::to_string(s.txBufferSize) + " needs " + std::to_string(needed) + " bytes and " +
                   std::to_string(m.dos.heap.Available()) +
                   " are left of KORVAN_MEMORY; lower /BUF or raise KORVAN_MEMORY");
    return kExitNoMemory;
  }
  // A host device that failed has already filed its own reason.
  if (m.HasReportsAtExit()) return kExitLineNotOpened;
  char where[64];
  std::snprintf(where, sizeof where, "%Xh (IRQ %u)", s.portBase, s.irq);
  m.ReportAtExit(std::string("korvan: no serial port answers at ") + where +
                 ": nothing is wired there; use /COM1 to /COM4, each wired by KORVAN_COM1..KORVAN_COM4 "
                 "(korvan --help)");
  return kExitLineNotOpened;
}

}  // namespace korvan
