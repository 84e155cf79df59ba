// The driver's start (empty slots, its clean-up put in the exit chain) and
// that clean-up, which runs at every end of the program.
#include "platform/machine.h"
#include "serial/uart_driver.h"

namespace korvan {
namespace {
void ShutdownEntry(void* context) { SerialShutdown(*static_cast<SerialDriver*>(context)); }
}  // namespace

SerialDriver::~SerialDriver() {
  if (initialised && machine.exitProc == pc::ExitProcedure{ShutdownEntry, this}) machine.exitProc = previousExitProc;
}

void SerialInit(SerialDriver& driver) {
  for (IrqSlot& s : driver.slots) s = IrqSlot{};
  driver.pollGuard = 1;
  driver.hookState = kPollHookInactive;
  driver.shutdownDone = false;
  driver.previousExitProc = driver.machine.exitProc;
  driver.machine.exitProc = pc::ExitProcedure{ShutdownEntry, &driver};
  driver.initialised = true;
}

void SerialShutdown(SerialDriver& driver) {
  pc::Machine& m = driver.machine;
  m.exitProc = driver.previousExitProc;
  SerialPollStop(driver);
  if (driver.shutdownDone) return;
  for (int irq = 0; irq < 16; ++irq) {
    IrqSlot& slot = driver.slots[irq];
    m.Cli();
    for (SerialPort* p = slot.firstPort; p; p = p->next) {
      m.Out(p->base + uart::kModemControl, 0);
      m.Out(p->base + uart::kLineControl,
            static_cast<uint8_t>(m.In(p->base + uart::kLineControl) & ~uart::kDivisorLatch));
      m.Out(p->base + uart::kInterruptEnable, 0);
    }
    if (slot.savedVector) {
      m.SetVector(pc::IrqVector(irq), slot.savedVector);
      if (slot.unmaskedByDriver) {
        const uint16_t maskPort = irq < 8 ? 0x21 : 0xA1;
        m.Out(maskPort, static_cast<uint8_t>(m.In(maskPort) | (1u << (irq & 7))));
      }
    }
    m.Sti();
  }
  driver.shutdownDone = true;
}

}  // namespace korvan
