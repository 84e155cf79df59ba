// Start-up hints for standard error.
#include "shell/start_hints.h"

#include <string>

#include "platform/machine.h"
#include "shell/line_not_opened.h"
#include "shell/startup.h"

namespace korvan {

void HintHowToGoOn(Shell& shell) {
  if (shell.settings.portBase != 0) return;
  shell.machine.ReportAtExit(
      "korvan: no serial port was named: `korvan /COM1` runs on the built-in simulated Minitel; "
      "KORVAN_COM1=/dev/ttyUSB0 (or KORVAN_COM2..4) wires a port to a device; see korvan --help");
}

int ReportNoPageMemory(Shell& shell) {
  shell.machine.ReportAtExit("korvan: the Minitel page does not fit in the memory budget (" +
                             std::to_string(shell.machine.dos.heap.Budget()) + " bytes); raise KORVAN_MEMORY");
  return kExitNoMemory;
}

}  // namespace korvan
