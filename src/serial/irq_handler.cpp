// The interrupt side of IRQ-driven ports: one entry point per IRQ, and the
// handler that serves every port of the IRQ until none has anything pending.
#include <array>
#include <utility>

#include "platform/machine.h"
#include "serial/uart_driver.h"

namespace korvan {
namespace {

template <int Irq>
void Entry(void* context) {
  SerialIrqHandler(*static_cast<SerialDriver*>(context), static_cast<uint8_t>(Irq));
}

template <size_t... I>
constexpr std::array<void (*)(void*), 16> MakeEntries(std::index_sequence<I...>) {
  return {{&Entry<static_cast<int>(I)>...}};
}
constexpr std::array<void (*)(void*), 16> kEntries = MakeEntries(std::make_index_sequence<16>{});

// The identification bits only: a 16550 whose FIFO another program left on
// sets bits 6 and 7, and reports its character time-out as 0x0C, which is
// received data all the same.
uint8_t Identification(uint8_t iir) {
  const uint8_t id = iir & 0x0F;
  return id == 0x0C ? 0x04 : id;
}

// Services one handler call may make in all. No line comes near it (a
// character takes far longer than serving one), but a UART that never stops
// asking, reprogrammed behind the driver's back, cannot hang the program.
constexpr int kServiceBudget = 4096;

// Serves one port until its UART shows nothing pending; true when anything was served.
bool ServePort(pc::Machine& m, SerialPort& port, int& budget) {
  bool served = false;
  while (budget > 0) {
    --budget;
    const uint8_t iir = m.In(port.base + uart::kInterruptId);
    if (iir & 0x01) break;
    const uint8_t id = Identification(iir);
    if (id == 0x04) {
      StoreReceived(port, m.In(port.base + uart::kData));
    } else if (id == 0x02) {
      if (port.transmitRing.count != 0)
        m.Out(port.base + uart::kData, RingTake(port.transmitRing));
      else
        port.transmitting = false;
    } else if (id == 0x06) {
      port.lineStatus = m.In(port.base + uart::kLineStatus);
      port.lineStatusEvent = true;
    } else if (id == 0x00) {
      port.modemStatus = m.In(port.base + uart::kModemStatus);
      port.modemStatusEvent = true;
    } else {
      break;  // a value no 8250 gives: do not spin on it
    }
    served = true;
  }
  return served;
}

}  // namespace

pc::InterruptVector SerialEntryPoint(SerialDriver& driver, uint8_t irq) {
  return pc::InterruptVector{kEntries[irq & 15], &driver};
}

void StoreReceived(SerialPort& port, uint8_t value) {
  if (!RingFull(port.receiveRing))
    RingPut(port.receiveRing, value);
  else
    port.receiveOverflow = true;
}

void SerialIrqHandler(SerialDriver& driver, uint8_t irq) {
  pc::Machine& m = driver.machine;
  IrqSlot& slot = driver.slots[irq & 15];
  bool firstPass = true;
  bool firstPassServed = false;
  int budget = kServiceBudget;
  for (;;) {
    bool served = false;
    for (SerialPort* p = slot.firstPort; p; p = p->next) served = ServePort(m, *p, budget) || served;
    if (firstPass) firstPassServed = served;
    firstPass = false;
    if (!served || budget <= 0) break;
  }
  if (!firstPassServed && !slot.unmaskedByDriver && slot.savedVector) {
    // Enabled before we hooked it: the interrupt may belong to another device.
    m.CallInterrupt(slot.savedVector);
    return;
  }
  if (irq >= 8) m.Out(0xA0, 0x20);
  m.Out(0x20, 0x20);
}

}  // namespace korvan
