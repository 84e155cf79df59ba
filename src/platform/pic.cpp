// 8259 pair: requests, masks, in-service levels and the cascade.
#include "platform/pic.h"

namespace pc {

Pic::Pic() {
  chip_[0].imr = kBiosMasterMask;
  chip_[1].imr = kBiosSlaveMask;
}

int Pic::Highest(uint8_t bits) {
  for (int i = 0; i < 8; ++i)
    if (bits & (1u << i)) return i;
  return 8;
}

void Pic::SetLine(int irq, uint32_t sourceBit, bool level) {
  if (irq < 0 || irq > 15) return;
  const bool wasHigh = sources_[irq] != 0;
  if (level)
    sources_[irq] |= sourceBit;
  else
    sources_[irq] &= ~sourceBit;
  if (!wasHigh && sources_[irq] != 0) chip_[irq >> 3].irr |= static_cast<uint8_t>(1u << (irq & 7));
}

void Pic::Pulse(int irq) {
  if (irq < 0 || irq > 15) return;
  chip_[irq >> 3].irr |= static_cast<uint8_t>(1u << (irq & 7));
}

// The level (0-7) a chip would raise now, or 8: the highest unmasked request
// above every level in service.
int Pic::ChipPending(int chip, bool cascadeRequest) const {
  const Chip& c = chip_[chip];
  uint8_t req = static_cast<uint8_t>(c.irr & ~c.imr);
  if (cascadeRequest && !(c.imr & 0x04)) req |= 0x04;
  const int r = Highest(req);
  const int s = Highest(c.isr);
  return r < s ? r : 8;
}

int Pic::PendingIrq() const {
  const bool slaveWants = ChipPending(1, false) < 8;
  const int m = ChipPending(0, slaveWants);
  if (m == 8) return -1;
  if (m == 2 && slaveWants) return 8 + ChipPending(1, false);
  if (m == 2 && !(chip_[0].irr & 0x04)) return -1;
  return m;
}

int Pic::Acknowledge() {
  const int irq = PendingIrq();
  if (irq < 0) return -1;
  const int chip = irq >> 3;
  const uint8_t bit = static_cast<uint8_t>(1u << (irq & 7));
  chip_[chip].irr &= static_cast<uint8_t>(~bit);
  chip_[chip].isr |= bit;
  if (chip == 1) chip_[0].isr |= 0x04;
  return irq;
}

uint8_t Pic::In(uint16_t port) {
  const int chip = port >= 0xA0 ? 1 : 0;
  if (port & 1) return chip_[chip].imr;
  return chip_[chip].readIsr ? chip_[chip].isr : chip_[chip].irr;
}

void Pic::Out(uint16_t port, uint8_t value) {
  const int chip = port >= 0xA0 ? 1 : 0;
  if (port & 1)
    DataWrite(chip, value);
  else
    Command(chip, value);
}

void Pic::Command(int chip, uint8_t value) {
  Chip& c = chip_[chip];
  if (value & 0x10) {  // ICW1: start of initialisation
    c.irr = c.isr = 0;
    c.imr = 0;
    c.expectIcw4 = value & 0x01;
    c.initWordsLeft = c.expectIcw4 ? 3 : 2;
    return;
  }
  if ((value & 0x18) == 0x08) {  // OCW3
    if (value & 0x02) c.readIsr = value & 0x01;
    return;
  }
  // OCW2
  if (value == ocw::kNonSpecificEoi) {
    const int s = Highest(c.isr);
    if (s < 8) c.isr &= static_cast<uint8_t>(~(1u << s));
  } else if ((value & 0xF8) == ocw::kSpecificEoi) {
    c.isr &= static_cast<uint8_t>(~(1u << (value & 7)));
  }
}

void Pic::DataWrite(int chip, uint8_t value) {
  Chip& c = chip_[chip];
  if (c.initWordsLeft > 0) {  // ICW2..ICW4: vector base and wiring, fixed here
    --c.initWordsLeft;
    return;
  }
  c.imr = value;
}

}  // namespace pc
