// Fuzz target: the serial driver and the 8250 model under arbitrary traffic,
// speed changes, flushes, stray register writes and the simulated Minitel on
// the other end. The rings must stay consistent, nothing may hang, and
// closing gives every byte of memory and every vector back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/loopback_line.h"
#include "platform/machine.h"
#include "platform/uart8250.h"
#include "serial/uart_driver.h"
#include "sim/sim_com_line.h"

using namespace korvan;

namespace {
void Check(bool ok, int line) {
  if (!ok) {
    std::fprintf(stderr, "serial invariant broken at line %d\n", line);
    std::abort();
  }
}
void CheckRing(const ByteRing& r) {
  Check(r.size >= 1 && r.size <= kMaxRingSize, __LINE__);
  Check(r.count <= r.size && r.inIndex < r.size && r.outIndex < r.size, __LINE__);
  Check((r.outIndex + r.count) % r.size == r.inIndex, __LINE__);
}
const pc::LineFormat kFormats[4] = {{96, 0x1A}, {24, 0x1A}, {12, 0x1A}, {96, 0x03}};
const uint16_t kDivisors[5] = {1536, 384, 96, 24, 12};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pc::Machine m;
  pc::LoopbackLine cable;
  sim::SimComLine minitel(m.clock, sim::MinitelModel::Minitel2, 1200);
  pc::Uart8250 com1{m.clock, m.pic, 4, 1}, com2{m.clock, m.pic, 3, 2};
  m.ports.Map(0x3F8, 8, &com1);
  m.ports.Map(0x2F8, 8, &com2);
  com1.Connect(&minitel);
  com2.Connect(&cable.a);
  const pc::InterruptVector irq4 = m.GetVector(0x0C), irq3 = m.GetVector(0x0B), timer = m.GetVector(0x08);
  const uint8_t mask = m.pic.Mask(0);
  {
    SerialDriver driver{m};
    SerialInit(driver);
    SerialPort a, b;
    const uint16_t sizeA = size > 0 ? static_cast<uint16_t>(1 + data[0] * 3) : 16;
    Check(SerialOpen(driver, a, 0x3F8, 4, 96, 0x1A, sizeA, sizeA), __LINE__);
    Check(SerialPollStart(driver, 3), __LINE__);
    Check(SerialOpen(driver, b, 0x2F8, 0, 96, 0x1A, 64, 8), __LINE__);
    for (size_t i = 1; i + 1 < size; i += 2) {
      const uint8_t op = data[i], arg = data[i + 1];
      SerialPort& p = (op & 0x80) ? b : a;
      switch (op & 7) {
        case 0:
          cable.a.Inject(arg, kFormats[op >> 5 & 3]);
          break;
        case 1: {
          uint8_t bytes[32];
          for (int k = 0; k < 32; ++k) bytes[k] = static_cast<uint8_t>(arg + k * 7);
          const uint16_t n = static_cast<uint16_t>(1 + (arg & 31));
          Check(SerialSend(driver, p, bytes, n) <= n, __LINE__);
          break;
        }
        case 2: {
          uint8_t v;
          while (SerialReceive(p, v)) {
          }
          break;
        }
        case 3:
          m.RunFor(static_cast<pc::Nanos>(arg) * 100 * pc::kNanosPerMicro);
          break;
        case 4:
          SerialSetDivisor(driver, p, kDivisors[arg % 5]);
          break;
        case 5:
          if (arg & 1) SerialFlushInput(driver, p);
          if (arg & 2) SerialFlushOutput(driver, p);
          break;
        case 6:
          // Someone else touches the UART behind the driver's back.
          m.Out(static_cast<uint16_t>(p.base + (arg & 7)), static_cast<uint8_t>(arg * 37));
          break;
        case 7:
          m.WaitForInterrupt();
          break;
      }
      CheckRing(a.receiveRing);
      CheckRing(a.transmitRing);
      CheckRing(b.receiveRing);
      CheckRing(b.transmitRing);
    }
    SerialClose(driver, b);
    SerialClose(driver, a);
    SerialPollStop(driver);
    Check(m.dos.heap.Used() == 0, __LINE__);
    Check(m.GetVector(0x0C) == irq4 && m.GetVector(0x0B) == irq3 && m.GetVector(0x08) == timer, __LINE__);
    Check(m.pic.Mask(0) == mask && m.pit.Channel0Count() == 65536, __LINE__);
    SerialShutdown(driver);
  }
  return 0;
}
