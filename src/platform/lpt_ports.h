// LPT1 to LPT3 of the virtual PC as the platform settings wire them: a
// parallel port at 378h, 278h and 3BCh, listed in the BIOS data area, with a
// file printer, a print command or nothing on its socket.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/bios_printer.h"
#include "platform/parallel_port.h"
#include "platform/printer_line.h"

namespace pc {

class Machine;
struct PlatformSettings;

constexpr uint16_t kLptBase[kLptCount] = {0x378, 0x278, 0x3BC};

class LptPorts {
 public:
  explicit LptPorts(Machine& machine) : machine_(machine) {}
  ~LptPorts();  // unmaps the ports, ends the print jobs
  LptPorts(const LptPorts&) = delete;
  LptPorts& operator=(const LptPorts&) = delete;

  ParallelPort& port(int index) { return *port_[index]; }
  PrinterLine* printer(int index) { return printer_[index].get(); }
  // Ends every print job (the print commands get their end of input).
  void EndJobs();

 private:
  friend std::unique_ptr<LptPorts> WireLptPorts(Machine&, const PlatformSettings&);
  Machine& machine_;
  std::unique_ptr<ParallelPort> port_[kLptCount];
  std::shared_ptr<PrinterLine> printer_[kLptCount];
};

// Every port is there; "none" leaves its socket empty (never ready), a
// value starting with '|' is a command run by /bin/sh, anything else a file.
// The jobs also end when the machine shuts down.
std::unique_ptr<LptPorts> WireLptPorts(Machine& machine, const PlatformSettings& settings);

}  // namespace pc
