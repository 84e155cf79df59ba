// PrintPage over int 17h.
#include "shell/page_printer.h"

#include <string>

#include "platform/bios_printer.h"
#include "platform/machine.h"
#include "shell/abort_key.h"
#include "shell/dialogs.h"
#include "shell/panel.h"
#include "shell/startup.h"
#include "line/page_lines.h"

namespace korvan {
namespace {

constexpr const char* kPrinting = "Impression en cours ...";
constexpr const char* kNotReady = "Imprimante incontr\x93lable";

// Not busy, selected, paper present, no time-out.
constexpr uint8_t kReadyMask = pc::PrinterStatus::NotBusy | pc::PrinterStatus::OutOfPaper |
                               pc::PrinterStatus::Selected | pc::PrinterStatus::TimeOut;
constexpr uint8_t kReady = pc::PrinterStatus::NotBusy | pc::PrinterStatus::Selected;
// After a character: selected, paper present, no time-out (busy is normal).
constexpr uint8_t kPrintedMask = pc::PrinterStatus::OutOfPaper | pc::PrinterStatus::Selected | pc::PrinterStatus::TimeOut;
constexpr uint8_t kPrinted = pc::PrinterStatus::Selected;

uint16_t BiosPrinter(uint16_t printer) { return static_cast<uint16_t>(printer - 1); }

// The first printer that is not ready in a run: the log says which setting
// names it, since the box cannot (a Linux user has no LPT1 to plug in).
void GivePrinterHint(Shell& shell, uint16_t printer) {
  if (shell.printerHintGiven) return;
  shell.printerHintGiven = true;
  const std::string text =
      printer >= 1 && printer <= 3
          ? "Imprimante " + std::to_string(printer) + " : KORVAN_LPT" + std::to_string(printer) +
                " la d\x82signe (un fichier, ou |commande), voir korvan --help"
          : "Imprimantes 1 \x85 3 : KORVAN_LPT1 \x85 KORVAN_LPT3 les d\x82signent, voir korvan --help";
  PanelPrint(shell.panel, ShortString(text));
}

bool NotReadyAbandoned(Shell& shell, uint16_t printer) {
  GivePrinterHint(shell, printer);
  return ChoiceBox(shell.screen, shell.keys, "", kNotReady, "", false) == kChoiceAbandon;
}

}  // namespace

bool PrinterReady(pc::Machine& machine, uint16_t printer) {
  return (pc::BiosPrinterStatus(machine, BiosPrinter(printer)) & kReadyMask) == kReady;
}

bool PrinterPutChar(pc::Machine& machine, uint16_t printer, uint8_t byte) {
  return (pc::BiosPrintCharacter(machine, BiosPrinter(printer), byte) & kPrintedMask) == kPrinted;
}

bool PrinterEndJob(pc::Machine& machine, uint16_t printer) {
  return (pc::BiosPrinterEndJob(machine, BiosPrinter(printer)) & kPrintedMask) == kPrinted;
}

namespace {

enum class Try : uint8_t { Printed, Abandoned, Again };

// One print job of the whole page. A job lost by the printer (a print
// command that ended before taking it all, or failed) is not resumed where
// it stopped: Reprise prints the page again in a new job.
Try PrintJob(Shell& shell, uint16_t printer) {
  while (!PrinterReady(shell.machine, printer))
    if (NotReadyAbandoned(shell, printer)) return Try::Abandoned;
  for (uint8_t row = kPageFileFirstRow; row <= kPageFileLastRow; ++row) {
    const ShortString line = PageFileLine(shell.minitel.terminal, row, PageTextFormOf(shell.settings.pageTextUtf8));
    for (int i = 1; i <= line.Length(); ++i) {
      if (AbortKeyPressed(shell.keys)) return Try::Abandoned;
      while (!PrinterPutChar(shell.machine, printer, line.At(i))) {
        if (NotReadyAbandoned(shell, printer)) return Try::Abandoned;
        // Reprise: a printer that kept the job takes the same character
        // again; one that lost it gets the page from the start.
        if (!PrinterEndJob(shell.machine, printer)) return Try::Again;
      }
    }
  }
  if (PrinterEndJob(shell.machine, printer)) return Try::Printed;
  return NotReadyAbandoned(shell, printer) ? Try::Abandoned : Try::Again;
}

}  // namespace

bool PrintPage(Shell& shell, uint16_t printer) {
  BusyBox(shell.screen, kPrinting, "");
  Try result = PrintJob(shell, printer);
  while (result == Try::Again) result = PrintJob(shell, printer);
  // What was sent of an abandoned page goes to the printer as it is.
  if (result == Try::Abandoned) PrinterEndJob(shell.machine, printer);
  shell.screen.RestoreRegion();
  return result == Try::Printed;
}

}  // namespace korvan
