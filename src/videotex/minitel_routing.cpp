// The routing table of the Minitel's modules.
#include "videotex/minitel_routing.h"

namespace korvan::vdt {

namespace {
bool TransmitterFromCode(uint8_t code, Module& module) {
  if (code < static_cast<uint8_t>(Module::Screen) || code > static_cast<uint8_t>(Module::Socket)) return false;
  module = static_cast<Module>(code);
  return true;
}
}  // namespace

MinitelRouting::MinitelRouting() {
  links_[Index(Module::Modem)] = Bit(Module::Keyboard);
  links_[Index(Module::Socket)] = Bit(Module::Keyboard);
  links_[Index(Module::Screen)] = static_cast<uint8_t>(Bit(Module::Modem) | Bit(Module::Socket));
}

bool MinitelRouting::ReceiverFromCode(uint8_t code, Module& module) {
  return TransmitterFromCode(static_cast<uint8_t>(code - kReceiverOffset), module);
}

bool MinitelRouting::Set(bool on, uint8_t receiverCode, uint8_t transmitterCode) {
  Module to{};
  Module from{};
  if (!ReceiverFromCode(receiverCode, to) || !TransmitterFromCode(transmitterCode, from)) return false;
  if (on)
    links_[Index(to)] = static_cast<uint8_t>(links_[Index(to)] | Bit(from));
  else
    links_[Index(to)] = static_cast<uint8_t>(links_[Index(to)] & ~Bit(from));
  return true;
}

}  // namespace korvan::vdt
