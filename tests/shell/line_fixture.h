// COM1 of a virtual PC with a tap on its socket (what the PC sent, at which
// speed), optionally wired on to the simulated Minitel; the driver, the
// console, the screen and the set-up state around it.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/console.h"
#include "platform/machine.h"
#include "platform/uart8250.h"
#include "screen/text_screen.h"
#include "serial/uart_driver.h"
#include "shell/command_keys.h"
#include "shell/minitel_setup.h"
#include "sim/sim_com_line.h"

namespace korvan {

class TapLine : public pc::SerialLine {
 public:
  pc::SerialLine* inner = nullptr;
  std::vector<std::pair<uint8_t, pc::LineFormat>> sent;
  void Attach(pc::LineReceiver* r) override {
    receiver_ = r;
    if (inner) inner->Attach(r);
  }
  void Transmit(uint8_t v, const pc::LineFormat& f) override {
    sent.emplace_back(v, f);
    if (inner) inner->Transmit(v, f);
  }
  pc::LineReceiver* receiver() { return receiver_; }
};

struct SentRun {
  std::string bytes;
  uint32_t bitRate;
  friend bool operator==(const SentRun&, const SentRun&) = default;
};

inline std::ostream& operator<<(std::ostream& os, const SentRun& r) {
  os << r.bitRate << ":";
  for (unsigned char c : r.bytes) os << ' ' << std::hex << static_cast<int>(c) << std::dec;
  return os;
}

struct LineFixture {
  pc::Machine m;
  std::unique_ptr<sim::SimComLine> minitel;
  TapLine tap;
  pc::Uart8250 com1{m.clock, m.pic, 4, 1};
  SerialDriver driver{m};
  SerialPort port;
  pc::Console console{m};
  TextScreen screen{m};
  bool breakRequested = false;
  KeyInput keys{console, breakRequested};
  MinitelSetup setup{driver, port, console,
                     [this] { return m.memory.ReadDword(pc::bda::kSegment, pc::bda::kTickCount); }};

  // minitelSpeed 0: nothing on the line.
  explicit LineFixture(uint32_t minitelSpeed) {
    if (minitelSpeed != 0) {
      minitel = std::make_unique<sim::SimComLine>(m.clock, sim::MinitelModel::Minitel1B, minitelSpeed);
      tap.inner = minitel.get();
      // Powered on offline: it connects once the tests' PC has prepared it.
    }
    m.ports.Map(0x3F8, 8, &com1);
    com1.Connect(&tap);
    console.Init();
    console.checkBreak = false;
    screen.ToolkitInit();
    screen.InitVideo(2, false);
    SerialInit(driver);
  }
  uint32_t Ticks() { return setup.readTicks(); }
  // What the PC sent, cut into runs of one speed.
  std::vector<SentRun> Runs() {
    std::vector<SentRun> runs;
    for (const auto& [v, f] : tap.sent) {
      if (runs.empty() || runs.back().bitRate != f.BitRate()) runs.push_back({"", f.BitRate()});
      runs.back().bytes += static_cast<char>(v);
    }
    return runs;
  }
  std::string RowText(int row, int column, int width) {
    std::string s;
    for (int c = column; c < column + width; ++c) s += static_cast<char>(m.video.Cell(c, row) & 0xFF);
    return s;
  }
};

}  // namespace korvan
