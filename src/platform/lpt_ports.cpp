// Wiring the LPT ports from the platform settings.
#include "platform/lpt_ports.h"

#include "platform/file_printer.h"
#include "platform/machine.h"
#include "platform/pipe_printer.h"
#include "platform/platform_settings.h"

namespace pc {
namespace {

void EndJob(PrinterLine* printer) {
  if (auto* pipe = dynamic_cast<PipePrinter*>(printer)) pipe->Finish(2 * kNanosPerSecond);
  if (auto* file = dynamic_cast<FilePrinter*>(printer)) file->Close();
}

// How long print commands get at the program's end to take the end of their
// input and exit before they are ended (then half as long after SIGTERM, and
// after SIGKILL): 800 ms at the most, within the second a signal leaves for
// the whole end.
constexpr Nanos kPrintCommandEndGraceNs = 400 * kNanosPerMilli;

// At the program's end: a file closed; a print command ended rather than
// left running, orphaned (|sleep 1000). What had to be ended is said.
std::string EndAtExit(PrinterLine* printer) {
  if (auto* pipe = dynamic_cast<PipePrinter*>(printer)) return pipe->EndCommands(kPrintCommandEndGraceNs);
  if (auto* file = dynamic_cast<FilePrinter*>(printer)) file->Close();
  return {};
}

}  // namespace

LptPorts::~LptPorts() {
  for (uint16_t i = 0; i < kLptCount; ++i) {
    machine_.ports.Unmap(kLptBase[i], 4);
    machine_.memory.WriteWord(bda::kSegment, static_cast<uint16_t>(bda::kLptBase + 2 * i), 0);
    port_[i]->Connect(nullptr);
  }
}

void LptPorts::EndJobs() {
  for (auto& printer : printer_) EndJob(printer.get());
}

std::unique_ptr<LptPorts> WireLptPorts(Machine& machine, const PlatformSettings& settings) {
  auto lpt = std::unique_ptr<LptPorts>(new LptPorts(machine));
  for (uint16_t i = 0; i < kLptCount; ++i) {
    const std::string& wiring = settings.lpt[i];
    if (wiring.size() > 1 && wiring[0] == '|')
      lpt->printer_[i] = std::make_shared<PipePrinter>(machine.clock, wiring.substr(1));
    else if (!wiring.empty() && wiring != "none" && wiring != "|")
      lpt->printer_[i] = std::make_shared<FilePrinter>(wiring);
    lpt->port_[i] = std::make_unique<ParallelPort>(kLptBase[i]);
    lpt->port_[i]->Connect(lpt->printer_[i].get());
    machine.ports.Map(kLptBase[i], 4, lpt->port_[i].get());
    machine.memory.WriteWord(bda::kSegment, static_cast<uint16_t>(bda::kLptBase + 2 * i), kLptBase[i]);
    if (lpt->printer_[i]) {
      std::weak_ptr<PrinterLine> weak = lpt->printer_[i];
      machine.AddShutdownAction([weak, &machine, i] {
        const auto p = weak.lock();
        const std::string said = p ? EndAtExit(p.get()) : std::string();
        if (!said.empty())
          machine.ReportAtExit(machine.programName + ": KORVAN_LPT" + std::to_string(i + 1) + ": " + said);
      });
    }
  }
  return lpt;
}

}  // namespace pc
