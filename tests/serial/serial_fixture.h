// A virtual PC with COM1 (0x3F8, IRQ 4) and COM3 (0x3E8, IRQ 4) wired to
// in-memory cables, and the serial driver started on it.
#pragma once

#include <string>
#include <vector>

#include "platform/loopback_line.h"
#include "platform/machine.h"
#include "platform/uart8250.h"
#include "serial/uart_driver.h"

namespace korvan {

inline const pc::LineFormat k1200_7E1{96, 0x1A};

struct SerialFixture {
  pc::Machine m;
  pc::LoopbackLine cable1;
  pc::LoopbackLine cable3;
  pc::Uart8250 com1{m.clock, m.pic, 4, 1u << 0};
  pc::Uart8250 com3{m.clock, m.pic, 4, 1u << 2};
  SerialDriver driver{m};

  SerialFixture() {
    m.ports.Map(0x3F8, 8, &com1);
    m.ports.Map(0x3E8, 8, &com3);
    com1.Connect(&cable1.a);
    com3.Connect(&cable3.a);
    SerialInit(driver);
  }
  // The far end sends bytes at the line's pace.
  void FarEndSends(pc::LoopbackLine& cable, const std::string& bytes, pc::LineFormat f = k1200_7E1) {
    for (char c : bytes) {
      m.RunFor(f.CharTimeNs());
      cable.a.Inject(static_cast<uint8_t>(c), f);
    }
    m.RunFor(f.CharTimeNs());
  }
  std::string Sent(pc::LoopbackLine& cable) { return std::string(cable.a.sent.begin(), cable.a.sent.end()); }
  std::string ReceiveAll(SerialPort& port) {
    std::string s;
    uint8_t b;
    while (SerialReceive(port, b)) s += static_cast<char>(b);
    return s;
  }
};

}  // namespace korvan
