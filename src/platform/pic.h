// The two cascaded 8259 interrupt controllers of an AT: masks at 0x21/0xA1,
// end of interrupt at 0x20/0xA0, fixed priorities (IRQ 0 highest, IRQ 8-15
// between 1 and 3 through the cascade on IRQ 2), edge-triggered requests.
#pragma once

#include <cstdint>

#include "platform/port_bus.h"

namespace pc {

namespace pic_port {
constexpr uint16_t kMasterCommand = 0x20;
constexpr uint16_t kMasterMask = 0x21;
constexpr uint16_t kSlaveCommand = 0xA0;
constexpr uint16_t kSlaveMask = 0xA1;
}  // namespace pic_port

namespace ocw {
constexpr uint8_t kNonSpecificEoi = 0x20;
constexpr uint8_t kSpecificEoi = 0x60;  // | level
constexpr uint8_t kReadIrr = 0x0A;
constexpr uint8_t kReadIsr = 0x0B;
}  // namespace ocw

class Pic : public IoDevice {
 public:
  // Masks as the BIOS leaves them: timer, keyboard, cascade and floppy enabled.
  static constexpr uint8_t kBiosMasterMask = 0xB8;
  static constexpr uint8_t kBiosSlaveMask = 0xFF;

  Pic();

  // A device's interrupt output. Lines sharing an IRQ are wired-OR through
  // their source bits; a rising edge of the IRQ line latches the request.
  void SetLine(int irq, uint32_t sourceBit, bool level);
  // A one-shot edge (the timer's output pulse).
  void Pulse(int irq);

  // The IRQ the CPU would be interrupted with now, or -1.
  int PendingIrq() const;
  // Whether either chip holds an unmasked request: false means PendingIrq()
  // is -1, told without weighing the priorities in service.
  bool HasRequest() const { return ((chip_[0].irr & ~chip_[0].imr) | (chip_[1].irr & ~chip_[1].imr)) != 0; }
  // INTA: moves the pending request to in-service and returns its IRQ.
  int Acknowledge();

  uint8_t Mask(int chip) const { return chip_[chip].imr; }
  uint8_t InService(int chip) const { return chip_[chip].isr; }
  uint8_t Requests(int chip) const { return chip_[chip].irr; }

  uint8_t In(uint16_t port) override;
  void Out(uint16_t port, uint8_t value) override;

 private:
  struct Chip {
    uint8_t irr = 0;
    uint8_t isr = 0;
    uint8_t imr = 0xFF;
    bool readIsr = false;
    uint8_t initWordsLeft = 0;  // ICW2..ICW4 still expected after ICW1
    bool expectIcw4 = false;
  };
  static int Highest(uint8_t bits);  // lowest set bit number, 8 when none
  int ChipPending(int chip, bool cascadeRequest) const;
  void Command(int chip, uint8_t value);
  void DataWrite(int chip, uint8_t value);

  Chip chip_[2];
  uint32_t sources_[16] = {};
};

}  // namespace pc
