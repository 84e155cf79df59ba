// The serial line's costs: the delay from a byte arriving on a host tty to
// its place in the receive ring, the CPU an open, quiet line takes, and the
// CPU per byte of the driver and the UART model.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/com_ports.h"
#include "platform/loopback_line.h"
#include "platform/machine.h"
#include "platform/platform_settings.h"
#include "platform/pty.h"
#include "platform/uart8250.h"
#include "serial/uart_driver.h"

namespace {

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// COM1 of a host-clock machine wired to the slave of a pty we drive.
struct HostLine {
  pc::Machine m{[] {
    pc::MachineConfig c;
    c.clockMode = pc::ClockMode::Host;
    return c;
  }()};
  pc::PtyPair pty;
  std::unique_ptr<pc::ComPorts> ports;
  korvan::SerialDriver driver{m};
  korvan::SerialPort port;
  bool ok = false;
  explicit HostLine(uint8_t irq) {
    std::string error;
    if (!pc::OpenPty(pty, error)) return;
    pc::PlatformSettings s;
    s.com[0] = pty.slavePath;
    ports = pc::WireComPorts(m, s, nullptr);
    korvan::SerialInit(driver);
    if (irq == 0 && !korvan::SerialPollStart(driver, 3)) return;
    ok = korvan::SerialOpen(driver, port, 0x3F8, irq, 96, 0x1A, 8192, 8192);
  }
  ~HostLine() {
    m.Shutdown();
    pc::ClosePty(pty);
  }
};

void BM_ReceiveLatency(benchmark::State& state) {
  HostLine line(static_cast<uint8_t>(state.range(0)));
  if (!line.ok) return state.SkipWithError("no pty");
  double worst = 0;
  for (auto _ : state) {
    // Past one character time since the last byte: the UART is idle.
    line.m.RunFor(0);
    usleep(10000);
    const uint8_t b = 'x';
    const pc::Nanos t0 = line.m.clock.Now();
    if (write(line.pty.master, &b, 1) != 1) return state.SkipWithError("write");
    while (line.port.receiveRing.count == 0) line.m.WaitForInterrupt();
    const double seconds = static_cast<double>(line.m.clock.Now() - t0) / 1e9;
    uint8_t got;
    korvan::SerialReceive(line.port, got);
    worst = std::max(worst, seconds);
    state.SetIterationTime(seconds);
  }
  state.counters["worst_ms"] = worst * 1e3;
  state.counters["char_time_ms"] = 10.0 / 1200 * 1e3;
}
BENCHMARK(BM_ReceiveLatency)->Arg(4)->Arg(0)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);

void BM_IdleCpuLineOpen(benchmark::State& state) {
  HostLine line(static_cast<uint8_t>(state.range(0)));
  if (!line.ok) return state.SkipWithError("no pty");
  double fraction = 0;
  for (auto _ : state) {
    const double c0 = CpuSeconds();
    const pc::Nanos end = line.m.clock.Now() + 3 * pc::kNanosPerSecond;
    uint8_t b;
    // A main loop with nothing to do: poll the line, wait when it is empty.
    while (line.m.clock.Now() < end)
      if (!korvan::SerialReceive(line.port, b)) line.m.WaitForInterrupt();
    fraction = (CpuSeconds() - c0) / 3.0;
  }
  state.counters["cpu_percent_of_a_core"] = fraction * 100;
}
BENCHMARK(BM_IdleCpuLineOpen)->Arg(4)->Arg(0)->Iterations(1)->Unit(benchmark::kSecond);

// The virtual clock: CPU per byte sent by the driver and received back.
void BM_DriverRoundTripPerByte(benchmark::State& state) {
  pc::Machine m;
  pc::LoopbackLine cable;
  pc::Uart8250 a{m.clock, m.pic, 4, 1}, b{m.clock, m.pic, 3, 2};
  m.ports.Map(0x3F8, 8, &a);
  m.ports.Map(0x2F8, 8, &b);
  a.Connect(&cable.a);
  b.Connect(&cable.b);
  korvan::SerialDriver driver{m};
  korvan::SerialInit(driver);
  korvan::SerialPort pa, pb;
  korvan::SerialOpen(driver, pa, 0x3F8, 4, 12, 0x1A, 8192, 8192);
  korvan::SerialOpen(driver, pb, 0x2F8, 3, 12, 0x1A, 8192, 8192);
  uint8_t block[256];
  for (int i = 0; i < 256; ++i) block[i] = static_cast<uint8_t>(i & 0x7F);
  for (auto _ : state) {
    uint16_t sent = 0;
    while (sent < 256) {
      sent = static_cast<uint16_t>(sent + korvan::SerialSend(driver, pa, block + sent, static_cast<uint16_t>(256 - sent)));
      if (sent < 256) m.WaitForInterrupt();
    }
    int received = 0;
    uint8_t v;
    while (received < 256) {
      if (korvan::SerialReceive(pb, v))
        ++received;
      else
        m.WaitForInterrupt();
    }
  }
  state.SetItemsProcessed(state.iterations() * 256);
}
BENCHMARK(BM_DriverRoundTripPerByte);

}  // namespace
