// Ports without an IRQ: the timer is sped up and every fast tick services
// them; the BIOS handler is still chained at its normal rate. Stopping puts
// the normal rate back one tick before the last chained call.
#include "platform/machine.h"
#include "serial/uart_driver.h"

namespace korvan {
namespace {

void ProgramTimer(pc::Machine& m, uint32_t count) {
  m.Out(0x43, 0x34);
  m.Out(0x40, static_cast<uint8_t>(count));
  m.Out(0x40, static_cast<uint8_t>(count >> 8));
}

void FastTick(void* context) {
  SerialDriver& d = *static_cast<SerialDriver*>(context);
  if (--d.chainCountdown == 0) {
    d.machine.CallInterrupt(d.savedTimerVector);
    d.chainCountdown = d.chainReload;
  } else {
    d.machine.Out(0x20, 0x20);
  }
  SerialPollService(d);
}

void SlowDownTick(void* context) {
  SerialDriver& d = *static_cast<SerialDriver*>(context);
  if (--d.chainCountdown == 0) {
    d.machine.CallInterrupt(d.savedTimerVector);
    if (d.chainReload == 0) {
      d.hookState = kPollHookInactive;
      d.machine.SetVector(pc::kIntTimer, d.savedTimerVector);
      return;
    }
    d.chainCountdown = d.chainReload;
  } else {
    d.machine.Out(0x20, 0x20);
  }
  if (d.chainCountdown == 1) {
    d.chainReload = 0;
    ProgramTimer(d.machine, 0);
  }
}

}  // namespace

void SerialPollService(SerialDriver& driver) {
  if (--driver.pollGuard != 0) {
    ++driver.pollGuard;
    return;
  }
  pc::Machine& m = driver.machine;
  for (SerialPort* p = driver.slots[0].firstPort; p; p = p->next) {
    const uint8_t msr = m.In(p->base + uart::kModemStatus);
    if (msr & 0x0F) {
      p->modemStatus = msr;
      p->modemStatusEvent = true;
    }
    const uint8_t lsr = m.In(p->base + uart::kLineStatus);
    if (lsr & 0x1E) {
      p->lineStatus = lsr;
      p->lineStatusEvent = true;
    }
    if (lsr & uart::kDataReady) StoreReceived(*p, m.In(p->base + uart::kData));
    if ((lsr & uart::kHoldingEmpty) && p->transmitting) {
      if (p->transmitRing.count != 0)
        m.Out(p->base + uart::kData, RingTake(p->transmitRing));
      else
        p->transmitting = false;
    }
  }
  ++driver.pollGuard;
}

bool SerialPollStart(SerialDriver& driver, uint8_t shift) {
  if (driver.hookState != kPollHookInactive) return false;
  pc::Machine& m = driver.machine;
  driver.savedTimerVector = m.GetVector(pc::kIntTimer);
  shift &= 0x0F;
  driver.chainReload = static_cast<uint16_t>(1u << shift);
  driver.chainCountdown = 1;
  const bool wasEnabled = m.InterruptsEnabled();
  m.Cli();
  driver.hookState = shift;
  ProgramTimer(m, 65536u >> shift);
  m.SetVector(pc::kIntTimer, pc::InterruptVector{FastTick, &driver});
  if (wasEnabled) m.Sti();
  return true;
}

void SerialPollStop(SerialDriver& driver) {
  if (driver.hookState == kPollHookInactive) return;
  pc::Machine& m = driver.machine;
  m.SetVector(pc::kIntTimer, pc::InterruptVector{SlowDownTick, &driver});
  // The hook takes itself out within 2^shift + 1 fast ticks. Should the ticks
  // not come (an end of the program from inside an event, where nothing is
  // delivered any more), the timer and its vector are put back here.
  // That is about one normal tick (55 ms) whatever the shift.
  const pc::Nanos deadline = m.clock.Now() + 250 * pc::kNanosPerMilli;
  for (int guard = 0; driver.hookState != kPollHookInactive && guard < 100000; ++guard) {
    if (m.clock.Now() > deadline) break;
    m.WaitForInterrupt();
  }
  if (driver.hookState != kPollHookInactive) {
    const bool wasEnabled = m.InterruptsEnabled();
    m.Cli();
    ProgramTimer(m, 0);
    m.SetVector(pc::kIntTimer, driver.savedTimerVector);
    driver.chainReload = 0;
    driver.hookState = kPollHookInactive;
    if (wasEnabled) m.Sti();
  }
}

}  // namespace korvan
