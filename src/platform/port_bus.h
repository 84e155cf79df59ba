// I/O port space of the virtual PC: inb/outb dispatched by address to the
// device models that claimed the ports. Unclaimed ports read 0xFF.
#pragma once

#include <cstdint>
#include <vector>

namespace pc {

class IoDevice {
 public:
  virtual ~IoDevice() = default;
  virtual uint8_t In(uint16_t port) = 0;
  virtual void Out(uint16_t port, uint8_t value) = 0;
};

class PortBus {
 public:
  PortBus() : devices_(65536, nullptr) {}
  void Map(uint16_t first, uint16_t count, IoDevice* device) {
    for (uint32_t p = first; p < uint32_t{first} + count && p < 65536; ++p) devices_[p] = device;
  }
  void Unmap(uint16_t first, uint16_t count) { Map(first, count, nullptr); }
  uint8_t Read(uint16_t port) const {
    IoDevice* d = devices_[port];
    return d ? d->In(port) : 0xFF;
  }
  void Write(uint16_t port, uint8_t value) const {
    if (IoDevice* d = devices_[port]) d->Out(port, value);
  }

 private:
  std::vector<IoDevice*> devices_;
};

}  // namespace pc
