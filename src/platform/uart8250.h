// The 8250 UART (and the 16450, and a 16550 whose FIFO is off): registers,
// divisor latch, interrupt identification by priority, OUT2 gating of the IRQ
// output, one character time per frame at the programmed speed and framing.
// The socket side is a SerialLine back-end.
#pragma once

#include <cstdint>

#include "platform/clock.h"
#include "platform/port_bus.h"
#include "platform/serial_line.h"

namespace pc {

class Pic;

// Register offsets from the base address.
struct UartReg {
  static constexpr uint16_t Data = 0;             // RBR / THR, DLL while DLAB
  static constexpr uint16_t InterruptEnable = 1;  // IER, DLM while DLAB
  static constexpr uint16_t InterruptId = 2;      // IIR (read), FCR on a 16550 (write)
  static constexpr uint16_t LineControl = 3;
  static constexpr uint16_t ModemControl = 4;
  static constexpr uint16_t LineStatus = 5;
  static constexpr uint16_t ModemStatus = 6;
  static constexpr uint16_t Scratch = 7;
};

struct Ier {
  static constexpr uint8_t ReceivedData = 0x01;
  static constexpr uint8_t TransmitterEmpty = 0x02;
  static constexpr uint8_t LineStatus = 0x04;
  static constexpr uint8_t ModemStatus = 0x08;
};

struct Iir {
  static constexpr uint8_t NonePending = 0x01;
  static constexpr uint8_t ModemStatus = 0x00;
  static constexpr uint8_t TransmitterEmpty = 0x02;
  static constexpr uint8_t ReceivedData = 0x04;
  static constexpr uint8_t LineStatus = 0x06;
};

struct Lcr {
  static constexpr uint8_t SetBreak = 0x40;
  static constexpr uint8_t DivisorLatch = 0x80;
};

struct Mcr {
  static constexpr uint8_t Dtr = 0x01;
  static constexpr uint8_t Rts = 0x02;
  static constexpr uint8_t Out1 = 0x04;
  static constexpr uint8_t Out2 = 0x08;
  static constexpr uint8_t Loop = 0x10;
};

struct Lsr {
  static constexpr uint8_t DataReady = 0x01;
  static constexpr uint8_t OverrunError = 0x02;
  static constexpr uint8_t ParityError = 0x04;
  static constexpr uint8_t FramingError = 0x08;
  static constexpr uint8_t BreakInterrupt = 0x10;
  static constexpr uint8_t HoldingEmpty = 0x20;
  static constexpr uint8_t TransmitterEmpty = 0x40;
  static constexpr uint8_t Errors = OverrunError | ParityError | FramingError | BreakInterrupt;
};

struct Msr {
  static constexpr uint8_t DeltaCts = 0x01;
  static constexpr uint8_t DeltaDsr = 0x02;
  static constexpr uint8_t TrailingEdgeRi = 0x04;
  static constexpr uint8_t DeltaDcd = 0x08;
};

class Uart8250 : public IoDevice, public LineReceiver {
 public:
  // sourceBit tells this UART's output apart from others wired to the same IRQ.
  Uart8250(Clock& clock, Pic& pic, int irq, uint32_t sourceBit);
  ~Uart8250() override;
  Uart8250(const Uart8250&) = delete;
  Uart8250& operator=(const Uart8250&) = delete;

  // The back-end on the socket; none leaves the line quiet.
  void Connect(SerialLine* line);

  // Port offsets are taken modulo 8, so one object serves its eight ports.
  uint8_t In(uint16_t port) override;
  void Out(uint16_t port, uint8_t value) override;

  void ReceiveFrame(uint8_t value, const LineFormat& sender) override;
  void ReceiveJudged(uint8_t value, uint8_t errors) override;
  void SetModemInputs(uint8_t inputs) override;
  LineFormat Format() const override;

  // For tests and back-ends: the registers as they stand, without side effects.
  uint8_t PeekLsr() const { return lsr_; }
  uint8_t PeekMcr() const { return mcr_; }
  uint8_t PeekIer() const { return ier_; }
  uint8_t PeekLcr() const { return lcr_; }
  bool IrqOutput() const { return irqOutput_; }
  uint32_t framesSent = 0;
  uint32_t overruns = 0;

 private:
  uint8_t InterruptId() const;
  uint8_t ModemStatusNow() const;
  void WriteHolding(uint8_t value);
  void FrameSent();
  void Store(uint8_t value, uint8_t errors);
  void UpdateIrq();
  void FormatMayHaveChanged();

  Clock& clock_;
  Pic& pic_;
  int irq_;
  uint32_t sourceBit_;
  SerialLine* line_ = nullptr;

  uint8_t rbr_ = 0;
  uint8_t ier_ = 0;
  uint8_t lcr_ = 0;
  uint8_t mcr_ = 0;
  uint8_t lsr_ = Lsr::HoldingEmpty | Lsr::TransmitterEmpty;
  uint8_t msrDeltas_ = 0;
  uint8_t inputs_ = 0;  // the socket's modem inputs
  uint8_t scratch_ = 0;
  uint8_t dll_ = 0x0C;
  uint8_t dlm_ = 0;
  bool holdingInterrupt_ = false;  // THRE interrupt pending until IIR shows it or THR is written
  bool irqOutput_ = false;

  uint8_t txValue_ = 0;
  LineFormat txFormat_;
  Clock::EventId txEvent_ = 0;
  LineFormat lastFormat_;
};

}  // namespace pc
